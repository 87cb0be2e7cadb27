#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <QString>

namespace tavrolo::agent {

// Two defects generated widget definitions often have, mended after they are read.

/// A chart whose metrics query has a time range of its own takes that range as the widget's,
/// with a warning that starts with source; every other widget is returned unchanged.
[[nodiscard]] widget_spec::TavroloWidgetSpecV2
normalizeGeneratedWidgetTimeRanges(const widget_spec::TavroloWidgetSpecV2 &widget,
                                   const QString &source);

/// A table over the "sleep" or "training" dataset with its date column
/// ("sleep.calendar_date", "training.start_time") put first when it lacks it; any other
/// widget unchanged.
[[nodiscard]] widget_spec::TavroloWidgetSpecV2
ensureMandatoryDateColumn(const widget_spec::TavroloWidgetSpecV2 &spec);

} // namespace tavrolo::agent
