/*
 * Tests the distance between two coordinates and, built on it, how alike two routes are. A route
 * is thinned to at most ten points, the mean distance to the nearest point of the other route is
 * taken, and that mean is turned into a similarity between 0 and 1. The helpers produce routes
 * whose result can be worked out by hand, such as a line, a shifted loop and two parallel roads.
 */
#include "features/training/session_db_scan/route_similarity.h"

#include "features/training/session_db_scan/geo_distance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tavrolo::session_db_scan {
namespace {

using training::Coordinate;

struct DistanceCase
{
    const char *name = nullptr;
    Coordinate from;
    Coordinate to;
    double meters = 0.0;
};

TEST(GeoDistanceTest, VincentyOnWgs84RoundedToWholeMetres)
{
    // The expected values are whole numbers because the function drops the fraction: one degree on
    // the equator is about 111319.49 m and gives 111319.
    const DistanceCase cases[] = {
        // The classic check of the inverse formula: 54972.271 m.
        {"Flinders Peak to Buninyong",
         {-37.95103342, 144.42486789},
         {-37.65282114, 143.92649554},
         54972},
        {"the same point", {60.17, 24.94}, {60.17, 24.94}, 0},
        {"one degree of longitude on the equator", {0, 0}, {0, 1}, 111319},
        {"pole to pole", {90, 0}, {-90, 0}, 20003931},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(geodesicDistanceMeters(c.from, c.to), c.meters);
    }
}

TEST(GeoDistanceTest, NearlyAntipodalPointsFallBackToTheGreatCircle)
{
    // Vincenty's iteration does not converge here; the distance is still about half the
    // Earth's circumference, not 0.
    const Coordinate from{0, 0};
    const Coordinate to{0.5, 179.7};
    const double meters = geodesicDistanceMeters(from, to);
    EXPECT_TRUE(std::isfinite(meters));
    // The tolerance of half a metre leaves room for rounding the great-circle value to a whole
    // metre.
    EXPECT_NEAR(meters, haversineDistanceMeters(from, to), 0.5);
    EXPECT_GT(meters, 19'900'000);
    // NaN input must stay NaN; the fallback must not turn it into a distance that looks real.
    EXPECT_TRUE(
        std::isnan(geodesicDistanceMeters({std::numeric_limits<double>::quiet_NaN(), 0}, {0, 0})));
}

// The latitude of each point is its index, so the points kept by sampling can be read back as
// indices. These are labels rather than places: a count of 100 goes beyond 90 degrees.
std::vector<Coordinate> line(std::size_t count)
{
    std::vector<Coordinate> points;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        points.push_back({static_cast<double>(i), 0});
    }
    return points;
}

std::vector<double> latitudes(const std::vector<Coordinate> &points)
{
    std::vector<double> result;
    result.reserve(points.size());
    for (const auto &point : points) {
        result.push_back(point.latitude);
    }
    return result;
}

TEST(RouteSimilarityTest, SamplingKeepsAtMostTenPoints)
{
    struct Case
    {
        std::size_t count;
        std::vector<double> indices;
    };

    // Up to ten points are kept as they are. Above that, point i comes from index i * count / 10,
    // rounded down: for 25 points that is 0, 2.5, 5, 7.5 and so on, giving 0, 2, 5, 7. The last
    // point of a longer route is not taken, as 11 points show.
    const Case cases[] = {
        {0, {}},
        {1, {0}},
        {10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {25, {0, 2, 5, 7, 10, 12, 15, 17, 20, 22}},
        {100, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(latitudes(sampleRoutePoints(line(c.count))), c.indices);
    }
}

/// A loop of 10 points around Töölönlahti, shifted north by `northMeters`.
std::vector<Coordinate> loop(double northMeters)
{
    // Turns metres into degrees of latitude, so 3 m is about 0.000027 degrees.
    const double shift = northMeters / 111'412.0;
    std::vector<Coordinate> points;
    for (int i = 0; i < 10; ++i) {
        const double angle = i * 2 * 3.14159265358979 / 10;
        // The longitude radius is twice the latitude radius because a degree of longitude is only
        // about half as long at 60 degrees north, which makes the loop nearly round.
        points.push_back(
            {60.18 + 0.004 * std::sin(angle) + shift, 24.93 + 0.008 * std::cos(angle)});
    }
    return points;
}

TEST(RouteSimilarityTest, NearestNeighbourDistancesAndSimilarity)
{
    // An empty route has a mean distance of 0, which alone would mean a similarity of e^0 = 1. The
    // similarity therefore needs its own rule for empty routes, on either side.
    EXPECT_DOUBLE_EQ(meanNearestNeighbourDistance({}, loop(0)), 0.0);
    EXPECT_DOUBLE_EQ(routeSimilarity({}, loop(0)), 0.0);
    EXPECT_DOUBLE_EQ(routeSimilarity(loop(0), {}), 0.0);
    EXPECT_DOUBLE_EQ(routeSimilarity(loop(0), loop(0)), 1.0);
    // A few metres apart: d near 0, similarity near 1.
    EXPECT_GT(routeSimilarity(loop(0), loop(3)), 0.995);
    // Points 1 km apart along a road, and the same 400 m to the side: e^-0.4, about 0.67,
    // below the same-route limit.
    std::vector<Coordinate> road;
    std::vector<Coordinate> beside;
    for (int i = 0; i < 10; ++i) {
        road.push_back({60.2, 24.9 + i * 0.018});
        // The point straight across is 400 m away and the next one along about 1077 m, so each
        // point pairs with its counterpart and the mean is 400 m.
        beside.push_back({60.2 + 400 / 111'412.0, 24.9 + i * 0.018});
    }
    EXPECT_NEAR(meanNearestNeighbourDistance(road, beside), 400.0, 1.0);
    const double apart = routeSimilarity(road, beside);
    EXPECT_NEAR(apart, std::exp(-0.4), 0.001);
    EXPECT_LT(apart, sameRouteSimilarity);
}

} // namespace
} // namespace tavrolo::session_db_scan
