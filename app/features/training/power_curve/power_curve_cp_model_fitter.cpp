/*
 * Fits the line watts = cp + wPrime / duration by closed-form least squares, with 1 / duration as
 * x. It collects the sums in one pass and solves for the two values afterwards.
 */
#include "features/training/power_curve/power_curve_cp_model_fitter.h"

#include <cmath>
#include <vector>

namespace tavrolo::training {

std::optional<PowerCurveCpModel>
PowerCurveCpModelFitter::fit(std::span<const PowerCurvePoint> points)
{
    double n = 0.0;
    double sumX = 0.0;
    double sumY = 0.0;
    double sumXY = 0.0;
    double sumXX = 0.0;
    // Sums do not depend on the order of the points, so there is no need to sort them.
    for (const PowerCurvePoint &point : points) {
        if (point.durationSeconds < 180 || point.durationSeconds > 1200
            || !std::isfinite(point.watts) || point.watts <= 0.0) {
            continue;
        }
        const double x = 1.0 / static_cast<double>(point.durationSeconds);
        n += 1.0;
        sumX += x;
        sumY += point.watts;
        sumXY += x * point.watts;
        sumXX += x * x;
    }
    if (n < 3.0) {
        return std::nullopt;
    }
    // Near zero when the points share one duration, since no slope can be found then.
    const double denominator = n * sumXX - sumX * sumX;
    if (std::abs(denominator) < 1e-12) {
        return std::nullopt;
    }
    // Points of 300 W at 300 s, 250 W at 600 s and 225 W at 1200 s give slope 30000 and intercept
    // 200.
    const double slope = (n * sumXY - sumX * sumY) / denominator;
    const double intercept = (sumY - sumX * slope) / n;
    if (!std::isfinite(slope) || !std::isfinite(intercept) || slope <= 0.0 || intercept <= 0.0) {
        return std::nullopt;
    }
    return PowerCurveCpModel{intercept, slope};
}

} // namespace tavrolo::training
