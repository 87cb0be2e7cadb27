#pragma once

#include "core/widget_spec/argb_color.h"
#include "core/widget_spec/model_read_error.h"

#include <optional>

namespace tavrolo::widget_spec {

/// The colour chart series take when theirs cannot be read: blue, 0xFF2196F3.
inline constexpr ArgbColor defaultSeriesColor{0xFF2196F3U};

/// A colour from any JSON value: a whole number within 0 to 0xFFFFFFFF (integer or real); a
/// colour name ("blue", any case, white space around it); "#", "0x" or bare hex of 3, 4, 6 or 8
/// digits (3 and 4 digits doubled, 6 digits opaque); or an integer text (decimal, or hex after
/// "0x") within 0 to 0xFFFFFFFF. None for anything else. Unlike the kit's colour text reader,
/// short hex forms and colour names are accepted, because series colours come from generated
/// documents.
[[nodiscard]] std::optional<ArgbColor> tryParseTavroloColor(const Json &value);

} // namespace tavrolo::widget_spec
