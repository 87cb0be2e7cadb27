#pragma once

#include <QString>

namespace tavrolo::samplestore {

/// The requestable columns of the training samples reader, in selection order.
enum class SampleColumn {
    Hr,
    Altitude,
    Position,
    Distance,
    Speed,
    Steps,
    ActiveEnergy,
    Cadence,
    Power,
    EffortScore,
    EstimatedEffortScore,
    PhysicalEffort,
    RunningStrideLength,
    RunningGroundContactTime,
    RunningVerticalOscillation,
    StanceTimeBalance,
    LeftRightBalance,
    LeftTorqueEffectiveness,
    RightTorqueEffectiveness,
    LeftPedalSmoothness,
    RightPedalSmoothness,
};

inline constexpr int sampleColumnCount = 21;

/// "SampleColumn.hr", "SampleColumn.activeEnergy", ...
[[nodiscard]] QString toString(SampleColumn column);

} // namespace tavrolo::samplestore
