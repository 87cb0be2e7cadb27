/*
 * Checks the two conversions that feed the session map card: a widget definition into a map
 * configuration, and a stored route row into a session with timed positions. The row's points
 * carry no times, so the conversion has to derive them from the session's start and duration.
 */
#include "screens/training/map/session_map_card.h"

#include "features/training/model/lap.h"
#include "features/training/model/training_sub_session.h"
#include "features/training/sample_builders.h"

#include <gtest/gtest.h>

namespace tavrolo::training_map {
namespace {

using training::testing::atSecond;

TEST(SessionMapCardTest, ADefinitionWithoutAMapPresentationTakesTheDefaults)
{
    // A spec with no presentation must still give a complete configuration. The absent maxItems
    // means no limit is set, which differs from a limit of zero.
    const auto config = mapConfigurationFromSpec(widget_spec::TavroloWidgetSpecV2{});
    EXPECT_EQ(config.coloringMode, widget_spec::MapColoringMode::SportType);
    EXPECT_TRUE(config.useDBScan);
    EXPECT_EQ(config.dbscanEpsilonInMeters, 100.0);
    EXPECT_EQ(config.dbscanMinPoints, 2);
    EXPECT_TRUE(config.useRouteSimilarity);
    EXPECT_EQ(config.routeStrokeWidth, 3.0);
    EXPECT_EQ(config.maxItems, std::nullopt);

    widget_spec::SessionMapPresentation own;
    own.coloringMode = widget_spec::MapColoringMode::Cluster;
    own.maxItems = 20;
    const auto spec = widget_spec::TavroloWidgetSpecV2{}.copyWith({.presentation = own});
    // Comparing the whole object shows that a presentation found in the spec is passed on
    // unchanged, not merged field by field with other values.
    EXPECT_EQ(mapConfigurationFromSpec(spec), own);
}

TEST(SessionMapCardTest, TrackPointsAreSpreadEvenlyOverTheSession)
{
    session_routes::TrainingSessionWithRoute row;
    row.id = QStringLiteral("ride");
    row.type = QStringLiteral("cycling");
    row.integration = QStringLiteral("garmin");
    row.startTime = atSecond(0);
    row.endTime = atSecond(600);
    row.durationSeconds = 600;
    row.totalDistance = 4200.0;
    // Points are filed under the row's own id.
    row.routePoints = {{row.id, {{60.0, 25.0}, {60.1, 25.1}, {60.2, 25.2}}}};
    const auto mapped = sessionForMap(row);
    const auto &session = mapped.trainingSession();
    EXPECT_EQ(session.id(), "ride");
    EXPECT_EQ(session.totalDistance(), 4200.0);
    // The flat row is wrapped in one sub session with one lap, and the sub session's id is the
    // row's id with a "sub_" prefix.
    ASSERT_EQ(session.sessions().size(), 1U);
    EXPECT_EQ(session.sessions()[0].id(), "sub_ride");
    ASSERT_EQ(session.sessions()[0].laps().size(), 1U);
    const auto &positions = session.sessions()[0].laps()[0].positionSamples();
    ASSERT_EQ(positions.size(), 3U);
    // The step is duration divided by point count, 600 / 3 = 200 s. The first point sits at the
    // start and the last at 400 s, one step before the end.
    EXPECT_EQ(positions.timeAt(0), atSecond(0));
    EXPECT_EQ(positions.timeAt(1), atSecond(200));
    EXPECT_EQ(positions.timeAt(2), atSecond(400));
    EXPECT_EQ(positions.valueAt(2), (training::Coordinate{60.2, 25.2}));
}

} // namespace
} // namespace tavrolo::training_map
