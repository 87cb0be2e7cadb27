/*
 * Looks sports up in the shared table workoutTypeNames, in both directions, and sorts length units
 * into time or distance.
 */
#include "features/planning/workout_type.h"

#include "features/planning/planning_enums.h"

namespace tavrolo::planning {

QString workoutTypeName(WorkoutType type)
{
    return workoutTypeNames.nameOf(type);
}

WorkoutType workoutTypeFromName(const QString &name)
{
    for (const auto &entry : workoutTypeNames.values) {
        if (common::detail::equalsLatin1(name, entry.name))
            return entry.value;
    }
    // A name that matches no entry becomes other, not an error.
    return WorkoutType::other;
}

DurationType durationTypeOf(LengthUnit unit)
{
    return unit == LengthUnit::second ? DurationType::time : DurationType::distance;
}

} // namespace tavrolo::planning
