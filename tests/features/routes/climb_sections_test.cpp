/*
 * Checks the detection of climbs on small made-up elevation profiles, and the storing of a chosen
 * stretch as a route section. Distance and elevation pairs are turned into route points, and
 * detected climbs are compared as pairs of point indices. The storage test writes a route, creates
 * a section over its points and reads it back, then builds sections without the database to cover
 * absent values and bad ranges.
 */
#include "features/routes/climb_sections.h"

#include "data/database/tavrolo_database.h"
#include "features/routes/route_data_access.h"
#include "features/training/capacity/uuid_generator.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace tavrolo::routes {
namespace {

using tavrolo::testing::awaitTask;

/// Route points from (distance, elevation) pairs.
std::vector<RoutePoint>
profile(const std::vector<std::pair<std::optional<double>, std::optional<double>>> &steps)
{
    std::vector<RoutePoint> points;
    // The pairs hold distance first, but RoutePoint takes elevation before distance, hence
    // `second` ahead of `first`. Latitude grows by 0.001 per point so that points can be told
    // apart; the distance comes from the pair, not from the coordinates.
    for (std::size_t i = 0; i < steps.size(); ++i)
        points.push_back({static_cast<std::int64_t>(i),
                          60.0 + 0.001 * static_cast<double>(i),
                          24.0,
                          steps[i].second,
                          steps[i].first});
    return points;
}

/// Flat for 100 m, a steady climb in six steps, flat again.
std::vector<RoutePoint> steadyClimb(double distance, double gain)
{
    // Points 0 and 1 are the flat start, the loop adds points 2 to 7, and point 8 ends the profile
    // 100 m further on at the same height. The climb therefore runs from index 1 to index 7.
    std::vector<std::pair<std::optional<double>, std::optional<double>>> steps{{0.0, 10.0},
                                                                               {100.0, 10.0}};
    for (int i = 1; i <= 6; ++i)
        steps.emplace_back(100.0 + distance * i / 6, 10.0 + gain * i / 6);
    steps.emplace_back(200.0 + distance, 10.0 + gain);
    return profile(steps);
}

TEST(ClimbSectionsTest, AClimbNeeds400MetresTwentyMetresAndThreePercent)
{
    struct Case
    {
        double distance;
        double gain;
        bool qualifies;
    };

    // Each failing case misses one limit only. 600 m with 20 m is 3.3 % and passes; 700 m with 20
    // m is 2.9 %, too flat; 500 m with 19 m is 3.8 % but gains too little; 390 m with 40 m is
    // steep enough but too short.
    const Case cases[] = {{600, 20, true}, {700, 20, false}, {500, 19, false}, {390, 40, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.distance << " m, " << c.gain << " m");
        const auto found = detectClimbSections(steadyClimb(c.distance, c.gain));
        const std::vector<DetectedSectionCandidate> expected =
            c.qualifies ? std::vector<DetectedSectionCandidate>{{1, 7}}
                        : std::vector<DetectedSectionCandidate>{};
        EXPECT_EQ(found, expected);
    }
}

// The expected pairs are the first and last point of the climb, both included. A piece of 300 m
// with 15 m of gain is 5 % steep, yet below both the length and the gain limit; two such pieces
// joined make 600 m and 30 m and qualify. With two points at distance 0, the climb starts at the
// second.
TEST(ClimbSectionsTest, HowStepsEndOrKeepAClimb)
{
    // Two points only.
    EXPECT_TRUE(detectClimbSections(profile({{0.0, 0.0}, {1000.0, 100.0}})).empty());
    // An equal elevation while moving ends the climb; each half is too short alone.
    EXPECT_TRUE(
        detectClimbSections(profile({{0.0, 0.0}, {300.0, 15.0}, {400.0, 15.0}, {700.0, 30.0}}))
            .empty());
    // No horizontal progress neither ends nor extends it, whatever its elevation.
    EXPECT_EQ(detectClimbSections(
                  profile({{0.0, 0.0}, {300.0, 15.0}, {300.0, 5.0}, {600.0, 30.0}, {650.0, 20.0}})),
              (std::vector<DetectedSectionCandidate>{{0, 3}}));
    // Still rising at the last point.
    EXPECT_EQ(detectClimbSections(profile({{0.0, 0.0}, {0.0, 0.0}, {300.0, 15.0}, {600.0, 30.0}})),
              (std::vector<DetectedSectionCandidate>{{1, 3}}));
    // A missing elevation ends the climb at the point before it.
    EXPECT_EQ(
        detectClimbSections(profile(
            {{0.0, 0.0}, {300.0, 15.0}, {600.0, 30.0}, {700.0, std::nullopt}, {900.0, 40.0}})),
        (std::vector<DetectedSectionCandidate>{{0, 2}}));
}

// The empty default route id suits buildSection, which is called here without any stored route.
NewRouteSection
request(std::size_t start, std::size_t end, const QString &routeId = {}, std::int64_t sortOrder = 0)
{
    NewRouteSection request;
    request.startIndex = start;
    request.endIndex = end;
    request.name = QStringLiteral("Climb 1");
    request.routeId = routeId;
    request.sortOrder = sortOrder;
    return request;
}

// A fixed id can be compared directly. It also means that only one section can be stored under it,
// which is all the test does.
class FixedUuid final : public training::UuidGenerator
{
public:
    QString v4() override { return QStringLiteral("section-1"); }
};

TEST(ClimbSectionsTest, ASectionIsStoredWithItsDistanceAndGain)
{
    tavrolo::testing::TempAppFolder folder;
    database::TavroloDatabase database;
    FixedUuid uuid;
    SavedRoute route;
    route.id = QStringLiteral("r1");
    awaitTask(database.upsert(database::SavedRoutesCompanion::wholeRow(route)));
    // Gain adds up the rises only: 10 to 14 gives 4, the drop to 12 is ignored, and 12 to 20 gives
    // 8, so 12 in total although the net difference is 10.
    const auto points = profile({{0.0, 10.0}, {100.0, 14.0}, {200.0, 12.0}, {300.0, 20.0}});
    const auto section =
        awaitTask(createSection(database, points, request(0, 3, QStringLiteral("r1"), 2), uuid));
    EXPECT_EQ(section.id, QStringLiteral("section-1"));
    EXPECT_EQ(section.distance, 300.0);
    EXPECT_EQ(section.elevationGain, 12.0);
    EXPECT_EQ(section.startLat, 60.0);
    EXPECT_EQ(section.endLat, points[3].latitude);
    const auto stored = awaitTask(getSectionsForRoute(database, QStringLiteral("r1")));
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0].id, section.id);
    EXPECT_EQ(stored[0].sortOrder, 2);
    EXPECT_EQ(stored[0].elevationGain, 12.0);

    // Without distances the section has no distance, and a stretch that only falls has no gain:
    // both are absent, not 0.
    const auto bare = profile({{std::nullopt, 30.0}, {std::nullopt, 20.0}});
    const auto descent = buildSection(bare, request(0, 1), uuid);
    EXPECT_EQ(descent.distance, std::nullopt);
    EXPECT_EQ(descent.elevationGain, std::nullopt);
    // The end may not lie before the start, nor beyond the last point; with two points, index 2 is
    // already outside.
    EXPECT_THROW((void)buildSection(bare, request(1, 0), uuid), std::invalid_argument);
    EXPECT_THROW((void)buildSection(bare, request(0, 2), uuid), std::invalid_argument);
}

} // namespace
} // namespace tavrolo::routes
