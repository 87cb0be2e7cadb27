#pragma once

#include "tavrolo_ui_library/widget_spec/tavrolo_widget_spec_v2.h"

namespace tavrolo::home_widget_add {

/// A table over the "sleep" or "training" dataset with its date column
/// ("sleep.calendar_date", "training.start_time") put first when it lacks it; any other
/// widget unchanged.
[[nodiscard]] widget_spec::TavroloWidgetSpecV2
ensureMandatoryDateColumn(const widget_spec::TavroloWidgetSpecV2 &spec);

} // namespace tavrolo::home_widget_add
