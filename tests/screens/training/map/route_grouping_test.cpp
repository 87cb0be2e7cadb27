/*
 * Covers how sessions are gathered into route groups, by density scan or by equal route hash, and
 * how the map caches the result. Groups refer to sessions by their index in the list passed in, so
 * list order matters throughout. The sample sessions are loops whose start latitude decides
 * whether they belong together. The last test drives SessionMapGrouping, whose update tells
 * whether it rebuilt its groups and lookup tables.
 */
#include "screens/training/map/route_grouping.h"

#include "features/training/sample_builders.h"
#include "screens/training/map/session_map_grouping.h"

#include <gtest/gtest.h>

namespace tavrolo::training_map {
namespace {

using session_routes::TrainingSessionWithTags;
using training::testing::lapOf;
using training::testing::sessionOf;

/// A loop of 20 positions, 10 s apart, starting at the given latitude.
TrainingSessionWithTags loopSession(const QString &id, double startLatitude)
{
    training::PositionSeries::Builder positions;
    for (int i = 0; i < 20; ++i) {
        // Twenty steps of 18 degrees make one turn without repeating the first point. The last
        // position falls at 190 s, inside the 200 s lap.
        const double angle = i * 2.0 * M_PI / 20.0;
        positions.insert(
            training::testing::atSecond(i * 10.0),
            {startLatitude + 0.005 * std::sin(angle), 25.0 + 0.01 * (1.0 - std::cos(angle))});
    }
    training::LapOptions lap;
    lap.positionSamples = std::move(positions).build();
    const auto session = sessionOf("running", 200, {{lapOf(200, lap)}}).copyWith({.id = id});
    return TrainingSessionWithTags(session, {});
}

// A session with no track: the density scan leaves it out of the groups, while hash grouping
// gathers such sessions under the empty key.
TrainingSessionWithTags sessionWithoutPositions(const QString &id)
{
    return TrainingSessionWithTags(sessionOf("running", 60, {{}}).copyWith({.id = id}), {});
}

TEST(RouteGroupingTest, ScanResultsBecomeClusterAndNoiseGroups)
{
    const std::vector<TrainingSessionWithTags> sessions{
        loopSession("a", 60.0), loopSession("b", 60.0), loopSession("c", 61.0)};
    // One cluster listing its members as 1, 0 and one noise entry, session 2. The reversed order
    // shows that group indexes come out ascending.
    const session_db_scan::DBScanResult scan{{{1, 0}}, {2}};
    const auto groups = routeGroupsFromScan(sessions, scan);
    ASSERT_EQ(groups.size(), 2U);
    EXPECT_EQ(groups[0], (RouteGroup{"cluster_0", {0, 1}}));
    // A cluster is keyed by its number in the scan, a noise group by its session's id. Clusters
    // come first, so the noise session "c" gets group index 1.
    EXPECT_EQ(groups[1], (RouteGroup{"noise_c", {2}}));
    const auto indexById = groupIndexBySessionId(sessions, groups);
    EXPECT_EQ(indexById.value("b"), 0U);
    EXPECT_EQ(indexById.value("c"), 1U);
}

TEST(RouteGroupingTest, DensityScanPutsOneLoopTogetherAndTheLoneSessionApart)
{
    // The session without positions sits in the middle on purpose: the expected indexes 0, 1, 3
    // and 4 must still refer to this full list, not to a filtered one.
    const std::vector<TrainingSessionWithTags> sessions{loopSession("a", 60.0),
                                                        loopSession("b", 60.0),
                                                        sessionWithoutPositions("gpsless"),
                                                        loopSession("c", 60.0),
                                                        loopSession("far", 62.0)};
    // Both ways of measuring distance between routes must give the same groups for identical loops
    // and one loop two degrees away.
    for (const bool similarity : {true, false}) {
        const auto groups =
            groupSessionsByRoute(sessions, {.useDBScan = true, .useRouteSimilarity = similarity});
        ASSERT_EQ(groups.size(), 2U) << similarity;
        EXPECT_EQ(groups[0], (RouteGroup{"cluster_0", {0, 1, 3}})) << similarity;
        EXPECT_EQ(groups[1], (RouteGroup{"noise_far", {4}})) << similarity;
    }
}

TEST(RouteGroupingTest, WithoutTheScanEqualHashesShareAGroup)
{
    const std::vector<TrainingSessionWithTags> sessions{sessionWithoutPositions("x"),
                                                        loopSession("a", 60.0),
                                                        sessionWithoutPositions("y"),
                                                        loopSession("b", 60.0),
                                                        loopSession("far", 62.0)};
    const auto groups = groupSessionsByRoute(sessions, {.useDBScan = false});
    ASSERT_EQ(groups.size(), 3U);
    // Groups follow the order in which their key is first met: "x" at 0, "a" at 1, "far" at 4.
    EXPECT_EQ(groups[0], (RouteGroup{"", {0, 2}}));
    EXPECT_EQ(groups[1].sessionIndexes, (std::vector<std::size_t>{1, 3}));
    // The test asks just for a key that isn't empty, so the hash format can change without
    // breaking it.
    EXPECT_FALSE(groups[1].key.isEmpty());
    EXPECT_EQ(groups[2].sessionIndexes, (std::vector<std::size_t>{4}));
}

TEST(RouteGroupingTest, TheMapRegroupsForAnotherListOrOtherValuesOnly)
{
    // The list is held by shared pointer because the grouping compares which list object it was
    // given, not the contents.
    const MapSessions loops = std::make_shared<const std::vector<TrainingSessionWithTags>>(
        std::vector{loopSession("a", 60.0),
                    loopSession("b", 60.0),
                    loopSession("c", 60.0),
                    loopSession("far", 62.0)});
    TrainingSessionMapConfiguration configuration;
    SessionMapGrouping grouping;
    EXPECT_TRUE(grouping.update(loops, configuration));
    ASSERT_EQ(grouping.routeGroups().size(), 2U);
    EXPECT_EQ(grouping.routeGroups()[0], (RouteGroup{"cluster_0", {0, 1, 2}}));
    EXPECT_EQ(grouping.routeGroups()[1].key, "noise_far");
    EXPECT_EQ(grouping.groupIndexBySessionId().value("far"), 1U);
    EXPECT_EQ(grouping.sessionIndexById().value("c"), 2U);
    EXPECT_EQ(grouping.sessionRoutes().size(), 4U);

    // The same list and an equal configuration built anew: nothing to do.
    EXPECT_FALSE(grouping.update(loops, TrainingSessionMapConfiguration{}));
    // The stroke width doesn't change which sessions belong together, yet a different value
    // anywhere in the configuration is enough to make update run again.
    configuration.routeStrokeWidth = 5.0;
    EXPECT_TRUE(grouping.update(loops, configuration));
    // An equal list that is another object regroups.
    EXPECT_TRUE(grouping.update(
        std::make_shared<const std::vector<TrainingSessionWithTags>>(*loops), configuration));
    configuration.useDBScan = false;
    EXPECT_TRUE(grouping.update(loops, configuration));
    // The count stays at two without the scan, since the three equal loops share a hash and "far"
    // has its own.
    EXPECT_EQ(grouping.routeGroups().size(), 2U);
}

} // namespace
} // namespace tavrolo::training_map
