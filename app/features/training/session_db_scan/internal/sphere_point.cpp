/*
 * Turns positions in degrees into unit vectors, and squared chords between such vectors back into
 * great-circle metres.
 */
#include "features/training/session_db_scan/internal/sphere_point.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavrolo::session_db_scan::internal {

namespace {
constexpr double meanEarthRadius = 6371008.8;
}

SpherePoint toSpherePoint(const training::Coordinate &position)
{
    const double latitude = position.latitude * std::numbers::pi / 180.0;
    const double longitude = position.longitude * std::numbers::pi / 180.0;
    return {std::cos(latitude) * std::cos(longitude),
            std::cos(latitude) * std::sin(longitude),
            std::sin(latitude)};
}

double sphereMetersFromChordSquared(double chordSquared)
{
    // A chord is twice the sine of half the angle, hence the halving. The longest chord, 2, gives
    // half the circumference, about 20015 km; the cap keeps a rounding excess from turning asin
    // into NaN.
    return 2 * meanEarthRadius * std::asin(std::min(1.0, std::sqrt(chordSquared) / 2));
}

} // namespace tavrolo::session_db_scan::internal
