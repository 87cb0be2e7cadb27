#pragma once

#include "features/planning/workout_step.h"

namespace tavrolo::planning::garmin_internal {

/// The zone number of a stored zone value: truncated, plus 1, clamped to 1..5 (the stored zone
/// 0 is zone 1).
[[nodiscard]] int zoneNumber(double storedZone);

/// "WARMUP", "ACTIVE", "REST" or "COOLDOWN".
[[nodiscard]] const char *garminIntensity(IntensityClass intensityClass);

/// The FIT intensity number: active 0, rest 1, warm-up 2, cool-down 3.
[[nodiscard]] int fitIntensity(IntensityClass intensityClass);

/// The condition of a repetition step: its own, or as many steps as it repeats.
[[nodiscard]] RepeatCondition repeatConditionOf(const WorkoutStep &step);

/// A repetition that carries a list of nested steps (a repetition without one is a plain step).
[[nodiscard]] bool isRepeatBlock(const WorkoutStep &step);

} // namespace tavrolo::planning::garmin_internal
