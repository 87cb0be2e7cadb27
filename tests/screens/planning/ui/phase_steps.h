/*
 * Wraps step values in shared pointers to const, with `timed` for a plain step in seconds and
 * `repetition` for a block that holds other steps.
 */
#pragma once

#include "features/planning/workout_step.h"

#include <memory>
#include <optional>
#include <vector>

// Small phases for the phase editor's tests.
namespace tavrolo::planning::testing {

inline WorkoutStepPtr step(WorkoutStep value)
{
    return std::make_shared<const WorkoutStep>(std::move(value));
}

inline WorkoutStepPtr timed(double seconds, QString name = QStringLiteral("Run"))
{
    return step({.name = std::move(name), .length = {LengthUnit::second, seconds}});
}

// The block's own length is 0 seconds. Leaving the condition out means stepCount(4); passing
// std::nullopt builds a block without a condition.
inline WorkoutStepPtr
repetition(std::vector<WorkoutStepPtr> steps,
           std::optional<RepeatCondition> condition = RepeatCondition::stepCount(4))
{
    return step({.name = QStringLiteral("Intervals"),
                 .length = {LengthUnit::second, 0},
                 .type = StepType::repetition,
                 .steps = std::move(steps),
                 .repeatCondition = condition});
}

} // namespace tavrolo::planning::testing
