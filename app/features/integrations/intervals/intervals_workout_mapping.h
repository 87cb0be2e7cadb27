#pragma once

#include "common/date_time.h"
#include "features/integrations/intervals/intervals_api_client.h"
#include "features/planning/training_session_template.h"
#include "features/planning/workout_step.h"
#include "features/planning/workout_type.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

// Templates and their step trees to and from the service's library workouts. Pure: "now" and
// new ids are given by the caller.
namespace tavrolo::intervals {

/// A workout or event the service sent that cannot be read; costs that record only.
class IntervalsMappingError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The link source of records tied to the service.
inline constexpr const char *intervalsLinkSource = "intervals";

struct IntervalsWorkoutMapper
{
    /// One step as the service's step object: "type"; "duration" or "distance" (whole
    /// numbers, truncated); one of "power", "hr" or "pace"; "cadence"; for a repetition with
    /// nested steps "items" and "value". A percentage of threshold goes out as "%ftp" rounded
    /// to whole percent.
    [[nodiscard]] static IntervalsObject
    convertStepToIntervalsFormat(const planning::WorkoutStep &step);
    /// {"steps": the structure converted step by step}.
    [[nodiscard]] static IntervalsObject
    toWorkoutDoc(const std::vector<planning::WorkoutStepPtr> &structure);
    /// The steps of the document's "steps"; empty without them. Throws IntervalsMappingError on
    /// a step that is not an object or a tree deeper than WorkoutStep::maxDepth.
    [[nodiscard]] static std::vector<planning::WorkoutStepPtr>
    fromWorkoutDoc(const IntervalsObject &workoutDoc);
    [[nodiscard]] static planning::WorkoutStepPtr
    convertStepFromIntervalsFormat(const IntervalsObject &step, int depth = 1);
};

/// The service's sport name: bike "Ride", xTrain and other "Workout".
[[nodiscard]] QString mapWorkoutType(planning::WorkoutType type);
/// The sport of a service type, ignoring case; an unknown text is other.
[[nodiscard]] planning::WorkoutType mapIntervalsTypeToWorkoutType(const QString &type);

/// An "id" as text: a number in decimal, a text as it is; none for anything else.
[[nodiscard]] std::optional<QString> intervalsIdText(const IntervalsObject &object);
/// The "updated" time of a record: none when missing, not text or not ISO-8601.
[[nodiscard]] std::optional<common::DateTime> intervalsUpdatedTime(const IntervalsObject &object);
/// Whether the remote copy replaces the local one: only a known remote time strictly after
/// the local modification (or without one).
[[nodiscard]] bool isRemoteNewer(const std::optional<common::DateTime> &localModified,
                                 const std::optional<common::DateTime> &remoteUpdated);

/// A new template linked to the library workout.
[[nodiscard]] planning::TrainingSessionTemplate
workoutToTemplate(const std::optional<common::DateTime> &remoteUpdated,
                  const QString &workoutId,
                  const IntervalsObject &workout,
                  const common::DateTime &now,
                  const QString &newId);
/// The template with the workout's name, description, type and steps where the workout has
/// them; a present link takes the remote time and now.
[[nodiscard]] planning::TrainingSessionTemplate
updateTemplateFromWorkout(planning::TrainingSessionTemplate stored,
                          const std::optional<common::DateTime> &remoteUpdated,
                          const IntervalsObject &workout,
                          const common::DateTime &now);

/// A stored session or template as a pull changed it now: its modified date, and on a present
/// link the remote change time and the sync time.
template<typename Stored>
void markPulled(Stored &stored,
                const std::optional<common::DateTime> &remoteUpdated,
                const common::DateTime &now)
{
    stored.modifiedDate = now;
    if (stored.integration) {
        stored.integration->lastModifiedBySource = remoteUpdated;
        stored.integration->lastSynced = now;
    }
}

} // namespace tavrolo::intervals
