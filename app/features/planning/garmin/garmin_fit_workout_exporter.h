#pragma once

#include "common/result.h"
#include "features/planning/planned_training_session.h"
#include "features/planning/training_session_template.h"
#include "fit/fit_error.h"
#include "fit/utils/byte_reader.h"

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace tavrolo::planning {

/// Writes planned sessions as FIT workout files that devices load: a workout with one step
/// message per template step (repeated steps before their repeat message, as devices read
/// them), and a schedule entry on the session's local date and time.
class GarminFitWorkoutExporter final
{
public:
    GarminFitWorkoutExporter() = delete;

    /// One file per session into `folder` (made with its parents when missing), each with the
    /// first template of the session's template id: the basic file when that template's steps
    /// write no message. Gives the written files' paths by session
    /// id; a session whose file fails is logged and left out. Fails only when the folder cannot
    /// be made.
    [[nodiscard]] static common::Result<std::map<QString, QString>, QString>
    exportPlannedSessions(const QString &folder,
                          const std::vector<PlannedTrainingSession> &sessions,
                          const std::vector<TrainingSessionTemplate> &templates);

    /// The file of a template with steps; `nowMillis` (Unix milliseconds) stamps both the file
    /// id and the schedule, which names the file by it.
    [[nodiscard]] static fit::FitResult<fit::Bytes>
    _createWorkoutFitFile(const PlannedTrainingSession &session,
                          const TrainingSessionTemplate &workoutTemplate,
                          std::int64_t nowMillis);

    /// The one open step of a session whose template has no steps, or that has no template.
    [[nodiscard]] static fit::FitResult<fit::Bytes>
    _createBasicWorkoutFitFile(const PlannedTrainingSession &session,
                               const TrainingSessionTemplate *workoutTemplate,
                               std::int64_t nowMillis);

    /// "2025-03-05_0730_Tempo_Run_workout.fit": the session's own date and time, then the title
    /// kept to ASCII letters, digits, "_" and "-", whitespace as "_", at most 80 characters.
    [[nodiscard]] static QString _generateFileName(const PlannedTrainingSession &session,
                                                   const TrainingSessionTemplate &workoutTemplate);
    /// The same, with "basic_workout" for the title without a template.
    [[nodiscard]] static QString
    _generateBasicFileName(const PlannedTrainingSession &session,
                           const TrainingSessionTemplate *workoutTemplate);

    /// The number of step messages the steps write: an empty repetition writes none.
    [[nodiscard]] static int _calculateValidSteps(const std::vector<WorkoutStepPtr> &steps);

    /// The FIT sport number of a workout type.
    [[nodiscard]] static int fitSport(WorkoutType type);

    /// A date-time's own wall-clock time in seconds since 1989-12-31 00:00, the local time a
    /// schedule entry carries.
    [[nodiscard]] static std::int64_t localFitSeconds(const common::DateTime &dateTime);
};

} // namespace tavrolo::planning
