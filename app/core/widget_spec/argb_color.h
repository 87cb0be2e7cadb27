#pragma once

#include <cstdint>

namespace tavrolo::widget_spec {

/// A colour as its JSON form holds it: an unsigned 32-bit 0xAARRGGBB integer (sRGB).
struct ArgbColor
{
    std::uint32_t argb = 0xFF000000U;

    [[nodiscard]] constexpr int alpha() const { return static_cast<int>(argb >> 24 & 0xFFU); }

    [[nodiscard]] constexpr int red() const { return static_cast<int>(argb >> 16 & 0xFFU); }

    [[nodiscard]] constexpr int green() const { return static_cast<int>(argb >> 8 & 0xFFU); }

    [[nodiscard]] constexpr int blue() const { return static_cast<int>(argb & 0xFFU); }

    /// Opacity in the range 0 to 1.
    [[nodiscard]] constexpr double opacity() const { return alpha() / 255.0; }

    bool operator==(const ArgbColor &) const = default;
};

} // namespace tavrolo::widget_spec
