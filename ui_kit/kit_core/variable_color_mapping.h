#pragma once

#include "core/widget_spec/argb_color.h"

#include <QStringView>

namespace tavrolo::kit_core {

/// The colour of a training sample variable ("hr", "speed", "pace", "power", "cadence",
/// "distance", "altitude"; exact names), the same on light and dark; zinc for any other name.
[[nodiscard]] widget_spec::ArgbColor getTrainingVariableColor(QStringView name);

} // namespace tavrolo::kit_core
