#pragma once

#include <QColor>

namespace tavrolo::calendars::internal {

/// The colour with its alpha set to the given opacity (0..1).
[[nodiscard]] inline QColor faded(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

} // namespace tavrolo::calendars::internal
