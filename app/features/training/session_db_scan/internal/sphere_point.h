#pragma once

#include "features/training/model/time_series.h"

namespace tavrolo::session_db_scan::internal {

/// A position as a unit vector, so that nearest points can be found by chord length (a few
/// multiplications) before any geodesic is computed.
struct SpherePoint
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

[[nodiscard]] SpherePoint toSpherePoint(const training::Coordinate &position);

[[nodiscard]] inline double chordSquared(const SpherePoint &a, const SpherePoint &b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

/// Great-circle metres on the mean-radius sphere for a squared chord of unit vectors.
[[nodiscard]] double sphereMetersFromChordSquared(double chordSquared);

/// What a sphere distance says about the rounded geodesic: the ellipsoid's radii of curvature
/// lie within 0.6 % of the mean radius, so 1 % and the rounding bound it safely.
struct GeodesicBounds
{
    double lower = 0.0;
    double upper = 0.0;
};

[[nodiscard]] inline GeodesicBounds geodesicBounds(double sphereMeters)
{
    constexpr double relative = 0.01;
    constexpr double rounding = 0.5;
    return {(1 - relative) * sphereMeters - rounding, (1 + relative) * sphereMeters + rounding};
}

} // namespace tavrolo::session_db_scan::internal
