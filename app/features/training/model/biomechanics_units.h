#pragma once

#include "features/training/model/time_series.h"

#include <cstdint>

// The pedalling channels in the units the lap model holds: percent. The FIT field of the
// left/right balance carries a side flag in its high bit, and older builds kept torque
// effectiveness and pedal smoothness as fractions; these read both as percent.
namespace tavrolo::training {

/// The percent of a raw left/right balance byte: the high bit (the share is the right pedal's)
/// is dropped.
[[nodiscard]] double balancePercentOfField(std::int64_t raw);

/// A stored balance value in percent: one kept with the side flag (128 and above) loses it.
[[nodiscard]] double balancePercent(double stored);

/// The balance series with every value in percent.
[[nodiscard]] RealSeries balanceSeriesInPercent(const RealSeries &series);

/// A torque effectiveness or pedal smoothness series in percent. A series whose values all lie
/// within 0..1 was kept as fractions and is scaled up; no recorded pedal stroke reaches only
/// 1 % on every sample.
[[nodiscard]] RealSeries pedallingSeriesInPercent(const RealSeries &series);

} // namespace tavrolo::training
