/*
 * Takes 95 percent of the power at 1200 seconds, preferring a measured point and using the fitted
 * model when the search finds none with finite watts.
 */
#include "features/training/power_curve/power_curve_eftp_estimator.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::training {

namespace {

constexpr std::int64_t eftpDurationSeconds = 1200;
constexpr double eftpFactor = 0.95;

} // namespace

std::optional<double>
PowerCurveEftpEstimator::estimate(const std::optional<PowerCurveCpModel> &model,
                                  std::span<const PowerCurvePoint> points)
{
    const auto twentyMinutes =
        std::find_if(points.begin(), points.end(), [](const PowerCurvePoint &point) {
            return point.durationSeconds == eftpDurationSeconds;
        });
    if (twentyMinutes != points.end() && std::isfinite(twentyMinutes->watts)) {
        return eftpFactor * twentyMinutes->watts;
    }
    if (!model) {
        return std::nullopt;
    }
    // With cp 200 and wPrime 30000 this is 200 + 25 = 225 W, and the estimate is 213.75 W.
    const double power = model->cp + model->wPrime / static_cast<double>(eftpDurationSeconds);
    if (!std::isfinite(power) || power <= 0.0) {
        return std::nullopt;
    }
    return eftpFactor * power;
}

} // namespace tavrolo::training
