#pragma once

#include "tavrolo_ui_library/widget_spec/tavrolo_widget_spec_v2.h"

#include <QString>

namespace tavrolo::home {

/// A chart whose metrics query has a time range of its own takes that range as the widget's,
/// with a warning that starts with label; every other widget is returned unchanged.
[[nodiscard]] widget_spec::TavroloWidgetSpecV2
normalizeGeneratedWidgetTimeRanges(const widget_spec::TavroloWidgetSpecV2 &widget,
                                   const QString &label);

} // namespace tavrolo::home
