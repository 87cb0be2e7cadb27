#pragma once

#include "core/widget_spec/tavrolo_filter.h"

#include <QString>

namespace tavrolo::filter_editor {

/// A filter chip's text: "metric op", then " value" or " (a OR b)" for two or more values.
[[nodiscard]] QString filterChipText(const widget_spec::TavroloFilter &filter);

} // namespace tavrolo::filter_editor
