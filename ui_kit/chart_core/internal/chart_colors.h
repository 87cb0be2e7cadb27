/*
 * Computes packed ARGB colours, with alpha in the top byte, by replacing the alpha or mixing two
 * colours channel by channel.
 */
#pragma once

#include "core/widget_spec/argb_color.h"

#include <cmath>
#include <cstdint>

namespace tavrolo::chart_core::internal {

// The colour's former alpha is dropped, not multiplied. Opacity belongs in 0 to 1: 0.5 gives
// 127.5, rounded to 128 (0x80).
[[nodiscard]] inline widget_spec::ArgbColor colorWithOpacity(widget_spec::ArgbColor color,
                                                             double opacity)
{
    const auto alpha = static_cast<std::uint32_t>(std::lround(opacity * 255));
    return widget_spec::ArgbColor{(alpha << 24) | (color.argb & 0x00FFFFFFU)};
}

/// Each channel, alpha included, the given fraction of the way from a to b.
[[nodiscard]] inline widget_spec::ArgbColor
blendColors(widget_spec::ArgbColor a, widget_spec::ArgbColor b, double fraction)
{
    std::uint32_t argb = 0;
    for (const int shift : {24, 16, 8, 0}) {
        // Doubles keep a falling channel's difference negative, where unsigned subtraction would
        // wrap.
        const auto from = static_cast<double>(a.argb >> shift & 0xFFU);
        const auto to = static_cast<double>(b.argb >> shift & 0xFFU);
        argb |= static_cast<std::uint32_t>(std::lround(from + (to - from) * fraction)) << shift;
    }
    return widget_spec::ArgbColor{argb};
}

} // namespace tavrolo::chart_core::internal
