#pragma once

#include "features/training/power_curve/power_curve_point.h"

#include <optional>
#include <span>

namespace tavrolo::training {

/// Estimated FTP: 95 % of the 20-minute power, or of the model's 20-minute power without one.
class PowerCurveEftpEstimator final
{
public:
    [[nodiscard]] static std::optional<double>
    estimate(const std::optional<PowerCurveCpModel> &model,
             std::span<const PowerCurvePoint> points);
};

} // namespace tavrolo::training
