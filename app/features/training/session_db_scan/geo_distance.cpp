/*
 * Measures the distance between two coordinates, first by an iterated formula on the ellipsoid
 * and, when that gives no finite result, by the haversine formula on a sphere.
 * geodesicDistanceMeters turns away non-finite coordinates before either runs, so a NaN from the
 * iteration can be taken as a failure to converge. Rounding comes last and applies to both
 * results, while a direct haversine call stays unrounded.
 */
#include "features/training/session_db_scan/geo_distance.h"

#include <cmath>
#include <numbers>

namespace tavrolo::session_db_scan {

namespace {

constexpr double semiMajorAxis = 6378137.0;
constexpr double flattening = 1 / 298.257223563;
constexpr double semiMinorAxis = (1 - flattening) * semiMajorAxis;
constexpr double meanEarthRadius = 6371008.8;
constexpr int maximumIterations = 200;
// In radians: a change of 1e-12 in longitude is about 6 micrometres at the equator, far below the
// whole metre the result is rounded to.
constexpr double convergence = 1e-12;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

/// Vincenty's inverse formula; NaN when it does not converge.
double vincentyMeters(const training::Coordinate &from, const training::Coordinate &to)
{
    const double l = radians(to.longitude - from.longitude);
    const double u1 = std::atan((1 - flattening) * std::tan(radians(from.latitude)));
    const double u2 = std::atan((1 - flattening) * std::tan(radians(to.latitude)));
    const double sinU1 = std::sin(u1);
    const double cosU1 = std::cos(u1);
    const double sinU2 = std::sin(u2);
    const double cosU2 = std::cos(u2);
    // The iteration starts from the plain longitude difference and corrects it for the flattening.
    // The formula takes just its sine and cosine, so a pair across the 180° meridian, with a
    // difference of -359.8°, needs no wrapping to 0.2°.
    double lambda = l;
    for (int iteration = 0; iteration < maximumIterations; ++iteration) {
        const double sinLambda = std::sin(lambda);
        const double cosLambda = std::cos(lambda);
        const double sinSigma = std::sqrt(std::pow(cosU2 * sinLambda, 2)
                                          + std::pow(cosU1 * sinU2 - sinU1 * cosU2 * cosLambda, 2));
        // sinSigma is a divisor below, so zero has to leave the loop here.
        if (sinSigma == 0) {
            return 0.0; // the same point
        }
        const double cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        const double sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
        const double cosSqAlpha = 1 - sinAlpha * sinAlpha;
        // On the equator cos²α is 0 and the term vanishes.
        const double cos2SigmaM = cosSqAlpha != 0 ? cosSigma - 2 * sinU1 * sinU2 / cosSqAlpha : 0.0;
        const double c = flattening / 16 * cosSqAlpha * (4 + flattening * (4 - 3 * cosSqAlpha));
        const double previous = lambda;
        lambda = l
                 + (1 - c) * flattening * sinAlpha
                       * (sigma
                          + c * sinSigma
                                * (cos2SigmaM + c * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
        // The distance series is evaluated once, after lambda has settled. For one degree along
        // the equator cosSqAlpha, uSq and b are about 0 and a is about 1; lambda settles at l / (1
        // - flattening), which makes the result semiMajorAxis × l, about 111319 m.
        if (std::abs(lambda - previous) <= convergence) {
            const double uSq = cosSqAlpha
                               * (semiMajorAxis * semiMajorAxis - semiMinorAxis * semiMinorAxis)
                               / (semiMinorAxis * semiMinorAxis);
            const double a = 1 + uSq / 16384 * (4096 + uSq * (-768 + uSq * (320 - 175 * uSq)));
            const double b = uSq / 1024 * (256 + uSq * (-128 + uSq * (74 - 47 * uSq)));
            const double deltaSigma =
                b * sinSigma
                * (cos2SigmaM
                   + b / 4
                         * (cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)
                            - b / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma)
                                  * (-3 + 4 * cos2SigmaM * cos2SigmaM)));
            return semiMinorAxis * a * (sigma - deltaSigma);
        }
    }
    return std::nan("");
}

} // namespace

double haversineDistanceMeters(const training::Coordinate &from, const training::Coordinate &to)
{
    const double dLatitude = radians(to.latitude - from.latitude);
    const double dLongitude = radians(to.longitude - from.longitude);
    const double h = std::pow(std::sin(dLatitude / 2), 2)
                     + std::cos(radians(from.latitude)) * std::cos(radians(to.latitude))
                           * std::pow(std::sin(dLongitude / 2), 2);
    // For nearly opposite points rounding can lift the root just above 1, where asin would give
    // NaN. One degree along the equator gives about 111195 m here.
    return 2 * meanEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

double geodesicDistanceMeters(const training::Coordinate &from, const training::Coordinate &to)
{
    if (!std::isfinite(from.latitude) || !std::isfinite(from.longitude)
        || !std::isfinite(to.latitude) || !std::isfinite(to.longitude)) {
        return std::nan("");
    }
    double meters = vincentyMeters(from, to);
    if (!std::isfinite(meters)) {
        meters = haversineDistanceMeters(from, to);
    }
    return std::round(meters);
}

} // namespace tavrolo::session_db_scan
