#pragma once

#include "core/widget_spec/argb_color.h"
#include "features/planning/planning_enums.h"

namespace tavrolo::planning {

/// The colour of an intensity class (green, blue, grey, purple: the palette's 500 shades) with
/// the given opacity, clamped to 0..1, as its alpha.
[[nodiscard]] widget_spec::ArgbColor getPhaseIntensityClassColor(IntensityClass intensityClass,
                                                                 double opacity = 0.2);

} // namespace tavrolo::planning
