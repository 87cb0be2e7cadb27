/*
 * Builds workout steps for tests, from one timed step or one repeated group up to a whole
 * heart-rate session put together from both. The steps are shared pointers to const objects, so a
 * list can be reused by several templates, but changing a step means building a new one.
 */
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
    // Designated initialisers have to follow the order in which WorkoutStep declares its members.
    // Members not named here keep their defaults.
    return std::make_shared<const WorkoutStep>(WorkoutStep{.intensityClass = intensityClass,
                                                           .name = std::move(name),
                                                           .length = {LengthUnit::second, seconds},
                                                           .intensityTarget = target});
}

/// `steps` repeated `count` times, under `name`.
inline WorkoutStepPtr repeatedSteps(QString name, double count, std::vector<WorkoutStepPtr> steps)
{
    // The length is a fixed single repetition; how often the group runs is held by the repeat
    // condition alone.
    return std::make_shared<const WorkoutStep>(
        WorkoutStep{.name = std::move(name),
                    .length = {LengthUnit::repetition, 1},
                    .type = StepType::repetition,
                    .steps = std::move(steps),
                    .repeatCondition = RepeatCondition::stepCount(count)});
}

/// A heart-rate interval session: a warm-up at 70 % of threshold, `repeats` × (hard at 165-175 bpm,
/// a recovery in zone 1), a steady block at 150 bpm when it has a length, a cool-down in zone 0.
struct HeartRateIntervals
{
    // The defaults add up to 900 + 5 × (180 + 120) + 600 = 3000 seconds, or 50 minutes.
    double warmUpSeconds = 900;
    int repeats = 5;
    double hardSeconds = 180;
    double recoverySeconds = 120;
    QString recoveryName = QStringLiteral("Float");
    double steadySeconds = 0;
    double coolDownSeconds = 600;
};

inline std::vector<WorkoutStepPtr> heartRateIntervals(const HeartRateIntervals &plan = {})
{
    // The group's name follows from the plan: 5 repeats of 180 seconds give "5 x 3 min", and 90
    // seconds would give "1.5 min". The hard step is given as a range, with its single value left
    // at 0.
    std::vector<WorkoutStepPtr> steps{
        timedStep(QStringLiteral("Warm up"),
                  plan.warmUpSeconds,
                  IntensityTarget{IntensityUnit::percentOfThresholdHr, 70},
                  IntensityClass::warmUp),
        repeatedSteps(QStringLiteral("%1 x %2 min").arg(plan.repeats).arg(plan.hardSeconds / 60),
                      plan.repeats,
                      {timedStep(QStringLiteral("Hard"),
                                 plan.hardSeconds,
                                 IntensityTarget{IntensityUnit::heartRate, 0, 165, 175}),
                       timedStep(plan.recoveryName,
                                 plan.recoverySeconds,
                                 IntensityTarget{IntensityUnit::heartRateZone, 1},
                                 IntensityClass::rest)})};
    // With the default of 0 the block is left out entirely, so the list has three entries instead
    // of four.
    if (plan.steadySeconds > 0)
        steps.push_back(timedStep(QStringLiteral("Steady"),
                                  plan.steadySeconds,
                                  IntensityTarget{IntensityUnit::heartRate, 150}));
    // Added after the optional block, so the cool-down is last in either case.
    steps.push_back(timedStep(QStringLiteral("Cool down"),
                              plan.coolDownSeconds,
                              IntensityTarget{IntensityUnit::heartRateZone, 0},
                              IntensityClass::coolDown));
    return steps;
}

} // namespace tavrolo::planning::testing
