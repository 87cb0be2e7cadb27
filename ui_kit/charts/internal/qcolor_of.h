#pragma once

#include "core/widget_spec/argb_color.h"

#include <QColor>

namespace tavrolo::charts::internal {

/// The configuration's 0xAARRGGBB colour as the painter's colour.
[[nodiscard]] inline QColor qColorOf(widget_spec::ArgbColor color)
{
    return QColor::fromRgba(color.argb);
}

} // namespace tavrolo::charts::internal
