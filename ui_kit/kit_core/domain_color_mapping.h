#pragma once

#include "core/widget_spec/argb_color.h"
#include "core/widget_spec/brightness.h"

#include <QStringView>

namespace tavrolo::kit_core {

/// The fixed colour of a metric's domain ("garmin.training.distance" is coloured as
/// "training"): the first of sleep, training, activity, stress, sensing and continuous_hr
/// that the domain text contains, else white on dark and black on light.
[[nodiscard]] widget_spec::ArgbColor getColorForVariable(QStringView metric,
                                                         widget_spec::Brightness brightness);

} // namespace tavrolo::kit_core
