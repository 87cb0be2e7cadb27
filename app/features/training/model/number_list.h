#pragma once

#include "common/number_list.h"

namespace tavrolo::training {

// The list statistics live with the shared utilities, where the chart core reaches them too.
using common::getAverageForNumberList;
using common::getMaxForNumberList;
using common::getMinForNumberList;
using common::getMinNonZeroForNumberList;
using common::Number;

/// Seconds per kilometre from metres per second: 1000 / speed above 0, else 0.
[[nodiscard]] double calculatePaceFromSpeed(double speed);

} // namespace tavrolo::training
