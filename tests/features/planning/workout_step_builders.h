#pragma once

#include "features/planning/workout_step.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Workout steps for tests that give a template its structure.
namespace tavrolo::planning::testing {

/// A step of `seconds` at `target`.
inline WorkoutStepPtr timedStep(QString name,
                                double seconds,
                                std::optional<IntensityTarget> target,
                                IntensityClass intensityClass = IntensityClass::active)
{
    return std::make_shared<const WorkoutStep>(WorkoutStep{.intensityClass = intensityClass,
                                                           .name = std::move(name),
                                                           .length = {LengthUnit::second, seconds},
                                                           .intensityTarget = target});
}

/// 15 min warm-up, 5 × (3 min hard at 165-175 bpm, 2 min float), 10 min cool-down.
inline std::vector<WorkoutStepPtr> heartRateIntervals()
{
    const auto intervals = std::make_shared<const WorkoutStep>(WorkoutStep{
        .name = QStringLiteral("5 x 3 min"),
        .length = {LengthUnit::repetition, 1},
        .type = StepType::repetition,
        .steps = std::vector{timedStep(QStringLiteral("Hard"),
                                       180,
                                       IntensityTarget{IntensityUnit::heartRate, 0, 165, 175}),
                             timedStep(QStringLiteral("Float"),
                                       120,
                                       IntensityTarget{IntensityUnit::heartRateZone, 1},
                                       IntensityClass::rest)},
        .repeatCondition = RepeatCondition::stepCount(5)});
    return {timedStep(QStringLiteral("Warm up"),
                      900,
                      IntensityTarget{IntensityUnit::percentOfThresholdHr, 70},
                      IntensityClass::warmUp),
            intervals,
            timedStep(QStringLiteral("Cool down"),
                      600,
                      IntensityTarget{IntensityUnit::heartRateZone, 0},
                      IntensityClass::coolDown)};
}

} // namespace tavrolo::planning::testing
