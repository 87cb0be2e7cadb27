#include "features/planning/workout_type.h"

namespace tavrolo::planning {

QString workoutTypeName(WorkoutType type)
{
    static constexpr std::array<const char *, allWorkoutTypes.size()> names{
        "swim", "bike", "run", "xTrain", "mtb", "strength", "xcSki", "rowing", "walk", "other"};
    return QString::fromLatin1(names[static_cast<std::size_t>(type)]);
}

} // namespace tavrolo::planning
