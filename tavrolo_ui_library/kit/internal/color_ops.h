#pragma once

#include <QColor>

#include <algorithm>

namespace tavrolo::kit::internal {

/// A colour given as 0xAARRGGBB.
[[nodiscard]] inline QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

/// The colour with its alpha replaced by the given opacity (0..1).
[[nodiscard]] inline QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

} // namespace tavrolo::kit::internal
