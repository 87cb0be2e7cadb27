/*
 * Covers the matching of a finished session to saved routes, from the score of two points up to
 * the stored match rows. The similarity tests work on plain coordinates and check the arithmetic
 * of each stage. The fixture tests save routes and let the matcher run against the database and
 * the sample store: it tries the route hash first, then compares the points of routes of the same
 * sport. Log messages serve as evidence of which way a session took. The last test reads rows back
 * to pin the order the queries promise.
 */
#include "features/routes/route_matching.h"

#include "features/routes/route_geometry.h"
#include "features/routes/route_hash.h"
#include "route_store_fixture.h"
#include "route_test_sessions.h"

namespace tavrolo::routes {
namespace {

using tavrolo::routes::testing::east;
using tavrolo::routes::testing::equatorLine;
using tavrolo::routes::testing::routePointsOf;
using tavrolo::routes::testing::trackSession;
using tavrolo::testing::awaitTask;

const QString running = QStringLiteral("running");

TEST(RouteSimilarityTest, PointSimilarityFallsLinearlyToZeroAt200Metres)
{
    // The score is 1 - distance / 200, held at zero beyond that: 59 m gives 1 - 0.295 = 0.705. The
    // 59 and 61 m cases lie on either side of the 60 m limit that start and end must keep.
    EXPECT_DOUBLE_EQ(pointSimilarity(east(0), east(0)), 1.0);
    EXPECT_NEAR(pointSimilarity(east(0), east(59)), 0.705, 1e-12);
    EXPECT_NEAR(pointSimilarity(east(0), east(61)), 0.695, 1e-12);
    EXPECT_NEAR(pointSimilarity(east(0), east(100)), 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(pointSimilarity(east(0), east(250)), 0.0);
}

TEST(RouteSimilarityTest, ALengthRatioBelowThreeQuartersScoresOnlyTheRatio)
{
    // 1,000 m against 1,400 m: 0.3 x 0.714, the points are never compared.
    const auto session = equatorLine(11, 100);
    const auto route = routePointsOf(equatorLine(15, 100, 5000));
    EXPECT_NEAR(routePointsSimilarity(session, route), 0.3 * 1000 / 1400, 1e-9);
    // A session with fewer than two points has no length, so its score is zero instead of a
    // division by nothing.
    EXPECT_EQ(routePointsSimilarity({}, route), 0.0);
    EXPECT_EQ(routePointsSimilarity({east(0)}, route), 0.0);
}

TEST(RouteSimilarityTest, StartAndEndMustLieWithin60Metres)
{
    const auto route = routePointsOf(equatorLine(21, 100));
    auto near = equatorLine(21, 100);
    // The start is 59 m off and the end 10 m off, since the route ends at 2,000 m. Both stay under
    // the limit, and the length changes only slightly.
    near.front() = east(-59);
    near.back() = east(2010);
    const double passing = routePointsSimilarity(near, route);
    EXPECT_GT(passing, 0.75);

    auto far = near;
    // Two more metres push the start over the limit. The score then falls from above 0.75 to
    // 0.8225 / 2 = 0.411, so a single distant end rules the route out.
    far.front() = east(-61);
    // (0.695 + 0.95) / 2 x 0.5, without the length score.
    EXPECT_NEAR(routePointsSimilarity(far, route), (0.695 + 0.95) / 4, 1e-12);
    EXPECT_NEAR(routePointsSimilarity(equatorLine(21, 100), route), 1.0, 1e-12);
}

TEST(RouteSimilarityTest, ResamplingGivesTwentyEvenlySpacedPoints)
{
    // Twenty points leave nineteen gaps, and 1,900 / 19 = 100 m. The middle input at 950 m lies
    // between the tenth and eleventh samples, so those must be interpolated and not copied.
    const auto resampled = resamplePath({east(0), east(950), east(1900)});
    ASSERT_EQ(resampled.size(), 20U);
    for (std::size_t i = 0; i < resampled.size(); ++i)
        EXPECT_NEAR(resampled[i].longitude, east(100.0 * static_cast<double>(i)).longitude, 1e-9)
            << i;
    // A path of one point has no length to divide and comes back unchanged.
    EXPECT_EQ(resamplePath({east(5)}), std::vector<Coordinate>{east(5)});
}

// Adds the matcher call to the shared store fixture, which supplies the database, the sample
// store, the route helper and the captured log.
class RouteMatchingTest : public testing::RouteStoresTest
{
protected:
    std::optional<RouteMatch> match(const training::TrainingSession &session)
    {
        // Waits for the whole match, so the log checks that follow see its messages. The tests
        // that call this open the sample store beforehand.
        return awaitTask(matchSessionToRoutes(m_database, m_sampleStore, session));
    }
};

TEST_F(RouteMatchingTest, TheHashMatchesARouteOfAnySport)
{
    openSampleStore();
    const auto track = equatorLine(30, 50);
    // The sports differ and the route is saved without points, so nothing but the hash can bring
    // about this match.
    addRoute(
        QStringLiteral("bike"), QStringLiteral("cycling"), 1, generateRouteHashFromPoints(track));
    EXPECT_EQ(match(trackSession(track, QStringLiteral("s1"), running)),
              (RouteMatch{QStringLiteral("bike"), QStringLiteral("Route bike"), 1.0}));
    EXPECT_TRUE(messages(logging::LogLevel::Info)
                    .contains(QStringLiteral("Session s1 matched route bike by hash")));
}

TEST_F(RouteMatchingTest, ARouteSavedTwiceMatchesTheNewerOneByHash)
{
    openSampleStore();
    const auto track = equatorLine(30, 50);
    const QString hash = generateRouteHashFromPoints(track);
    // Both routes share sport and hash and differ in the third argument, which orders them in
    // time: the larger number is the newer route.
    addRoute(QStringLiteral("old"), running, 1, hash);
    addRoute(QStringLiteral("new"), running, 2, hash);
    ASSERT_TRUE(match(trackSession(track)).has_value());
    EXPECT_EQ(match(trackSession(track))->routeId, QStringLiteral("new"));
}

TEST_F(RouteMatchingTest, WithoutCandidatesNothingMatches)
{
    openSampleStore();
    const auto session = trackSession(equatorLine(30, 50), QStringLiteral("s1"), running);
    EXPECT_EQ(match(session), std::nullopt);
    EXPECT_TRUE(messages(logging::LogLevel::Debug)
                    .contains(QStringLiteral("No saved routes exist, skipping route matching")));
    // The points are identical to the session's, yet no hash is given and the sport differs, so
    // the route never becomes a candidate.
    addRoute(QStringLiteral("r1"), QStringLiteral("cycling"), 1, {}, equatorLine(30, 50));
    EXPECT_EQ(match(session), std::nullopt);
    EXPECT_TRUE(messages(logging::LogLevel::Debug)
                    .contains(QStringLiteral("No routes found for sport type running")));
    // A saved route exists by now, so the result comes from the missing positions and not from an
    // empty list.
    EXPECT_EQ(match(trackSession({}, QStringLiteral("s2"))), std::nullopt);
    EXPECT_TRUE(
        messages(logging::LogLevel::Debug)
            .contains(QStringLiteral("Session s2 has no GPS data, skipping route matching")));
}

TEST_F(RouteMatchingTest, TheMostSimilarRouteWinsTheNewestAmongEquals)
{
    openSampleStore();
    const auto track = equatorLine(40, 50);
    auto shifted = track;
    // One degree of latitude near the equator is about 110,574 m, so each point moves 40 m north.
    // That stays within the 60 m limit and scores about 0.8 per point, which makes this route a
    // real rival that still loses.
    for (Coordinate &point : shifted)
        point.latitude += 40.0 / 110574.0;
    // The newest route has no stored points. It must be skipped with a warning and must not end
    // the search for the others.
    addRoute(QStringLiteral("empty"), running, 4);
    addRoute(QStringLiteral("shifted"), running, 3, {}, shifted);
    // Both copies of the track score 1.0, so only their age can decide between them. Neither
    // carries a hash, which forces the comparison of points.
    addRoute(QStringLiteral("older"), running, 1, {}, track);
    addRoute(QStringLiteral("newer"), running, 2, {}, track);
    const auto found = match(trackSession(track, QStringLiteral("s1")));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->routeId, QStringLiteral("newer"));
    EXPECT_NEAR(found->similarity, 1.0, 1e-12);
    EXPECT_TRUE(messages(logging::LogLevel::Warning)
                    .contains(QStringLiteral("Route empty has no points in DuckDB, skipping")));
    EXPECT_TRUE(
        messages(logging::LogLevel::Info)
            .contains(QStringLiteral("Session s1 matched route newer with similarity 1.00")));
}

TEST_F(RouteMatchingTest, StoredRowsReadBackInTheirOrder)
{
    // Saved with the times 1, 3, 2 and expected back as 3, 2, 1: newest first, whatever the order
    // of insertion.
    addRoute(QStringLiteral("a"), running, 1);
    addRoute(QStringLiteral("b"), running, 3);
    addRoute(QStringLiteral("c"), running, 2);
    std::vector<QString> ids;
    for (const SavedRoute &route : awaitTask(getAllSavedRoutes(m_database)))
        ids.push_back(route.id);
    EXPECT_EQ(ids, (std::vector<QString>{"b", "c", "a"}));
    EXPECT_EQ(awaitTask(getSavedRouteById(m_database, QStringLiteral("c")))->id,
              QStringLiteral("c"));

    // Gives times a few seconds apart on a fixed base, so the order of the matches does not depend
    // on the clock.
    const auto at = [](int second) {
        return common::DateTime::fromSecondsSinceEpoch(1'750'000'000 + second);
    };
    awaitTask(insertRouteSessionMatch(m_database,
                                      {QStringLiteral("a"), QStringLiteral("s1"), 0.8, at(1)}));
    awaitTask(insertRouteSessionMatch(m_database,
                                      {QStringLiteral("b"), QStringLiteral("s1"), 0.9, at(5)}));
    // Storing a pair again replaces its score and time.
    awaitTask(insertRouteSessionMatch(m_database,
                                      {QStringLiteral("a"), QStringLiteral("s1"), 0.95, at(3)}));
    const auto forRoute = awaitTask(getMatchesForRoute(m_database, QStringLiteral("a")));
    // One row, not two: route and session together identify a match.
    ASSERT_EQ(forRoute.size(), 1U);
    EXPECT_EQ(forRoute[0].similarityScore, 0.95);
    // Of several matches of a session the newest counts.
    const auto latest = awaitTask(getMatchForSession(m_database, QStringLiteral("s1")));
    ASSERT_TRUE(latest.has_value());
    // Route b wins with time 5 over time 3, although route a has the higher score, 0.95 against
    // 0.9, and was written last.
    EXPECT_EQ(latest->routeId, QStringLiteral("b"));

    // Inserted out of order so that only sortOrder can explain the sequence read back.
    for (const int order : {2, 0, 1}) {
        RouteSection section;
        section.id = QString::number(order);
        section.routeId = QStringLiteral("a");
        section.sortOrder = order;
        awaitTask(insertRouteSection(m_database, section));
    }
    std::vector<QString> sections;
    for (const RouteSection &section :
         awaitTask(getSectionsForRoute(m_database, QStringLiteral("a"))))
        sections.push_back(section.id);
    EXPECT_EQ(sections, (std::vector<QString>{"0", "1", "2"}));
}

} // namespace
} // namespace tavrolo::routes
