#pragma once

// The track session the planning benchmarks store and export: sets of a 400 m effort at a pace
// range and a 90 s jog, each set repeated twice.
#include "features/planning/workout_step.h"

#include <QString>

#include <memory>
#include <vector>

namespace tavrolo::planning {

/// `sets` repetition steps of work and rest: three steps a set. `setLength` is the length
/// each repetition step carries.
inline std::vector<WorkoutStepPtr> trackSets(int sets, Length setLength = {})
{
    std::vector<WorkoutStepPtr> steps;
    for (int i = 0; i < sets; ++i) {
        auto work = std::make_shared<WorkoutStep>();
        work->name = QStringLiteral("Work");
        work->length = {LengthUnit::meter, 400};
        work->intensityTarget = IntensityTarget{IntensityUnit::pace, 240, 235, 245};
        auto rest = std::make_shared<WorkoutStep>();
        rest->intensityClass = IntensityClass::rest;
        rest->name = QStringLiteral("Jog");
        rest->length = {LengthUnit::second, 90};
        auto repeat = std::make_shared<WorkoutStep>();
        repeat->name = QStringLiteral("Set");
        repeat->type = StepType::repetition;
        repeat->length = setLength;
        repeat->steps = std::vector<WorkoutStepPtr>{work, rest};
        repeat->repeatCondition = RepeatCondition::stepCount(2);
        steps.push_back(repeat);
    }
    return steps;
}

} // namespace tavrolo::planning
