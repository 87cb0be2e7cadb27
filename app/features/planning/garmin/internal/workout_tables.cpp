/*
 * Holds the small conversions from a planning step to Garmin and FIT values, as pure functions
 * without shared state.
 */
#include "features/planning/garmin/internal/workout_tables.h"

#include "features/planning/workout_step.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::planning::garmin_internal {

int zoneNumber(double storedZone)
{
    // NaN passes through clamp unchanged, and casting it to int would be undefined, so it is
    // handled first. Otherwise 2.7 is cut to 2 and gives 3, -3 gives 1 and 7 gives 5.
    if (std::isnan(storedZone))
        return 1;
    const double zone = std::trunc(std::clamp(storedZone, -10.0, 10.0)) + 1;
    return static_cast<int>(std::clamp(zone, 1.0, 5.0));
}

const char *garminIntensity(IntensityClass intensityClass)
{
    switch (intensityClass) {
    case IntensityClass::warmUp:
        return "WARMUP";
    case IntensityClass::active:
        return "ACTIVE";
    case IntensityClass::rest:
        return "REST";
    case IntensityClass::coolDown:
        return "COOLDOWN";
    }
    return "ACTIVE";
}

int fitIntensity(IntensityClass intensityClass)
{
    switch (intensityClass) {
    case IntensityClass::warmUp:
        return 2;
    case IntensityClass::active:
        return 0;
    case IntensityClass::rest:
        return 1;
    case IntensityClass::coolDown:
        return 3;
    }
    return 2;
}

// Without a condition of its own, a step with three nested steps gets a step count of 3, and one
// without a list gets 0.
RepeatCondition repeatConditionOf(const WorkoutStep &step)
{
    if (step.repeatCondition)
        return *step.repeatCondition;
    return RepeatCondition::stepCount(static_cast<double>(step.steps ? step.steps->size() : 0));
}

// An empty list still counts as a block; only an absent one does not.
bool isRepeatBlock(const WorkoutStep &step)
{
    return step.type == StepType::repetition && step.steps.has_value();
}

} // namespace tavrolo::planning::garmin_internal
