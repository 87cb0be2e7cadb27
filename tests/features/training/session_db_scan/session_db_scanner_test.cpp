/*
 * Checks how sessions are grouped by start position and by route, with expected results given as
 * indices into the input vector. Synthetic routes are laid out in metres from a base point,
 * wrapped into one-lap sessions and handed to a scanner, whose groups and ungrouped lists are
 * compared whole, order included. Sessions without a usable position belong in neither list. A
 * last randomised test compares the route scan with a plain pairwise grouping written here, which
 * must keep the same seed order and similarity limit as the scanner.
 */
#include "features/training/session_db_scan/session_db_scanner.h"

#include "features/training/model/training_session.h"
#include "features/training/session_db_scan/geo_distance.h"
#include "features/training/session_db_scan/route_similarity.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace tavrolo::session_db_scan {
namespace {

using common::DateTime;
using training::Coordinate;
using training::Lap;
using training::TrainingSession;
using namespace std::chrono_literals;

// Some tests place starts only 10 or 20 m inside the 100 m radius, so an error here of more than
// about a tenth would change which sessions are neighbours.
constexpr double metresPerDegreeLatitude = 111'412.0;

Coordinate north(const Coordinate &from, double meters)
{
    return {from.latitude + meters / metresPerDegreeLatitude, from.longitude};
}

// A degree of longitude shrinks with the cosine of the latitude: at 60.1699 degrees the cosine is
// about 0.4975, so 100 m east is about 0.0018 degrees, against 0.0009 for 100 m north. The
// division grows without bound near the poles, so callers keep well short of 90 degrees.
Coordinate east(const Coordinate &from, double meters)
{
    return {
        from.latitude,
        from.longitude
            + meters
                  / (metresPerDegreeLatitude * std::cos(from.latitude * 3.14159265358979 / 180))};
}

/// A session with one lap holding `route` as its position samples (none for an empty route).
TrainingSession sessionAlong(const QString &id, const std::vector<Coordinate> &route)
{
    // The fixed start makes two calls with the same id and route give equal sessions, which the
    // duplicate test relies on.
    const DateTime start = DateTime::utc(2025, 4, 1, 7);
    training::PositionSeries::Builder positions;
    // One sample a second keeps the times distinct and in route order, so route[0] becomes the
    // start position.
    for (std::size_t i = 0; i < route.size(); ++i) {
        positions.insert(start.add(std::chrono::seconds(i)), route[i]);
    }
    training::LapOptions lapOptions;
    lapOptions.positionSamples = std::move(positions).build();
    training::TrainingSubSessionOptions subOptions;
    subOptions.laps = {Lap(QStringLiteral("lap"), start, start.add(1h), 1h, lapOptions)};
    training::TrainingSessionOptions options;
    options.sessions = {
        training::TrainingSubSession(QStringLiteral("sub"), start, start.add(1h), 1h, subOptions)};
    return TrainingSession(id,
                           QStringLiteral("running"),
                           QStringLiteral("garmin"),
                           start,
                           start,
                           start.add(1h),
                           1h,
                           options);
}

const Coordinate home{60.1699, 24.9384};

/// A 3 km out-and-back from `from` heading east, 30 points.
std::vector<Coordinate> outAndBack(const Coordinate &from)
{
    std::vector<Coordinate> route;
    route.reserve(30);
    for (int i = 0; i < 15; ++i) {
        route.push_back(east(from, i * 100.0));
    }
    // Runs from 1450 m back to 50 m, so the return points fall halfway between the outward ones at
    // 0, 100, ..., 1400 m and no point occurs twice.
    for (int i = 15; i > 0; --i) {
        route.push_back(east(from, i * 100.0 - 50));
    }
    return route;
}

// Points every 100 m up to 2900 m. It begins at the same place as outAndBack, so only its course
// tells the two apart, not its start.
std::vector<Coordinate> northward(const Coordinate &from)
{
    std::vector<Coordinate> route;
    route.reserve(30);
    for (int i = 0; i < 30; ++i) {
        route.push_back(north(from, i * 100.0));
    }
    return route;
}

// Session 2 runs the same loop 5 m further north and joins session 0. Session 3 also starts
// exactly at home, but its course leads elsewhere, so it stays ungrouped. The default minimum lets
// two sessions form a group.
TEST(SessionDBScannerTest, RouteSimilarityGroupsTheSameLoop)
{
    const std::vector<TrainingSession> sessions{
        sessionAlong(QStringLiteral("a"), outAndBack(home)),
        sessionAlong(QStringLiteral("no positions"), {}),
        sessionAlong(QStringLiteral("b"), outAndBack(north(home, 5))),
        sessionAlong(QStringLiteral("other route"), northward(home)),
    };
    const auto result = SessionDBScanner(sessions).scanUsingRouteSimilarity();
    EXPECT_EQ(result.groups, (std::vector<std::vector<std::size_t>>{{0, 2}}));
    EXPECT_EQ(result.ungrouped, (std::vector<std::size_t>{3}));
}

// Sessions 0 and 1 are equal in everything, id included, and so count as one entry; session 2 has
// the same route under another id.
TEST(SessionDBScannerTest, RouteSimilarityNeedsMinPointsAndSkipsTheSameEntry)
{
    const std::vector<TrainingSession> sessions{
        sessionAlong(QStringLiteral("a"), outAndBack(home)),
        sessionAlong(QStringLiteral("a"), outAndBack(home)),
        sessionAlong(QStringLiteral("b"), outAndBack(home)),
    };
    // The exact duplicate of the first session does not join its group.
    const auto pairs = SessionDBScanner(sessions).scanUsingRouteSimilarity();
    EXPECT_EQ(pairs.groups, (std::vector<std::vector<std::size_t>>{{0, 2}}));
    EXPECT_EQ(pairs.ungrouped, (std::vector<std::size_t>{1}));

    // With three needed, neither duplicate gathers enough; the third session gathers both.
    const auto triples = SessionDBScanner(sessions, 100, 3).scanUsingRouteSimilarity();
    // Seeds 0 and 1 each find only session 2, which makes two of the three needed. Both stay free,
    // so seed 2 can take them, and a seed is listed first in its group.
    EXPECT_EQ(triples.groups, (std::vector<std::vector<std::size_t>>{{2, 0, 1}}));
    EXPECT_TRUE(triples.ungrouped.empty());
    // Just the two equal sessions: each has only itself as a member, one fewer than needed.
    const std::vector<TrainingSession> two(sessions.begin(), sessions.begin() + 2);
    const auto alone = SessionDBScanner(two, 100, 2).scanUsingRouteSimilarity();
    EXPECT_TRUE(alone.groups.empty());
    EXPECT_EQ(alone.ungrouped, (std::vector<std::size_t>{0, 1}));

    // The caller decides what the same entry is (the map compares tags too).
    const auto byPosition = SessionDBScanner(sessions, 100, 3, [](std::size_t a, std::size_t b) {
                                return a == b;
                            }).scanUsingRouteSimilarity();
    // With only the indices compared, no two sessions are the same entry, so seed 0 already
    // gathers 1 and 2.
    EXPECT_EQ(byPosition.groups, (std::vector<std::vector<std::size_t>>{{0, 1, 2}}));
}

// With a 100 m radius and two points needed, sessions 0 and 2 are neighbours at 80 m, while the
// nearest start to session 3 is 150 m away.
TEST(SessionDBScannerTest, StartPositionScan)
{
    const std::vector<TrainingSession> sessions{
        sessionAlong(QStringLiteral("a"), {home}),
        sessionAlong(QStringLiteral("no positions"), {}),
        sessionAlong(QStringLiteral("80 m away"), {north(home, 80)}),
        sessionAlong(QStringLiteral("150 m from both"), {north(home, -150)}),
    };
    const auto result = SessionDBScanner(sessions, 100, 2).scan();
    EXPECT_EQ(result.groups, (std::vector<std::vector<std::size_t>>{{0, 2}}));
    EXPECT_EQ(result.ungrouped, (std::vector<std::size_t>{3}));
}

// A distance of zero is within reach, and sessions sharing one coordinate must each keep their own
// index; a lookup keyed by position alone would merge them. The two spots lie 5 km apart and so
// form two clusters, listed in input order.
TEST(SessionDBScannerTest, SessionsStartingAtTheSameSpotAllAppear)
{
    const std::vector<TrainingSession> sessions{
        sessionAlong(QStringLiteral("a"), {home}),
        sessionAlong(QStringLiteral("b"), {home}),
        sessionAlong(QStringLiteral("c"), {home}),
        sessionAlong(QStringLiteral("far"), {north(home, 5000)}),
        sessionAlong(QStringLiteral("far too"), {north(home, 5000)}),
    };
    const auto result = SessionDBScanner(sessions, 100, 2).scan();
    EXPECT_EQ(result.groups, (std::vector<std::vector<std::size_t>>{{0, 1, 2}, {3, 4}}));
    EXPECT_TRUE(result.ungrouped.empty());
}

TEST(SessionDBScannerTest, NoiseJoinsALaterClusterWithinReachOfACorePoint)
{
    // The first point has only one neighbour (the second, 90 m away), so with minPoints 3 it is
    // noise at first; the second has three and takes it in.
    const std::vector<TrainingSession> sessions{
        sessionAlong(QStringLiteral("edge"), {north(home, -90)}),
        sessionAlong(QStringLiteral("core"), {home}),
        sessionAlong(QStringLiteral("core 2"), {north(home, 60)}),
    };
    const auto result = SessionDBScanner(sessions, 100, 3).scan();
    // A point counts itself towards the three: the middle one has itself and the points at 90 m
    // and 60 m, while the outer two are 150 m apart and reach only two each. The group begins with
    // the point that opened it and then lists its neighbours by index, hence 1, 0, 2.
    EXPECT_EQ(result.groups, (std::vector<std::vector<std::size_t>>{{1, 0, 2}}));
    EXPECT_TRUE(result.ungrouped.empty());
}

TEST(SessionDBScannerTest, NothingToGroup)
{
    const std::vector<TrainingSession> none;
    EXPECT_EQ(SessionDBScanner(none).scan(), DBScanResult{});
    EXPECT_EQ(SessionDBScanner(none).scanUsingRouteSimilarity(), DBScanResult{});
    // An equal default result means that a session without positions is not reported as ungrouped
    // either.
    const std::vector<TrainingSession> withoutPositions{sessionAlong(QStringLiteral("x"), {})};
    EXPECT_EQ(SessionDBScanner(withoutPositions).scan(), DBScanResult{});
    EXPECT_EQ(SessionDBScanner(withoutPositions).scanUsingRouteSimilarity(), DBScanResult{});
    // Positions that are not numbers are no start and no route.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Comparisons with NaN are false, so a distance test alone could still report this session as
    // noise; it has to be left out before grouping.
    const std::vector<TrainingSession> broken{sessionAlong(QStringLiteral("nan"), {{nan, nan}})};
    EXPECT_EQ(SessionDBScanner(broken).scan(), DBScanResult{});
    EXPECT_EQ(SessionDBScanner(broken).scanUsingRouteSimilarity(), DBScanResult{});
}

/// The greedy grouping exactly as described, with the plain similarity for every pair.
DBScanResult literalRouteGrouping(const std::vector<std::vector<Coordinate>> &routes,
                                  std::size_t minPoints)
{
    DBScanResult result;
    std::vector<bool> grouped(routes.size(), false);
    // Seeds go in input order and skip sessions already grouped, so an earlier seed takes its
    // matches before a later one can.
    for (std::size_t s = 0; s < routes.size(); ++s) {
        if (grouped[s]) {
            continue;
        }
        std::vector<std::size_t> candidate{s};
        for (std::size_t t = 0; t < routes.size(); ++t) {
            if (t != s && !grouped[t]
                && routeSimilarity(sampleRoutePoints(routes[s]), sampleRoutePoints(routes[t]))
                       >= sameRouteSimilarity) {
                candidate.push_back(t);
            }
        }
        // A candidate that is too small marks nothing: its seed stays free for a later seed and
        // ends up ungrouped only if none takes it.
        if (candidate.size() >= minPoints) {
            for (const auto member : candidate) {
                grouped[member] = true;
            }
            result.groups.push_back(candidate);
        }
    }
    for (std::size_t r = 0; r < routes.size(); ++r) {
        if (!grouped[r]) {
            result.ungrouped.push_back(r);
        }
    }
    return result;
}

TEST(SessionDBScannerTest, RouteGroupingAgreesWithThePlainComputationNearTheLimit)
{
    // Routes shifted by 300 to 420 m, so many pairs lie close to the 356.7 m limit.
    std::mt19937 random(17);
    std::uniform_real_distribution<double> shift(300, 420);
    std::uniform_real_distribution<double> latitude(-70, 70);
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        // Latitudes within 70 degrees and longitudes within 140 keep the cosine in east() above
        // 0.34 and the routes clear of the 180 degree line.
        const Coordinate base{latitude(random), latitude(random) * 2};
        std::vector<std::vector<Coordinate>> routes;
        std::vector<TrainingSession> sessions;
        for (int i = 0; i < 12; ++i) {
            // Each step from 0 to 5 gives one route shifted north and one shifted east, by the
            // step times a fresh draw: at step 2 by 600 to 840 m.
            const int step = i / 2;
            const Coordinate from =
                i % 2 == 0 ? north(base, shift(random) * step) : east(base, shift(random) * step);
            routes.push_back(outAndBack(from));
            // Each session gets its own id. The two routes of step 0 both start at base and are
            // identical, and equal ids would make the scanner treat them as one entry, a rule the
            // plain grouping does not have.
            sessions.push_back(sessionAlong(QString::number(i), routes.back()));
        }
        EXPECT_EQ(SessionDBScanner(sessions).scanUsingRouteSimilarity(),
                  literalRouteGrouping(routes, 2));
    }
}

} // namespace
} // namespace tavrolo::session_db_scan
