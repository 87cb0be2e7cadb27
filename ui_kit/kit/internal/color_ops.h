#pragma once

#include "ui_kit/kit/painting.h"

#include <QColor>

namespace tavrolo::kit::internal {

/// A colour given as 0xAARRGGBB.
[[nodiscard]] inline QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

/// The kit's own files name the public opacity step as theirs.
using kit::withOpacity;

} // namespace tavrolo::kit::internal
