/*
 * Computes great-circle distances in metres from latitudes and longitudes in degrees, using the
 * haversine formula.
 */
#include "features/training/similar_sessions/distance_calculator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavrolo::similar_sessions {

namespace {

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

double squaredSine(double angle)
{
    const double s = std::sin(angle);
    return s * s;
}

} // namespace

double HaversineDistanceCalculator::calculate(const training::Coordinate &a,
                                              const training::Coordinate &b) const
{
    const double latA = radians(a.latitude);
    const double latB = radians(b.latitude);
    const double h =
        squaredSine((latB - latA) / 2)
        + std::cos(latA) * std::cos(latB) * squaredSine(radians(b.longitude - a.longitude) / 2);
    // Rounding can push h a hair past 1 for antipodal points; sqrt(1 - h) would be NaN.
    const double bounded = std::clamp(h, 0.0, 1.0);
    // The atan2 call yields half the central angle, which is doubled and scaled by the radius. One
    // degree of latitude along a meridian gives 0.0174533 * 6371000, about 111195 m.
    return 2 * std::atan2(std::sqrt(bounded), std::sqrt(1 - bounded)) * earthRadiusMeters;
}

} // namespace tavrolo::similar_sessions
