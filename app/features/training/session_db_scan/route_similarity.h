#pragma once

#include "features/training/model/time_series.h"

#include <span>
#include <vector>

namespace tavrolo::session_db_scan {

/// Routes whose similarity is at least this are the same route.
inline constexpr double sameRouteSimilarity = 0.7;

/// At most 10 points of a route: all of a short one, else those at floor(n / 10 × i).
[[nodiscard]] std::vector<training::Coordinate>
sampleRoutePoints(std::span<const training::Coordinate> points);

/// For each point of `a` the geodesic distance to the nearest point of `b`, averaged over
/// `a`; 0 for an empty `a`.
[[nodiscard]] double meanNearestNeighbourDistance(std::span<const training::Coordinate> a,
                                                  std::span<const training::Coordinate> b);

/// e^(−d / 1000) with d the mean of both directions' nearest-neighbour distances; 0 when
/// either route is empty.
[[nodiscard]] double routeSimilarity(std::span<const training::Coordinate> a,
                                     std::span<const training::Coordinate> b);

} // namespace tavrolo::session_db_scan
