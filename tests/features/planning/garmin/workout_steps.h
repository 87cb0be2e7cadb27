/*
 * Builds immutable, shared workout steps, so that a test can write a nested workout as a single
 * expression. Plain steps and repetitions come back as the same pointer type, so either kind can
 * go into the list of another repetition.
 */
#pragma once

#include "features/planning/workout_step.h"

#include <memory>
#include <optional>
#include <vector>

// Short builders of template step trees for the export tests.
namespace tavrolo::planning::testing {

inline Length seconds(double value)
{
    return {LengthUnit::second, value};
}

// Only these four values are set; the type, the step list and the other fields keep the defaults
// of WorkoutStep.
inline WorkoutStepPtr step(QString name,
                           Length length,
                           IntensityClass intensity = IntensityClass::active,
                           std::optional<IntensityTarget> target = std::nullopt)
{
    return std::make_shared<const WorkoutStep>(WorkoutStep{.intensityClass = intensity,
                                                           .name = std::move(name),
                                                           .length = length,
                                                           .intensityTarget = target});
}

/// A repetition of 45 s of its own, which counts only when it has no list (`steps` none).
inline WorkoutStepPtr repeatOf(QString name,
                               std::optional<std::vector<WorkoutStepPtr>> steps,
                               std::optional<RepeatCondition> condition = std::nullopt)
{
    // `steps` is passed on as given, so no list and an empty list stay two different inputs.
    return std::make_shared<const WorkoutStep>(WorkoutStep{.name = std::move(name),
                                                           .length = seconds(45),
                                                           .type = StepType::repetition,
                                                           .steps = std::move(steps),
                                                           .repeatCondition = condition});
}

// The vector becomes an optional that always holds a value, so an empty vector gives a repetition
// with an empty list, not one without a list.
inline WorkoutStepPtr repeat(QString name,
                             std::vector<WorkoutStepPtr> steps,
                             std::optional<RepeatCondition> condition = std::nullopt)
{
    return repeatOf(std::move(name), std::move(steps), condition);
}

} // namespace tavrolo::planning::testing
