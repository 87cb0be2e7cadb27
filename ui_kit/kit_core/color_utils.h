#pragma once

#include "core/widget_spec/argb_color.h"
#include "core/widget_spec/color_parsing.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace tavrolo::kit_core {

using widget_spec::ArgbColor;

/// The one parser of stored colour text, shared with the models below the kit.
using widget_spec::parseColor;

/// "#" and the red, green and blue bytes as six lower-case hex digits; the alpha is dropped.
[[nodiscard]] QString colorToHex(ArgbColor color);

/// An opaque mid-tone colour that stays the same for the same text in every run: the
/// colour of seededColorFromHash for a stable hash of the text.
[[nodiscard]] ArgbColor generateSeededColor(QStringView text);

/// The opaque colour of a hash: from its magnitude h, hue h mod 360, saturation 0.70 plus
/// (h mod 20) hundredths and lightness 0.50 plus (h mod 15) hundredths. Every hash has one,
/// the most negative included.
[[nodiscard]] ArgbColor seededColorFromHash(std::int64_t hash);

} // namespace tavrolo::kit_core
