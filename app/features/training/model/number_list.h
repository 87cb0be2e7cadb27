#pragma once

#include "common/number_list.h"

#include <span>

namespace tavrolo::training {

// The list statistics live with the shared utilities, where the chart core reaches them too.
using common::getAverageForNumberList;
using common::getMaxForNumberList;
using common::getMinForNumberList;
using common::getMinNonZeroForNumberList;
using common::Number;

/// Seconds per kilometre from metres per second: 1000 / speed above 0, else 0.
[[nodiscard]] double calculatePaceFromSpeed(double speed);

/// The best of the paces, the fewest seconds per unit (the pace of the top speed): the smallest
/// finite value above 0, else 0. A pace "maximum" (`paceMax`, "pace_max") is this best pace
/// wherever it is written or read.
[[nodiscard]] double bestPaceOf(std::span<const double> paces);
/// The best pace of a session, sub-session or lap: the pace of its top speed, the figure beside
/// it on every screen; without a top speed the best of the paces.
[[nodiscard]] double bestPace(double topSpeed, std::span<const double> paces);

} // namespace tavrolo::training
