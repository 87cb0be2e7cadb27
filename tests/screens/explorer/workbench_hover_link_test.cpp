/*
 * Checks the link between a hovered graph time and a hovered map point, first as plain resolver
 * functions and then as the stateful object that joins both directions. The resolvers are held to
 * fixed threshold cases and to simple linear scans on random routes, which serve as the expected
 * answer. The last tests follow the link's state through graph hovers, map hovers and their ends,
 * where the outcome depends on which side hovered last.
 */
#include "screens/explorer/training/workbench_hover_link.h"

#include "features/training/session_db_scan/geo_distance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace tavrolo::explorer {
namespace {

using training::Coordinate;
using training::PositionSeries;

const common::DateTime base = common::DateTime::utc(2025, 3, 1, 8);

// Rounds to whole microseconds rather than truncating, so a decimal such as 9.9 that has no exact
// double still lands on 9,900,000. Negative seconds give times before the base.
common::DateTime after(double seconds)
{
    return base.add(common::Microseconds(std::llround(seconds * 1e6)));
}

// Builds a lap that has positions and nothing else. Its start and end times keep their defaults,
// so the resolvers have to work from the samples alone.
WorkbenchSessionLap lapWith(std::vector<std::pair<double, Coordinate>> samples)
{
    PositionSeries::Builder builder;
    for (const auto &[seconds, coordinate] : samples)
        builder.insert(after(seconds), coordinate);
    WorkbenchSessionLap lap;
    lap.positionSamples = std::move(builder).build();
    return lap;
}

TrainingSessionWorkbenchData sessionWith(QString id, std::vector<WorkbenchSessionLap> laps)
{
    TrainingSessionWorkbenchData session;
    session.id = std::move(id);
    session.laps = std::move(laps);
    return session;
}

// The meridian arc of one degree at the equator on WGS-84 is 110,574.3 m.
double northOfEquatorByMeters(double meters)
{
    // Only meant for short distances from latitude 0, where the degree length above holds: 9.4 m
    // becomes about 0.000085 degrees.
    return meters / 110'574.3;
}

// The Part's linear scans, kept here as the reference the resolvers must agree with.
std::optional<Coordinate> scanTime(const TrainingSessionWorkbenchData &session,
                                   const common::DateTime &time)
{
    std::optional<Coordinate> best;
    // One day in microseconds. A sample farther away than this would fail the ten-second check
    // below as well, so the starting value does not affect the result.
    std::int64_t bestDifference = std::int64_t(86'400) * 1'000'000;
    for (const auto &lap : session.laps) {
        for (std::size_t i = 0; i < lap.positionSamples.size(); ++i) {
            const auto difference =
                std::llabs(lap.positionSamples.micros()[i] - time.microsecondsSinceEpoch());
            // Strictly less, so of two samples equally far from the time the one scanned first
            // wins. The resolver has to break ties the same way.
            if (difference < bestDifference) {
                bestDifference = difference;
                best = lap.positionSamples.valueAt(i);
            }
        }
    }
    // The limit is exclusive: a sample exactly 10,000,000 microseconds away does not match.
    if (best && bestDifference < 10'000'000)
        return best;
    return std::nullopt;
}

std::optional<common::DateTime> scanPosition(const TrainingSessionWorkbenchData &session,
                                             const Coordinate &point)
{
    std::optional<common::DateTime> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto &lap : session.laps) {
        for (std::size_t i = 0; i < lap.positionSamples.size(); ++i) {
            const double distance =
                session_db_scan::geodesicDistanceMeters(point, lap.positionSamples.valueAt(i));
            // Distances come in whole metres, so ties between nearby samples are common. The
            // strict comparison keeps the first one in lap and sample order, and that choice
            // decides which time is returned.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = lap.positionSamples.timeAt(i);
            }
        }
    }
    if (best && bestDistance < 10)
        return best;
    return std::nullopt;
}

TEST(WorkbenchHoverResolve, ThresholdsOfTenSecondsAndTenMetres)
{
    // The second sample lies 0.001 degrees north, about 110 m away and 60 s later, so neither
    // threshold can reach both samples at once.
    const Coordinate origin{0.0, 25.0};
    const std::vector<TrainingSessionWorkbenchData> sessions = {
        sessionWith("s", {lapWith({{0.0, origin}, {60.0, {0.001, 25.0}}})})};

    struct TimeCase
    {
        double seconds;
        bool matches;
    };

    // 50.1 is 9.9 s before the second sample and so matches it, while -9.9 matches the first
    // sample from before the route begins.
    for (const auto &c :
         std::vector<TimeCase>{{9.9, true}, {10.0, false}, {-9.9, true}, {50.1, true}}) {
        EXPECT_EQ(resolveTimestampToPosition(sessions, "s", after(c.seconds)).has_value(),
                  c.matches)
            << c.seconds;
    }

    struct DistanceCase
    {
        double meters;
        bool matches;
    };

    // The distance is rounded before it is compared with 10: 9.4 becomes 9 and matches, 9.5001
    // becomes 10 and does not.
    for (const auto &c : std::vector<DistanceCase>{{9.4, true}, {9.5001, false}, {0.0, true}}) {
        // The minus sign puts the point south of the route, away from the second sample, so the
        // origin is the nearest one in each case.
        const maps::GeoPoint point{northOfEquatorByMeters(-c.meters), 25.0};
        // The points lie where the whole-metre distance rounds as meant.
        EXPECT_EQ(
            session_db_scan::geodesicDistanceMeters({point.latitude, point.longitude}, origin),
            std::round(c.meters))
            << c.meters;
        const auto time = resolvePositionToTimestamp(sessions, "s", point);
        EXPECT_EQ(time.has_value(), c.matches) << c.meters;
        if (time) {
            EXPECT_EQ(*time, after(0));
        }
    }
    // An unknown session id, and a known session whose lap has no samples, both resolve to
    // nothing.
    EXPECT_FALSE(resolveTimestampToPosition(sessions, "other", after(0)));
    EXPECT_FALSE(
        resolveTimestampToPosition({sessionWith("s", {WorkbenchSessionLap{}})}, "s", after(0)));
}

TEST(WorkbenchHoverResolve, AgreesWithTheFullScansOnRandomRoutes)
{
    // A fixed seed repeats the same engine sequence on each run, so a failing index can be
    // reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(-0.00004, 0.00004);
    std::uniform_int_distribution<int> gap(1, 3);
    std::vector<WorkbenchSessionLap> laps;
    double seconds = 0.0;
    Coordinate at{60.17, 24.94};
    for (int l = 0; l < 4; ++l) {
        std::vector<std::pair<double, Coordinate>> samples;
        for (int i = 0; i < 300; ++i) {
            seconds += gap(random);
            // Back and forth over the same streets, so many samples are near each point.
            at = {at.latitude + step(random), at.longitude + step(random)};
            samples.emplace_back(seconds, at);
        }
        // Adds 0, 15 and 30 s between the laps. Over the 15 s pause each instant is still within
        // 10 s of a sample, while the middle of the 30 s pause matches nothing, so both outcomes
        // occur inside the route. The 45 s after the last lap only widens the range of times drawn
        // below.
        seconds += 15.0 * l;
        laps.push_back(lapWith(std::move(samples)));
    }
    const std::vector<TrainingSessionWorkbenchData> sessions = {sessionWith("s", laps)};
    std::uniform_real_distribution<double> when(-20.0, seconds + 20.0);
    std::uniform_real_distribution<double> near(-0.0003, 0.0003);
    for (int i = 0; i < 2000; ++i) {
        // Samples sit on whole seconds, so rounding to half seconds often hits the exact midpoint
        // between two of them and puts the tie rule to the test.
        const auto time = after(std::round(when(random) * 2.0) / 2.0);
        const auto expected = scanTime(sessions.front(), time);
        const auto got = resolveTimestampToPosition(sessions, "s", time);
        ASSERT_EQ(got.has_value(), expected.has_value()) << i;
        if (got) {
            EXPECT_EQ(got->latitude, expected->latitude);
            EXPECT_EQ(got->longitude, expected->longitude);
        }
        const auto &lap = laps[std::size_t(i) % laps.size()];
        const auto sample =
            lap.positionSamples.valueAt(std::size_t(i) % lap.positionSamples.size());
        // Divided by ten, the offset is at most 0.00003 degrees, roughly 3 m of latitude, so the
        // point stays within reach of the sample it was taken from.
        const Coordinate point{sample.latitude + near(random) / 10.0,
                               sample.longitude + near(random) / 10.0};
        EXPECT_EQ(resolvePositionToTimestamp(sessions, "s", {point.latitude, point.longitude}),
                  scanPosition(sessions.front(), point))
            << i;
    }
}

class WorkbenchHoverLinkTest : public ::testing::Test
{
protected:
    // Declared before the link, whose callback reads this vector through the fixture.
    std::vector<TrainingSessionWorkbenchData> m_sessions = {
        sessionWith("s", {lapWith({{0.0, {0.0, 25.0}}, {60.0, {0.001, 25.0}}})})};
    // The written return type makes the callback hand out a reference. Without it the lambda would
    // return a copy of the vector.
    WorkbenchHoverLink m_link{
        [this]() -> const std::vector<TrainingSessionWorkbenchData> & { return m_sessions; }};
};

TEST_F(WorkbenchHoverLinkTest, GraphHoverMovesTheMarkerAndAFarTimeLeavesIt)
{
    m_link.handleGraphHover("s", after(9.9));
    ASSERT_TRUE(m_link.mapHoverPosition().has_value());
    // The marker carries the hovered time of 9.9 s, not the sample's time of 0 s, while its
    // position is the sample's.
    EXPECT_EQ(m_link.mapHoverPosition()->timestamp, after(9.9));
    EXPECT_EQ(m_link.mapHoverPosition()->position, (maps::GeoPoint{0.0, 25.0}));
    // 30 s is 30 s away from both samples, so nothing resolves and the earlier marker stays as it
    // was.
    m_link.handleGraphHover("s", after(30.0));
    EXPECT_EQ(m_link.mapHoverPosition()->timestamp, after(9.9));
    m_link.handleGraphHoverEnd();
    EXPECT_FALSE(m_link.mapHoverPosition().has_value());
}

TEST_F(WorkbenchHoverLinkTest, AHoverFromTheMapIsNotEndedByTheGraph)
{
    m_link.handleGraphHover("s", after(60.0));
    ASSERT_TRUE(m_link.mapHoverPosition().has_value());
    // A map hover takes the marker away and offers its time to the graph.
    m_link.handleMapHover(MapHoverEvent{"s", {0.001, 25.0}});
    // This flag is what makes the later end of a graph hover a no-op, because the map now owns the
    // hover.
    EXPECT_TRUE(m_link.isHoverFromMap());
    EXPECT_FALSE(m_link.mapHoverPosition().has_value());
    EXPECT_EQ(m_link.graphHoverPosition(), std::optional(after(60.0)));
    // A point far from the route keeps the last graph time.
    m_link.handleMapHover(MapHoverEvent{"s", {1.0, 25.0}});
    EXPECT_EQ(m_link.graphHoverPosition(), std::optional(after(60.0)));

    // The map hover has cleared the marker, so one is set by hand. Otherwise the check after the
    // hover end could not tell a kept marker from one that was never there.
    m_link.mapHoverPosition.set(MapHoverPosition{"s", {0.0, 25.0}, after(0)});
    m_link.handleGraphHoverEnd();
    EXPECT_TRUE(m_link.mapHoverPosition().has_value());

    // Once the pointer hovers the graph, its end removes the marker again.
    m_link.handleGraphHover("s", after(1.0));
    EXPECT_FALSE(m_link.isHoverFromMap());
    m_link.handleGraphHoverEnd();
    EXPECT_FALSE(m_link.mapHoverPosition().has_value());

    // An empty event means the pointer left the map, which drops both the flag and the time
    // offered to the graph.
    m_link.handleMapHover(std::nullopt);
    EXPECT_FALSE(m_link.isHoverFromMap());
    EXPECT_FALSE(m_link.graphHoverPosition().has_value());
}

} // namespace
} // namespace tavrolo::explorer
