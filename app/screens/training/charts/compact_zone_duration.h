#pragma once

#include "common/date_time.h"

#include <QString>

namespace tavrolo::training_charts {

/// A time in zone in few characters: "1:05:07", "5:07", "45s". Whole seconds (truncated); a
/// negative duration reads "0s".
[[nodiscard]] QString compactZoneDuration(common::Microseconds duration);

} // namespace tavrolo::training_charts
