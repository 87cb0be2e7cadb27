#pragma once

#include "features/planning/garmin/garmin_workout.h"
#include "features/planning/training_session_template.h"

namespace tavrolo::planning {

/// Turns a workout template into the Garmin workout the backend sends on: one segment whose
/// steps are numbered depth-first from 1.
class GarminWorkoutModelMapper final
{
public:
    GarminWorkoutModelMapper() = delete;

    [[nodiscard]] static GarminWorkout
    convertTemplateToGarminWorkout(const TrainingSessionTemplate &workoutTemplate);

    /// The Garmin sport code of a workout type ("RUNNING", "LAP_SWIMMING").
    [[nodiscard]] static QString garminSport(WorkoutType type);

private:
    static std::vector<GarminWorkoutStep>
    _createGarminWorkoutSteps(const std::vector<WorkoutStepPtr> &structure);
    static std::int64_t _getNextStepOrder(const GarminWorkoutStep &step, std::int64_t order);
    static GarminWorkoutStep _convertWorkoutStepToGarmin(const WorkoutStep &step,
                                                         std::int64_t order);
    static GarminWorkoutStep _createRegularStep(const WorkoutStep &step, std::int64_t order);
    static GarminWorkoutStep _createRepetitionStep(const WorkoutStep &step, std::int64_t order);
    static void _mapIntensityTarget(const IntensityTarget &target, GarminWorkoutStep &into);
    static void _mapCadenceTarget(const CadenceTarget &target);
};

} // namespace tavrolo::planning
