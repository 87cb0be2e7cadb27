#pragma once

#include "features/training/model/time_series.h"

namespace tavrolo::session_db_scan {

/// The ellipsoidal distance on WGS-84 by Vincenty's inverse formula, rounded to whole metres.
/// Where the formula does not converge (nearly antipodal points) the great-circle distance
/// stands in; NaN only when a coordinate is not a number.
[[nodiscard]] double geodesicDistanceMeters(const training::Coordinate &from,
                                            const training::Coordinate &to);

/// The great-circle distance on a sphere of the Earth's mean radius, metres (not rounded).
[[nodiscard]] double haversineDistanceMeters(const training::Coordinate &from,
                                             const training::Coordinate &to);

} // namespace tavrolo::session_db_scan
