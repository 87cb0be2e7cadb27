#pragma once

#include <cmath>
#include <initializer_list>

namespace tavrolo::chart_core::internal {

/// The smallest of the multipliers (ascending, then 10) times the decimal magnitude of x that
/// is at least x; 1 for x of 0 or less.
inline double niceMultiple(double x, std::initializer_list<double> multipliers)
{
    if (!(x > 0))
        return 1.0;
    const double magnitude = std::pow(10.0, std::floor(std::log(x) / 2.302585092994046));
    const double fraction = x / magnitude;
    for (const double multiplier : multipliers) {
        if (fraction <= multiplier)
            return magnitude * multiplier;
    }
    return magnitude * 10.0;
}

} // namespace tavrolo::chart_core::internal
