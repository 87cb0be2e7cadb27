#pragma once

#include "features/training/power_curve/power_curve_point.h"

#include <optional>
#include <span>

namespace tavrolo::training {

/// Least-squares fit of watts against 1 / duration over the points of 180 to 1200 s.
class PowerCurveCpModelFitter final
{
public:
    /// None with fewer than 3 such points or when intercept or slope is not positive.
    [[nodiscard]] static std::optional<PowerCurveCpModel>
    fit(std::span<const PowerCurvePoint> points);
};

} // namespace tavrolo::training
