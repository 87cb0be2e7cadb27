#include "screens/training/map/session_map_track.h"

#include "features/training/notifiers/session_selection_notifier.h"
#include "features/training/sample_builders.h"
#include "screens/training/map/session_map_selection.h"

#include <gtest/gtest.h>

namespace tavrolo::training_map {
namespace {

using training::Lap;
using training::LapOptions;
using training::testing::atSecond;
using training::testing::seriesAt;
using training::testing::sessionOf;

const QColor route = QColor::fromRgba(0xDD000000);
const QColor primary = QColor::fromRgba(0xFF3366FF);

/// A lap from `start` to `end` seconds with one position per listed second, heading north.
Lap lapBetween(double start, double end, const std::vector<double> &positionSeconds)
{
    LapOptions options;
    std::vector<training::Coordinate> points;
    for (const double second : positionSeconds) {
        points.push_back({60.0 + second * 0.0001, 25.0});
    }
    options.positionSamples = seriesAt(positionSeconds, points);
    return Lap(QStringLiteral("lap"),
               atSecond(start),
               atSecond(end),
               std::chrono::seconds(static_cast<std::int64_t>(end - start)),
               std::move(options));
}

SessionMapLineInput plainInput(const training::TrainingSession &session)
{
    return {.session = &session, .routeColor = route, .primaryColor = primary};
}

TEST(SessionMapTrackTest, LapsCloserThanAMinuteGetAConnector)
{
    const struct
    {
        double gap;
        std::size_t lines;
    } cases[] = {{59, 3}, {59.9, 3}, {60, 2}, {61, 2}, {-30, 3}, {-60, 2}};

    for (const auto &c : cases) {
        const auto session = sessionOf(
            "running",
            400,
            {{lapBetween(0, 100, {0, 50, 100}), lapBetween(100 + c.gap, 300, {200, 250})}});
        const auto lines = buildSessionMapLines(plainInput(session));
        ASSERT_EQ(lines.size(), c.lines) << c.gap;
        EXPECT_EQ(lines[0].width, 4.0);
        EXPECT_EQ(lines[0].color, route);
        if (c.lines == 3) {
            EXPECT_EQ(lines[1].width, 3.0) << c.gap;
            EXPECT_EQ(lines[1].points.front(), lines[0].points.back());
            EXPECT_EQ(lines[1].points.back(), lines[2].points.front());
        }
    }
}

TEST(SessionMapTrackTest, WithoutLapColoursOnlyOverlaysAndTheSelectionAreDrawn)
{
    const auto session = sessionOf("running", 100, {{lapBetween(0, 100, {0, 10, 20, 30, 40})}});
    auto input = plainInput(session);
    input.hasLapColors = false;
    input.overlays = {{atSecond(10), atSecond(30), QColor(Qt::red)},
                      {atSecond(11), atSecond(19), QColor(Qt::green)},
                      {atSecond(35), atSecond(45), QColor(Qt::blue)}};
    input.selectionStart = atSecond(10);
    input.selectionEnd = atSecond(30);
    const auto lines = buildSessionMapLines(input);
    ASSERT_EQ(lines.size(), 2U);
    // Overlay bounds are inclusive, the selection's exclusive.
    EXPECT_EQ(lines[0].points.size(), 3U);
    EXPECT_EQ(lines[0].width, 6.0);
    EXPECT_NEAR(lines[0].color.alphaF(), 0.85, 0.01);
    EXPECT_EQ(lines[0].borderWidth, 1.5);
    EXPECT_EQ(lines[1].points.size(), 1U);
    EXPECT_EQ(lines[1].borderWidth, 2.0);
    EXPECT_EQ(lines[1].color.rgb(), primary.rgb());
}

TEST(SessionMapTrackTest, IntensityColouringDrawsTheBuiltPieces)
{
    LapOptions options;
    options.positionSamples =
        seriesAt<training::Coordinate>({0, 1, 2}, {{60, 25}, {60.001, 25}, {60.002, 25}});
    options.hrSamples = seriesAt<std::int64_t>({0, 1}, {120, 160});
    const auto session = sessionOf("running", 3, {{training::testing::lapOf(3, options)}});
    auto input = plainInput(session);
    input.source = IntensitySource::heartRate;
    const auto lines = buildSessionMapLines(input);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].color.rgba(), 0xFF2196F3);
    EXPECT_EQ(lines[1].color.rgba(), 0xFFD32F2F);
    EXPECT_NE(sessionMapLinesKey(input), sessionMapLinesKey(plainInput(session)));
    EXPECT_EQ(availableIntensitySources(session),
              (std::vector<IntensitySource>{IntensitySource::none, IntensitySource::heartRate}));
}

TEST(SessionMapTrackTest, CameraCentresOnePositionAndWidensABox)
{
    const auto single = sessionOf("running", 10, {{lapBetween(0, 10, {5})}});
    const auto target = sessionCameraTarget(single);
    ASSERT_TRUE(target.center);
    EXPECT_EQ(*target.center, (maps::GeoPoint{60.0005, 25.0}));
    EXPECT_EQ(target.zoom, 14.0);
    EXPECT_FALSE(target.bounds);

    const auto none = sessionCameraTarget(sessionOf("running", 10, {{}}));
    EXPECT_EQ(none.center, (maps::GeoPoint{0, 0}));

    const auto box = cameraTargetForPoints({{60, 25}, {61, 27}}, 0.15).bounds;
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->north, 61.15, 1e-9);
    EXPECT_NEAR(box->south, 59.85, 1e-9);
    EXPECT_NEAR(box->east, 27.3, 1e-9);
    EXPECT_NEAR(box->west, 24.7, 1e-9);
}

TEST(SessionMapTrackTest, EqualDistancesPickTheEarlierTime)
{
    LapOptions options;
    options.positionSamples =
        seriesAt<training::Coordinate>({20, 10}, {{60.0, 25.001}, {60.0, 24.999}});
    const auto session = sessionOf("running", 30, {{training::testing::lapOf(30, options)}});
    EXPECT_EQ(findTimeAtPosition(session, {60.0, 25.0}), atSecond(10));
    EXPECT_EQ(findTimeAtPosition(sessionOf("running", 1, {{}}), {60.0, 25.0}), std::nullopt);
}

TEST(SessionMapTrackTest, AThirdTapClearsBothMarkersAndTheSharedSelection)
{
    const auto session = sessionOf("running", 100, {{lapBetween(0, 100, {0, 10, 20, 30})}});
    training_notifiers::SessionSelectionNotifier notifier;
    SessionMapTapSelection selection(&notifier);

    const maps::GeoPoint nearThirty{60.003, 25.0};
    const maps::GeoPoint nearTen{60.001, 25.0001};
    EXPECT_EQ(selection.tap(session, nearThirty), SessionMapTapSelection::TapOutcome::started);
    EXPECT_TRUE(selection.isSelecting());
    EXPECT_EQ(selection.startPoint(), nearThirty);
    EXPECT_EQ(selection.tap(session, nearTen), SessionMapTapSelection::TapOutcome::ended);
    EXPECT_TRUE(notifier.hasSelection());
    EXPECT_EQ(notifier.selectionStart(), atSecond(10));
    EXPECT_EQ(notifier.selectionEnd(), atSecond(30));
    EXPECT_EQ(selection.endPoint(), nearTen);

    // The shared selection is cleared before the new one starts at the third point.
    std::vector<bool> sharedStates;
    QObject::connect(&notifier, &training_notifiers::SessionSelectionNotifier::changed, [&] {
        sharedStates.push_back(notifier.hasSelection());
    });
    const maps::GeoPoint third{60.002, 25.0};
    selection.tap(session, third);
    EXPECT_EQ(sharedStates, (std::vector<bool>{false, true}));
    EXPECT_EQ(selection.startPoint(), third);
    EXPECT_EQ(selection.endPoint(), std::nullopt);
    EXPECT_EQ(notifier.selectionStart(), atSecond(20));
    EXPECT_EQ(notifier.selectionEnd(), atSecond(20));
}

} // namespace
} // namespace tavrolo::training_map
