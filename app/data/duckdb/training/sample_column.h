#pragma once

#include <QString>

namespace tavrolo::samplestore {

/// The requestable columns of the training samples reader, in selection order.
enum class SampleColumn {
    hr,
    altitude,
    position,
    distance,
    speed,
    steps,
    activeEnergy,
    cadence,
    power,
    effortScore,
    estimatedEffortScore,
    physicalEffort,
    runningStrideLength,
    runningGroundContactTime,
    runningVerticalOscillation,
    stanceTimeBalance,
    leftRightBalance,
    leftTorqueEffectiveness,
    rightTorqueEffectiveness,
    leftPedalSmoothness,
    rightPedalSmoothness,
};

inline constexpr int sampleColumnCount = 21;

/// "SampleColumn.hr", "SampleColumn.activeEnergy", ...
[[nodiscard]] QString toString(SampleColumn column);

} // namespace tavrolo::samplestore
