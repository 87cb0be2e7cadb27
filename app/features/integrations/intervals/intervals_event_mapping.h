#pragma once

#include "common/date_time.h"
#include "features/integrations/intervals/intervals_api_client.h"
#include "features/planning/planned_training_session.h"

#include <QString>

#include <optional>

// Planned sessions to and from the service's calendar events of the category "WORKOUT". Pure:
// "now" is given by the caller.
namespace tavrolo::intervals {

/// The date-time's own fields, no zone conversion: "2024-03-05T00:00:00".
[[nodiscard]] QString toLocalIso8601(const common::DateTime &dateTime);

/// The event to create for the session: {"external_id", "start_date_local", "end_date_local",
/// "plan_workout_id", "category"}; it ends `durationSeconds` after the scheduled start.
[[nodiscard]] IntervalsObject plannedSessionToIntervalsEvent(
    qint64 workoutId, const planning::PlannedTrainingSession &session, qint64 durationSeconds);

/// "intervals_evt_" + the event id + "_" + now in milliseconds ("intervals_evt_" + the
/// milliseconds without an id).
[[nodiscard]] QString generateSessionId(const std::optional<QString> &eventId,
                                        const common::DateTime &now);

/// The event's "external_id" when it is a text.
[[nodiscard]] std::optional<QString> eventExternalId(const IntervalsObject &event);

/// Whether a session made from the event may take its "external_id" as id, given the local
/// session that already has that id: only when there is none, it is linked nowhere, or it is
/// linked to this very event. Anything else would let a remote event replace a local session.
[[nodiscard]] bool mayTakeExternalId(const IntervalsObject &event,
                                     const std::optional<planning::PlannedTrainingSession> &holder);

/// A new session of the template on the event's "start_date_local" (now without one), linked
/// to the event; its id is the "external_id" when `takeExternalId` and the event has one, else
/// a generated one. Throws IntervalsMappingError on a start that is not ISO-8601.
[[nodiscard]] planning::PlannedTrainingSession
intervalsEventToPlannedSession(const IntervalsObject &event,
                               const QString &templateId,
                               const common::DateTime &now,
                               bool takeExternalId = true);

/// The session moved to the event's start (kept, with a warning, when that does not parse),
/// on the given template, modified now; a present link takes the remote time and now. Status,
/// notes, completion and tags stay.
[[nodiscard]] planning::PlannedTrainingSession
updateSessionFromEvent(const IntervalsObject &event,
                       planning::PlannedTrainingSession session,
                       const std::optional<common::DateTime> &remoteUpdated,
                       const QString &templateId,
                       const common::DateTime &now);

} // namespace tavrolo::intervals
