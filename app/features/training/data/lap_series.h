#pragma once

#include "features/training/model/lap.h"

#include <array>

namespace tavrolo::training {

/// Series of a lap that no sample channel holds (derived again on reading) but whose keys are
/// sample times all the same. The channels' series are listed in common/sample_channels.h.
inline constexpr std::array<RealSeries LapOptions::*, 1> unstoredRealLapSeries{
    &LapOptions::paceSamples};
inline constexpr std::array<IntSeries LapOptions::*, 1> unstoredIntLapSeries{
    &LapOptions::timeSamples};

} // namespace tavrolo::training
