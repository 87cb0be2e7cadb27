#pragma once

#include "features/routes/route_point_input.h"
#include "features/training/model/time_series.h"

#include <QString>

#include <vector>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::routes {

/// A short text naming the exact path of a track: "" without positions, a readable key
/// ("lat,lon|lat,lon|length") below 10 positions, else 16 hex characters of a SHA-256 over
/// the length in 50 m steps and the path's key points. Distinct from the start-position key of
/// the multi-session map.
[[nodiscard]] QString generateRouteHash(const training::TrainingSession &session);

/// The same hash of a bare point list.
[[nodiscard]] QString generateRouteHashFromPoints(const std::vector<training::Coordinate> &points);
/// The same hash of route points; elevations play no part.
[[nodiscard]] QString generateRouteHashFromPoints(const std::vector<RoutePointInput> &points);

/// The digest form: 16 hex characters of the SHA-256 of the length in 50 m steps, the ends
/// to four decimals and the interior points to three; "" without key points.
[[nodiscard]] QString hashKeyPoints(const std::vector<training::Coordinate> &keyPoints,
                                    double routeLength);

/// Douglas-Peucker in the plane of degrees with a tolerance of 0.0001°: the points that stay,
/// ends included.
[[nodiscard]] std::vector<training::Coordinate>
simplifyRoute(const std::vector<training::Coordinate> &points);

} // namespace tavrolo::routes
