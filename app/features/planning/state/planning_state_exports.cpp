/*
 * Carries a stored planned session or template on to Garmin and to FIT files, and keeps the list
 * of Garmin workouts in step with load and delete calls. Each coroutine works on the shared state
 * and reads the export switches there. A session export first makes sure its template has a Garmin
 * workout ID, storing a new one, then creates the calendar entry and writes the returned schedule
 * ID back to the repository. Refused or throwing export calls end as log lines, some with a
 * snackbar, rather than as errors for the awaiting code.
 */
#include "features/planning/state/internal/planning_state_steps.h"

// The exports that follow a write: the Garmin workout and schedule calls, the FIT files
// and the Apple Watch schedule, with the Garmin workouts list.

namespace tavrolo::planning::state_steps {

// Turns a schedule ID kept as text into the number that deleteWorkoutSchedule takes. A missing,
// blank, non-decimal or out-of-range ID gives none: " 123 " becomes 123, while "12a" gives no
// value.
std::optional<std::int64_t> numericScheduleId(const std::optional<QString> &id)
{
    if (!id || id->trimmed().isEmpty())
        return std::nullopt;
    // toLongLong returns 0 when it fails, so only this flag tells a failed parse from a real "0".
    bool ok = false;
    const qlonglong value = id->trimmed().toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

struct SnackbarText
{
    QString title;
    QString text;
};

// Picks the snackbar wording from the HTTP status. The message is shown only for statuses without
// a case of their own; for the others it is left out, so a caller that needs it kept must log it.
SnackbarText garminErrorText(const QString &message, std::optional<int> statusCode)
{
    // A missing status becomes 0, which matches no case and so ends in the default with the
    // message.
    switch (statusCode.value_or(0)) {
    case 400:
        return {QStringLiteral("Invalid Workout Data"),
                QStringLiteral("There may be an issue with your workout structure")};
    case 401:
        return {QStringLiteral("Garmin Authentication Error"),
                QStringLiteral("Please reconnect your Garmin account in Settings")};
    case 403:
        return {QStringLiteral("Garmin Access Denied"),
                QStringLiteral("Check your Garmin Connect permissions")};
    case 412:
        return {QStringLiteral("Missing Garmin Permissions"),
                QStringLiteral("Grant workout import permissions in Garmin Connect")};
    case 429:
        return {QStringLiteral("Too Many Requests"),
                QStringLiteral("Please wait a few minutes before trying again")};
    default:
        return {QStringLiteral("Garmin Sync Failed"), message};
    }
}

// The FIT exporter works on sessions with their templates, so a template exported by itself needs
// a session around it. This one is built in memory and not stored here. Template "abc" gives the
// ID "temp-abc", which is also the key its file is looked up by afterwards.
PlannedTrainingSession temporarySessionFor(const TrainingSessionTemplate &workoutTemplate)
{
    const common::DateTime now = common::DateTime::now();
    PlannedTrainingSession session;
    session.id = QStringLiteral("temp-") + workoutTemplate.id;
    session.templateId = workoutTemplate.id;
    session.scheduledDate = now;
    session.createdDate = now;
    session.status = PlannedSessionStatus::scheduled;
    return session;
}

// Leaves the source untouched and returns a changed copy, with the modified date moved to now
// because the template is about to be stored again.
TrainingSessionTemplate withGarminId(const TrainingSessionTemplate &source, const QString &id)
{
    TrainingSessionTemplateChanges changes;
    changes.garminWorkoutId = id;
    changes.modifiedDate = common::DateTime::now();
    return source.copyWith(changes);
}

QCoro::Task<void> scheduleToAppleWatch(StatePtr s)
{
    // This platform has no watch scheduling.
    if (s->settings.appleWatchAutoExportEnabled)
        log().debug(QStringLiteral("AppleWorkoutKitNotifier not available - skipping watch sync"));
    // Makes this function a coroutine, so that callers can await it like the other exports
    // although nothing suspends here.
    co_return;
}

// Counterpart of scheduleToAppleWatch; it completes at once and needs nothing from the state.
QCoro::Task<void> removeFromAppleWatch(StatePtr)
{
    co_return;
}

// The context must not be null, as it is used without a check; exportSessionIfEnabled tests it
// before calling. Taking it by value keeps it alive while the snackbar is awaited.
QCoro::Task<void> showGarminApiErrorSnackbar(std::shared_ptr<common::NavigationContext> context,
                                             QString message,
                                             std::optional<int> statusCode)
{
    const SnackbarText text = garminErrorText(message, statusCode);
    auto pending1 = context->showErrorSnackbar(text.title, text.text);
    co_await std::move(pending1);
}

// `scheduleOnGarmin` false leaves out the workout-API step.
QCoro::Task<void>
exportSessionIfEnabled(StatePtr s, PlannedTrainingSession session, bool scheduleOnGarmin)
{
    // Collects whatever escapes the two steps below. They share one try block, so an exception
    // from the schedule call also skips the FIT file, whereas a failing template sync is caught
    // further in and does not.
    std::exception_ptr failure;
    try {
        // Holds a copy instead of the pointer from findTemplate, because the state's templates may
        // change while this coroutine is suspended. Being empty also serves as the signal to skip
        // the API step.
        std::optional<TrainingSessionTemplate> workoutTemplate;
        if (const auto *found = s->findTemplate(session.templateId))
            workoutTemplate = *found;
        else
            log().warning(QStringLiteral("Template not found for session ") + session.id);

        if (scheduleOnGarmin && s->settings.garminApiExportEnabled && workoutTemplate) {
            log().debug(QStringLiteral("Exporting session ") + session.id
                        + QStringLiteral(" via Garmin API"));
            // An empty ID counts as not synced, just like a missing one. Garmin can only schedule
            // a workout it already has, so the template has to go there first.
            if (!workoutTemplate->garminWorkoutId || workoutTemplate->garminWorkoutId->isEmpty()) {
                const QString title = workoutTemplate->title;
                log().debug(QStringLiteral("Template ") + quoted(title)
                            + QStringLiteral(" not synced to Garmin. Syncing on the fly..."));
                // Kept apart from the outer failure so that a sync error ends only the API step
                // and not the whole export.
                std::exception_ptr syncFailure;
                std::optional<QString> workoutId;
                try {
                    auto pending2 = s->templateExport->syncTemplateToGarmin(*workoutTemplate);
                    workoutId = co_await std::move(pending2);
                    if (workoutId) {
                        TrainingSessionTemplate synced = withGarminId(*workoutTemplate, *workoutId);
                        // Stores the new ID before anything is scheduled, so that later exports
                        // can find it and pass over this sync. If the store throws, the schedule
                        // call is left out too.
                        auto pending3 = s->services.templateRepository->updateTemplate(synced);
                        co_await std::move(pending3);
                        log().info(QStringLiteral("Successfully synced template ") + quoted(title)
                                   + QStringLiteral(" to Garmin - ID: ") + *workoutId);
                        // Replaced only once the store has succeeded; the schedule call below then
                        // sees the template with its Garmin ID.
                        workoutTemplate = std::move(synced);
                    } else {
                        log().warning(
                            QStringLiteral("Failed to sync template ") + quoted(title)
                            + QStringLiteral(" to Garmin - skipping API export silently"));
                        // Emptying the template makes the check before the schedule call fail. No
                        // snackbar is shown on this path, only the log line.
                        workoutTemplate.reset();
                    }
                } catch (...) {
                    syncFailure = std::current_exception();
                }
                if (syncFailure) {
                    log().error(QStringLiteral("Error syncing template ") + quoted(title)
                                    + QStringLiteral(" to Garmin: ")
                                    + runtime::errorMessage(syncFailure),
                                runtime::errorMessage(syncFailure));
                    workoutTemplate.reset();
                }
            }
            if (workoutTemplate && workoutTemplate->garminWorkoutId) {
                auto pending4 = s->garminApi->exportPlannedSession(session, *workoutTemplate);
                // A refusal by Garmin arrives as a result with success false, a message and
                // perhaps a status code; only other trouble arrives as an exception.
                const GarminApiExportResult result = co_await std::move(pending4);
                if (result.success) {
                    log().info(QStringLiteral("Successfully exported session ") + session.id
                               + QStringLiteral(" via Garmin API - Workout ID: ")
                               + result.workoutId.value_or(QString())
                               + QStringLiteral(", Schedule ID: ")
                               + result.scheduleId.value_or(QString()));
                    // The schedule ID has to be on the stored session, since removing the calendar
                    // entry later needs it. A success without an ID leaves the stored session as
                    // it is.
                    if (result.scheduleId) {
                        PlannedTrainingSessionChanges changes;
                        changes.garminScheduleId = *result.scheduleId;
                        auto pending5 = s->services.plannedSessionRepository->updatePlannedSession(
                            session.copyWith(changes));
                        co_await std::move(pending5);
                        log().debug(QStringLiteral("Updated session ") + session.id
                                    + QStringLiteral(" with Garmin schedule ID: ")
                                    + *result.scheduleId);
                    }
                    // There may be no context to show anything in; the export still counts as done
                    // and only the message is dropped.
                    if (const auto context = s->navigationContext()) {
                        auto pending6 = context->showSuccessSnackbar(
                            QStringLiteral("Workout synced to Garmin Connect"),
                            workoutTemplate->title
                                + QStringLiteral(" has been added to your Garmin calendar"));
                        co_await std::move(pending6);
                    }
                } else {
                    // May be empty. The log keeps it that way, while the snackbar falls back to
                    // "Unknown error" so that its text is not blank.
                    const QString message = result.errorMessage.value_or(QString());
                    log().warning(QStringLiteral("Failed to export session ") + session.id
                                  + QStringLiteral(" via Garmin API: ") + message);
                    if (const auto context = s->navigationContext()) {
                        auto pending7 = showGarminApiErrorSnackbar(
                            context,
                            message.isEmpty() ? QStringLiteral("Unknown error") : message,
                            result.statusCode);
                        co_await std::move(pending7);
                    }
                }
            }
        }

        // Depends on its own switch alone, not on scheduleOnGarmin or the API switch, so one call
        // can do both exports or just this one.
        if (s->settings.garminExportEnabled) {
            const QString folder = fitExportFolder(s);
            // An empty folder means there is nowhere to write, and the step ends without a log
            // line.
            if (!folder.isEmpty()) {
                std::vector<PlannedTrainingSession> sessions{session};
                std::vector<TrainingSessionTemplate> templates;
                if (workoutTemplate)
                    templates.push_back(*workoutTemplate);
                const auto written =
                    GarminFitWorkoutExporter::exportPlannedSessions(folder, sessions, templates);
                // Two things can go wrong: the export as a whole, or just this session, which is
                // then absent from a successful result. The lookup by session ID in the log line
                // relies on both tests.
                if (written && written.value().contains(session.id)) {
                    log().info(QStringLiteral("Successfully exported session ") + session.id
                               + QStringLiteral(" to FIT file: ") + written.value().at(session.id));
                } else {
                    log().warning(QStringLiteral("Failed to export session ") + session.id
                                  + QStringLiteral(" to FIT file"));
                }
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Logged and not rethrown, so the code awaiting the export goes on as if it had succeeded.
    if (failure) {
        log().error(QStringLiteral("Error during export for session ") + session.id
                    + QStringLiteral(": ") + runtime::errorMessage(failure));
    }
}

// Unlike the session export, this calls the sync even when the template already has a Garmin ID. A
// sync that returns no ID does not stop the FIT file, but one that throws does, as both steps
// share the try block.
QCoro::Task<void> syncAndExportTemplate(StatePtr s, TrainingSessionTemplate workoutTemplate)
{
    std::exception_ptr failure;
    try {
        if (s->settings.garminApiExportEnabled) {
            log().debug(QStringLiteral("Syncing template ") + workoutTemplate.id
                        + QStringLiteral(" to Garmin API"));
            auto pending8 = s->templateExport->syncTemplateToGarmin(workoutTemplate);
            const std::optional<QString> workoutId = co_await std::move(pending8);
            // Writes only when the ID is new. With "77" stored and "77" returned nothing is
            // written; with "76" or no ID stored, the template is updated.
            if (workoutId && workoutId != workoutTemplate.garminWorkoutId) {
                auto pending9 = s->services.templateRepository->updateTemplate(
                    withGarminId(workoutTemplate, *workoutId));
                co_await std::move(pending9);
                log().info(QStringLiteral("Updated template ") + workoutTemplate.id
                           + QStringLiteral(" with Garmin workout ID: ") + *workoutId);
            }
        }
        if (s->settings.garminExportEnabled) {
            const QString folder = fitExportFolder(s);
            if (!folder.isEmpty()) {
                const PlannedTrainingSession temporary = temporarySessionFor(workoutTemplate);
                std::vector<PlannedTrainingSession> sessions{temporary};
                std::vector<TrainingSessionTemplate> templates{workoutTemplate};
                const auto written =
                    GarminFitWorkoutExporter::exportPlannedSessions(folder, sessions, templates);
                // The result is keyed by session ID, so the temporary session's ID is looked up,
                // not the template's.
                if (written && written.value().contains(temporary.id)) {
                    log().info(QStringLiteral("Successfully exported template ")
                               + workoutTemplate.id + QStringLiteral(" to FIT file: ")
                               + written.value().at(temporary.id));
                } else {
                    log().warning(QStringLiteral("Failed to export template ") + workoutTemplate.id
                                  + QStringLiteral(" to FIT file"));
                }
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        log().error(QStringLiteral("Error during template sync/export for template ")
                    + workoutTemplate.id + QStringLiteral(": ") + runtime::errorMessage(failure));
    }
}

// A schedule on the session's old day or of its old workout must not stay in the Garmin
// calendar next to the new one.
QCoro::Task<void> deleteOutdatedSchedule(StatePtr s, QString sessionId, std::int64_t scheduleId)
{
    // A delete that returns false and one that throws both end as a warning, so the caller
    // continues either way and cannot tell that the old entry remains.
    std::exception_ptr failure;
    try {
        auto pending20 = s->garminApi->deleteWorkoutSchedule(scheduleId);
        const bool deleted = co_await std::move(pending20);
        if (deleted) {
            log().info(QStringLiteral("Deleted Garmin schedule ") + QString::number(scheduleId)
                       + QStringLiteral(" of moved session ") + sessionId);
        } else {
            log().warning(QStringLiteral("Failed to delete Garmin schedule for session ")
                          + sessionId);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        log().warning(QStringLiteral("Error deleting Garmin schedule for session ") + sessionId
                          + QStringLiteral(": ") + runtime::errorMessage(failure),
                      runtime::errorMessage(failure));
    }
}

// Announces the change twice, once when loading starts and once when it ends. The list is assigned
// only after the request succeeds, so a failed load leaves the previous workouts in place.
QCoro::Task<void> loadGarminWorkoutsIn(StatePtr s)
{
    // Returns before the loading flag is touched, so listeners are not notified.
    if (!s->hasGarminIntegration) {
        log().warning(QStringLiteral("Cannot load Garmin workouts - no Garmin integration"));
        co_return;
    }
    s->isLoadingGarminWorkouts = true;
    s->notify();
    // C++ does not allow co_await inside a catch handler, so the exception is kept and the
    // snackbar awaited after the block.
    std::exception_ptr failure;
    try {
        auto pending38 = s->garminApi->getWorkouts();
        s->garminWorkouts = co_await std::move(pending38);
        log().info(QStringLiteral("Loaded ") + QString::number(s->garminWorkouts.size())
                   + QStringLiteral(" Garmin workouts"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        log().error(QStringLiteral("Failed to load Garmin workouts: ")
                    + runtime::errorMessage(failure));
        if (const auto context = s->navigationContext()) {
            auto pending39 = context->showErrorSnackbar(
                QStringLiteral("Failed to load Garmin workouts"),
                QStringLiteral("Please check your Garmin connection and try again"));
            co_await std::move(pending39);
        }
    }
    // Reached after success and after a caught load failure; in the latter case the flag stays set
    // until the snackbar task has finished.
    s->isLoadingGarminWorkouts = false;
    s->notify();
}

// Returns true only when Garmin reports the workout deleted. An exception gives an error snackbar
// and false; a plain false is passed on without any message, and the list stays unchanged in both
// cases.
QCoro::Task<bool> deleteGarminWorkoutIn(StatePtr s, std::int64_t workoutId)
{
    std::exception_ptr failure;
    bool deleted = false;
    try {
        auto pending40 = s->garminApi->deleteWorkout(workoutId);
        deleted = co_await std::move(pending40);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        log().error(QStringLiteral("Failed to delete Garmin workout: ")
                    + runtime::errorMessage(failure));
        if (const auto context = s->navigationContext()) {
            auto pending41 = context->showErrorSnackbar(
                QStringLiteral("Failed to delete workout"),
                QStringLiteral("Could not delete workout from Garmin Connect"));
            co_await std::move(pending41);
        }
        co_return false;
    }
    if (deleted) {
        // Drops the entry locally instead of loading the list again. Listeners are notified even
        // if no entry had this ID.
        std::erase_if(s->garminWorkouts,
                      [workoutId](const auto &entry) { return entry.workoutId == workoutId; });
        s->notify();
        if (const auto context = s->navigationContext()) {
            auto pending42 = context->showSuccessSnackbar(
                QStringLiteral("Workout deleted"),
                QStringLiteral("Successfully deleted workout from Garmin Connect"));
            co_await std::move(pending42);
        }
    }
    co_return deleted;
}

} // namespace tavrolo::planning::state_steps
