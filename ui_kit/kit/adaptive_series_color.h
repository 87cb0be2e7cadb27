#pragma once

#include "ui_kit/kit/brightness.h"

#include <QColor>

namespace tavrolo::kit {

/// The colour with its lightness held within the band of the brightness (dark 0.45..0.75,
/// light 0.25..0.60). A colour already inside the band comes back untouched; otherwise hue,
/// saturation and alpha are kept.
[[nodiscard]] QColor adaptSeriesColorToBrightness(const QColor &color, Brightness brightness);

} // namespace tavrolo::kit
