#pragma once

#include "tavrolo_ui_library/widget_spec/argb_color.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace tavrolo::kit_core {

using widget_spec::ArgbColor;

/// A colour from stored colour text (tag colours), trimmed: "#" or "0x" (any case) followed by
/// six hex digits (opaque) or eight (alpha first); bare text of six or eight characters read
/// the same way as hex; any other bare text a decimal integer whose low 32 bits are the ARGB
/// value. None for everything else, short hex forms and colour names included.
[[nodiscard]] std::optional<ArgbColor> parseColor(QStringView text);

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
