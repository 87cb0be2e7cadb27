#pragma once

#include "data/duckdb/training/training_samples.h"
#include "features/training/model/lap.h"

#include <array>
#include <utility>

namespace tavrolo::training {

/// The real-valued sample series of a lap and the stored sample column each one fills.
inline constexpr std::array<std::pair<samplestore::TrainingColumn, RealSeries LapOptions::*>, 18>
    storedRealLapSeries{{
        {samplestore::TrainingColumn::Altitude, &LapOptions::altitudeSamples},
        {samplestore::TrainingColumn::Distance, &LapOptions::distanceSamples},
        {samplestore::TrainingColumn::Speed, &LapOptions::speedSamples},
        {samplestore::TrainingColumn::ActiveEnergy, &LapOptions::activeEnergySamples},
        {samplestore::TrainingColumn::Cadence, &LapOptions::cadenceSamples},
        {samplestore::TrainingColumn::Power, &LapOptions::powerSamples},
        {samplestore::TrainingColumn::EffortScore, &LapOptions::effortScoreSamples},
        {samplestore::TrainingColumn::EstimatedEffortScore,
         &LapOptions::estimatedEffortScoreSamples},
        {samplestore::TrainingColumn::PhysicalEffort, &LapOptions::physicalEffortSamples},
        {samplestore::TrainingColumn::RunningStrideLength, &LapOptions::runningStrideLengthSamples},
        {samplestore::TrainingColumn::RunningGroundContactTime,
         &LapOptions::runningGroundContactTimeSamples},
        {samplestore::TrainingColumn::RunningVerticalOscillation,
         &LapOptions::runningVerticalOscillationSamples},
        {samplestore::TrainingColumn::StanceTimeBalance, &LapOptions::stanceTimeBalanceSamples},
        {samplestore::TrainingColumn::LeftRightBalance, &LapOptions::leftRightBalanceSamples},
        {samplestore::TrainingColumn::LeftTorqueEffectiveness,
         &LapOptions::leftTorqueEffectivenessSamples},
        {samplestore::TrainingColumn::RightTorqueEffectiveness,
         &LapOptions::rightTorqueEffectivenessSamples},
        {samplestore::TrainingColumn::LeftPedalSmoothness, &LapOptions::leftPedalSmoothnessSamples},
        {samplestore::TrainingColumn::RightPedalSmoothness,
         &LapOptions::rightPedalSmoothnessSamples},
    }};

/// Series of a lap that no sample column stores (derived again on reading) but whose keys are
/// sample times all the same.
inline constexpr std::array<RealSeries LapOptions::*, 1> unstoredRealLapSeries{
    &LapOptions::paceSamples};
inline constexpr std::array<IntSeries LapOptions::*, 1> unstoredIntLapSeries{
    &LapOptions::timeSamples};

inline constexpr std::array<std::pair<samplestore::TrainingColumn, IntSeries LapOptions::*>, 2>
    storedIntLapSeries{{
        {samplestore::TrainingColumn::Hr, &LapOptions::hrSamples},
        {samplestore::TrainingColumn::Steps, &LapOptions::stepSamples},
    }};

} // namespace tavrolo::training
