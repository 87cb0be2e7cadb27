#pragma once

#include "core/widget_spec/argb_color.h"

#include <QStringView>

#include <optional>

namespace tavrolo::widget_spec {

/// A colour from stored colour text (tag colours), trimmed: "#" or "0x" (any case) followed by
/// six hex digits (opaque) or eight (alpha first); bare text of six or eight characters read
/// the same way as hex; any other bare text a decimal integer whose low 32 bits are the ARGB
/// value. None for everything else, short hex forms and colour names included.
[[nodiscard]] std::optional<ArgbColor> parseColor(QStringView text);

} // namespace tavrolo::widget_spec
