/*
 * Checks how a track becomes a route hash and how the steps beneath it behave: simplification to
 * key points, the length bucket and the distance sums. Expected digests are rebuilt by hand with
 * SHA-256, and the simplification is compared with a plain recursive version kept here as the
 * reference. Sessions are assembled from laps by shared helpers, so the tests also show that the
 * split into laps leaves the hash alone.
 */
#include "features/routes/route_hash.h"

#include "features/routes/route_geometry.h"
#include "route_test_sessions.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::routes {
namespace {

using tavrolo::routes::testing::east;
using tavrolo::routes::testing::equatorLine;
using tavrolo::routes::testing::lapOf;
using tavrolo::routes::testing::sessionOf;
using tavrolo::routes::testing::trackSession;

// Accepts exactly sixteen lowercase hex digits, the first eight bytes of a SHA-256 digest; the
// readable key of a short track fails on its dots and bars.
bool isHexDigest(const QString &hash)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{16}$"));
    return hex.match(hash).hasMatch();
}

/// The recursive definition the iterative simplification must equal.
std::vector<Coordinate> recursiveDouglasPeucker(const std::vector<Coordinate> &points)
{
    // Without interior points nothing can be dropped, which ends the recursion.
    if (points.size() <= 2)
        return points;
    const Coordinate &a = points.front();
    const Coordinate &b = points.back();
    double largest = 0;
    std::size_t index = 0;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const Coordinate &p = points[i];
        // Distance in degrees from p to the endless line through a and b. When a equals b this is
        // 0 / 0, a NaN.
        const double d = std::abs((b.latitude - a.latitude) * p.longitude
                                  + (a.longitude - b.longitude) * p.latitude
                                  + (b.longitude * a.latitude - a.longitude * b.latitude))
                         / std::sqrt(std::pow(b.latitude - a.latitude, 2)
                                     + std::pow(a.longitude - b.longitude, 2));
        // The strict comparison keeps the first of equally distant points and is false for NaN, so
        // a closed loop selects no split point.
        if (d > largest) {
            largest = d;
            index = i;
        }
    }
    // The tolerance is in degrees, about 11 m of latitude; a point exactly on it is still dropped.
    if (largest <= 0.0001)
        return {a, b};
    // Both halves contain the split point, so the left copy is popped before joining.
    auto left = recursiveDouglasPeucker({points.begin(), points.begin() + index + 1});
    const auto right = recursiveDouglasPeucker({points.begin() + index, points.end()});
    left.pop_back();
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

TEST(RouteHashTest, SessionsWithoutPositionsHashToNothing)
{
    EXPECT_EQ(generateRouteHash(sessionOf({})), QString());
    EXPECT_EQ(generateRouteHash(sessionOf({{lapOf({}), lapOf({})}, {lapOf({})}})), QString());
    EXPECT_EQ(generateRouteHashFromPoints(std::vector<Coordinate>{}), QString());
}

TEST(RouteHashTest, ShortTracksGiveAReadableKey)
{
    // A single point is both start and end, with length 0.0.
    EXPECT_EQ(generateRouteHash(trackSession({{60.16990, 24.93840}})),
              QStringLiteral("60.1699,24.9384|60.1699,24.9384|0.0"));
    // Nine points 100 m apart: the ends and the summed length, no digest.
    EXPECT_EQ(generateRouteHash(trackSession(equatorLine(9, 100))),
              QStringLiteral("0.0000,0.0000|0.0000,0.0072|800.0"));
    // A tenth point is enough to switch from the readable key to the digest.
    EXPECT_TRUE(isHexDigest(generateRouteHash(trackSession(equatorLine(10, 100)))));
}

TEST(RouteHashTest, TheDigestCoversTheLengthBucketAndTheKeyPoints)
{
    const std::vector<Coordinate> ends{{60.1699, 24.9384}, {60.1700, 24.9400}};
    // The length goes in rounded to 50 m: 1234 / 50 = 24.68, rounded to 25, gives 1250. A bar
    // follows each point, the last one too.
    const QByteArray expected = QCryptographicHash::hash("1250|60.1699,24.9384|60.1700,24.9400|",
                                                         QCryptographicHash::Sha256)
                                    .toHex()
                                    .left(16);
    EXPECT_EQ(hashKeyPoints(ends, 1234.0), QString::fromLatin1(expected));
    // 1225 / 50 = 24.5 rounds up into the 1250 bucket; 1224.9 falls just short and lands in 1200.
    EXPECT_EQ(hashKeyPoints(ends, 1225.0), hashKeyPoints(ends, 1234.0));
    EXPECT_NE(hashKeyPoints(ends, 1224.9), hashKeyPoints(ends, 1225.0));
    EXPECT_EQ(hashKeyPoints({}, 1000.0), QString());

    // Interior key points count to three decimals only.
    const std::vector<Coordinate> bent{
        {60.1699, 24.9384}, {60.17041, 24.93912}, {60.1700, 24.9400}};
    std::vector<Coordinate> nudged = bent;
    // Moves 60.17041 to 60.17044, and both round to 60.170.
    nudged[1].latitude += 0.00003;
    EXPECT_EQ(hashKeyPoints(bent, 1000.0), hashKeyPoints(nudged, 1000.0));
}

TEST(RouteHashTest, TheSessionAndItsPointsHashAlike)
{
    const std::vector<Coordinate> track = equatorLine(60, 25);
    // The line is cut after twenty points into laps of two sub-sessions, which must join up again
    // in order and without a gap.
    const auto session =
        sessionOf({{lapOf({track.begin(), track.begin() + 20})},
                   {lapOf({track.begin() + 20, track.end()}, 1'000'000, 20'000'000)}});
    EXPECT_EQ(generateRouteHash(session), generateRouteHashFromPoints(track));
}

TEST(RouteHashTest, SimplificationEqualsTheRecursiveDefinition)
{
    // A wandering track of 2,000 points whose bends are well above the tolerance.
    std::vector<Coordinate> track;
    // A slow swing of 0.002 degrees carries a quick one of 0.0003, both above the 0.0001
    // tolerance.
    for (int i = 0; i < 2000; ++i)
        track.push_back(
            {60.0 + 0.002 * std::sin(i / 37.0) + 0.0003 * std::sin(i / 3.0), 24.0 + 0.0001 * i});
    const auto simplified = simplifyRoute(track);
    // The bounds make the comparison below meaningful: some points must survive and some must go.
    EXPECT_GT(simplified.size(), 10U);
    EXPECT_LT(simplified.size(), track.size());
    EXPECT_EQ(simplified, recursiveDouglasPeucker(track));
}

TEST(RouteHashTest, AnExactlyClosedLoopReducesToItsEnds)
{
    std::vector<Coordinate> loop;
    for (int i = 0; i < 60; ++i)
        loop.push_back({60.0 + 0.01 * std::sin(i * 2 * M_PI / 60),
                        24.0 + 0.01 * (1 - std::cos(i * 2 * M_PI / 60))});
    // The start is copied because computing the sine for i = 60 would miss zero by a rounding
    // error, and the loop would not be exactly closed.
    loop.push_back(loop.front());
    EXPECT_EQ(simplifyRoute(loop), (std::vector<Coordinate>{loop.front(), loop.front()}));
}

TEST(RouteGeometryTest, DistancesAreWholeMetresAndZeroWhereUndefined)
{
    // One degree on the equator is about 111319.49 m, returned as a whole number of metres.
    EXPECT_EQ(pointDistanceMeters({0, 0}, {0, 1}), 111319.0);
    EXPECT_EQ(pointDistanceMeters({0, 0}, {std::nan(""), 1}), 0.0);
    EXPECT_EQ(routeLengthMeters({east(0)}), 0.0);
    EXPECT_EQ(routeLengthMeters({east(0), east(100), east(350)}), 350.0);
}

TEST(RouteGeometryTest, GpsDataMayLieInTheLastLapOfALaterSubSession)
{
    // Only the very last lap holds a position, so a search that stops at the first lap or
    // sub-session would miss it.
    const auto session = sessionOf({{lapOf({})}, {lapOf({}), lapOf({east(5)})}});
    EXPECT_TRUE(sessionHasGpsData(session));
    EXPECT_EQ(sessionPositions(session), std::vector<Coordinate>{east(5)});
    EXPECT_FALSE(sessionHasGpsData(sessionOf({{lapOf({})}})));
    EXPECT_FALSE(sessionHasGpsData(sessionOf({})));
}

} // namespace
} // namespace tavrolo::routes
