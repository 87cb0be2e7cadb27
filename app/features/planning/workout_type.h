#pragma once

#include <QString>

#include <array>

// The sport of a workout; the other planning enumerations are in planning_enums.h.
namespace tavrolo::planning {

/// The sport of a workout template.
enum class WorkoutType { swim, bike, run, xTrain, mtb, strength, xcSki, rowing, walk, other };

inline constexpr std::array<WorkoutType, 10> allWorkoutTypes{WorkoutType::swim,
                                                             WorkoutType::bike,
                                                             WorkoutType::run,
                                                             WorkoutType::xTrain,
                                                             WorkoutType::mtb,
                                                             WorkoutType::strength,
                                                             WorkoutType::xcSki,
                                                             WorkoutType::rowing,
                                                             WorkoutType::walk,
                                                             WorkoutType::other};

/// The case's name: "swim", "xTrain", "xcSki".
[[nodiscard]] QString workoutTypeName(WorkoutType type);

} // namespace tavrolo::planning
