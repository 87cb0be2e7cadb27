#pragma once

#include "core/widget_spec/brightness.h"
#include "core/widget_spec/tavrolo_variable.h"

namespace tavrolo::hr_zone_accumulation {

/// The theme's brightness: zones above the fifth are drawn in its contrast colour.
using widget_spec::Brightness;

/// The colour of heart-rate zone `zone` (1-based), shared with the session charts.
[[nodiscard]] widget_spec::ArgbColor hrZoneColor(int zone, Brightness brightness);

/// The composite "training.tavrolo_hr_zone_accumulation" series: one cumulative stacked-area
/// child per zone, "training.hr_zone_1" to "training.hr_zone_<zoneCount>".
[[nodiscard]] widget_spec::TavroloVariable createHrZoneAccumulationVariable(Brightness brightness,
                                                                            int zoneCount);

} // namespace tavrolo::hr_zone_accumulation
