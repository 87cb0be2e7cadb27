/*
 * Scores how alike two routes are from the distances between their points, ignoring the order in
 * which the points were passed. routeSimilarity measures each pair of points in both directions
 * and does not thin the routes itself, so callers pass them through sampleRoutePoints first to
 * bound the cost.
 */
#include "features/training/session_db_scan/route_similarity.h"

#include "features/training/session_db_scan/geo_distance.h"

#include <cmath>
#include <limits>

namespace tavrolo::session_db_scan {

namespace {
constexpr std::size_t sampledPointCount = 10;
}

std::vector<training::Coordinate> sampleRoutePoints(std::span<const training::Coordinate> points)
{
    if (points.size() <= sampledPointCount) {
        return {points.begin(), points.end()};
    }
    std::vector<training::Coordinate> sampled;
    sampled.reserve(sampledPointCount);
    // 25 points give a step of 2.5 and the indices 0, 2, 5, 7, 10, 12, 15, 17, 20 and 22. The
    // index stays below the size, and the last point of a longer route is not sampled.
    const double step = static_cast<double>(points.size()) / sampledPointCount;
    for (std::size_t i = 0; i < sampledPointCount; ++i) {
        sampled.push_back(
            points[static_cast<std::size_t>(std::floor(step * static_cast<double>(i)))]);
    }
    return sampled;
}

double meanNearestNeighbourDistance(std::span<const training::Coordinate> a,
                                    std::span<const training::Coordinate> b)
{
    if (a.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const auto &point : a) {
        double nearest = std::numeric_limits<double>::infinity();
        for (const auto &other : b) {
            nearest = std::min(nearest, geodesicDistanceMeters(point, other));
        }
        sum += nearest;
    }
    return sum / static_cast<double>(a.size());
}

double routeSimilarity(std::span<const training::Coordinate> a,
                       std::span<const training::Coordinate> b)
{
    if (a.empty() || b.empty()) {
        return 0.0;
    }
    // Both directions count because a short route lying on a long one is near it everywhere, while
    // much of the long one is far from the short. A mean of 356 m scores just above 0.7, 357 m
    // just below.
    const double d = (meanNearestNeighbourDistance(a, b) + meanNearestNeighbourDistance(b, a)) / 2;
    return std::exp(-d / 1000.0);
}

} // namespace tavrolo::session_db_scan
