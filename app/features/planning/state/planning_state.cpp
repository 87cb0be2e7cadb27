/*
 * Serves the planning page by handing its requests to coroutines that work on a shared record. A
 * write goes to the store first and to the exports only once it has succeeded; an outdated Garmin
 * schedule, however, is removed before the store is touched. Failures of the writes spelled out
 * here are logged and come back as false instead of as exceptions. Building the object starts the
 * first loads and the subscriptions; disposing ends the subscriptions and silences the change
 * signal, while running tasks carry on to their end.
 */
#include "features/planning/state/planning_state.h"

#include "features/planning/state/fit_export_folder.h"
#include "features/planning/state/internal/planning_state_steps.h"

namespace tavrolo::planning {

namespace state_steps {

// The FIT export folder, or empty (logged) when there is none.
QString fitExportFolder(const StatePtr &s)
{
    // A missing context is an exception, while a missing app directory gives an empty path, so
    // callers have to deal with both.
    if (!s->navigationContext())
        throw std::runtime_error("No navigation context");
    const QString appDirectory = s->services.appDirectory ? s->services.appDirectory() : QString();
    if (appDirectory.isEmpty()) {
        log().warning(QStringLiteral("App directory not available for Garmin export"));
        return {};
    }
    return PlanningSettings::getGarminExportPath(appDirectory);
}

// Stores the session, then exports it, then updates the watch. It does not touch the list of
// planned sessions itself. False stands both for a result that reports an error and for an
// exception thrown anywhere in the sequence.
QCoro::Task<bool> savePlannedSessionIn(StatePtr s, PlannedTrainingSession session)
{
    std::exception_ptr failure;
    try {
        SavePlannedTrainingSessionParams params{session};
        auto pending17 = s->services.savePlannedSession->call(params);
        const auto result = co_await std::move(pending17);
        // Nothing is exported for a session that the store has refused.
        if (!result) {
            log().error(QStringLiteral("Failed to save planned session: ")
                        + result.error().message);
            co_return false;
        }
        auto pending18 = exportSessionIfEnabled(s, session);
        co_await std::move(pending18);
        auto pending19 = scheduleToAppleWatch(s);
        co_await std::move(pending19);
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    log().error(QStringLiteral("Failed to save planned session: ")
                + runtime::errorMessage(failure));
    co_return false;
}

// Compares the edited session with the one held in memory to decide what happens to its schedules.
// Suppose the held session is on Tuesday with schedule 812 and the edit moves it to Thursday: 812
// is deleted, the id is cleared, the session is stored without it, and the export then runs with
// scheduling on. If only other fields change, 812 stays and the export is told not to schedule.
QCoro::Task<bool> updatePlannedSessionIn(StatePtr s, PlannedTrainingSession session)
{
    std::exception_ptr failure;
    try {
        // Taken before the first wait, because the list may be replaced while this task is
        // suspended.
        const std::optional<PlannedTrainingSession> stored = s->findSession(session.id);
        // Only a new date or another template counts as a move. A session that is not in the list
        // is never moved, so its watch entries are left alone.
        const bool moved = stored
                           && (stored->scheduledDate != session.scheduledDate
                               || stored->templateId != session.templateId);
        bool exportToGarmin = true;
        if (s->settings.garminApiExportEnabled && stored) {
            const auto oldSchedule = numericScheduleId(stored->garminScheduleId);
            if (moved && oldSchedule) {
                auto pending21 = deleteOutdatedSchedule(s, session.id, *oldSchedule);
                co_await std::move(pending21);
                // Has to come before the parameters are built below, otherwise the store would
                // keep the id of the deleted schedule.
                session.garminScheduleId.reset();
            } else if (!moved && numericScheduleId(session.garminScheduleId)) {
                // Already on the right day with the right workout: a second schedule would
                // duplicate it.
                exportToGarmin = false;
            }
        }
        // Copies the session as it is now, including a schedule id cleared above.
        UpdatePlannedTrainingSessionParams params{session};
        auto pending22 = s->services.updatePlannedSession->call(params);
        const auto result = co_await std::move(pending22);
        if (!result) {
            log().error(QStringLiteral("Failed to update planned session: ")
                        + result.error().message);
            co_return false;
        }
        auto pending23 = exportSessionIfEnabled(s, session, exportToGarmin);
        co_await std::move(pending23);
        // The old entries go before new ones are made. An edit that keeps both day and template
        // skips this step.
        if (moved) {
            auto pending24 = removeFromAppleWatch(s);
            co_await std::move(pending24);
            auto pending25 = scheduleToAppleWatch(s);
            co_await std::move(pending25);
        }
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    log().error(QStringLiteral("Failed to update planned session: ")
                + runtime::errorMessage(failure));
    co_return false;
}

// Clears up outside the app first, since the schedule id is known only from the held session, and
// then deletes from the store. An id that is not in the list skips the clean-up but is still
// passed to the store.
QCoro::Task<bool> deletePlannedSessionIn(StatePtr s, QString id)
{
    std::exception_ptr failure;
    try {
        const std::optional<PlannedTrainingSession> found = s->findSession(id);
        if (found) {
            if (const auto scheduleId = numericScheduleId(found->garminScheduleId)) {
                // The remote deletion has a try block of its own: a refusal or an exception there
                // is logged as a warning, and the session is deleted locally all the same.
                std::exception_ptr scheduleFailure;
                try {
                    auto pending26 = s->garminApi->deleteWorkoutSchedule(*scheduleId);
                    const bool deleted = co_await std::move(pending26);
                    if (deleted) {
                        log().info(QStringLiteral("Successfully deleted Garmin schedule ")
                                   + *found->garminScheduleId + QStringLiteral(" for session ")
                                   + id);
                    } else {
                        log().warning(
                            QStringLiteral("Failed to delete Garmin schedule for session ") + id);
                    }
                } catch (...) {
                    scheduleFailure = std::current_exception();
                }
                if (scheduleFailure) {
                    log().warning(QStringLiteral("Error deleting Garmin schedule for session ") + id
                                      + QStringLiteral(": ")
                                      + runtime::errorMessage(scheduleFailure),
                                  runtime::errorMessage(scheduleFailure));
                }
            }
            auto pending27 = removeFromAppleWatch(s);
            co_await std::move(pending27);
        }
        DeletePlannedTrainingSessionParams params{id};
        auto pending28 = s->services.deletePlannedSession->call(params);
        const auto result = co_await std::move(pending28);
        if (!result) {
            log().error(QStringLiteral("Failed to delete planned session: ")
                        + result.error().message);
            co_return false;
        }
        // Searches by id again rather than reusing an earlier position, as the list may have
        // changed during the waits. If the entry is already gone, this does nothing.
        std::erase_if(s->plannedSessions, [&id](const auto &entry) { return entry.id == id; });
        // Follows the erase, so that listeners find the list without the session.
        s->notify();
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    log().error(QStringLiteral("Failed to delete planned session: ")
                    + runtime::errorMessage(failure),
                runtime::errorMessage(failure));
    co_return false;
}

// The template is exported only after it has been stored. Like the other template writes here,
// this leaves the list in memory as it is.
QCoro::Task<bool> saveTemplateIn(StatePtr s, TrainingSessionTemplate workoutTemplate)
{
    std::exception_ptr failure;
    try {
        SaveTrainingSessionTemplateParams params{workoutTemplate};
        auto pending29 = s->services.saveTemplate->call(params);
        const auto result = co_await std::move(pending29);
        if (!result) {
            log().error(QStringLiteral("Failed to save template: ") + result.error().message);
            co_return false;
        }
        auto pending30 = syncAndExportTemplate(s, workoutTemplate);
        co_await std::move(pending30);
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    log().error(QStringLiteral("Failed to save template: ") + runtime::errorMessage(failure));
    co_return false;
}

// Touches only the store: planned sessions that refer to the template are not looked at here, and
// no export runs.
QCoro::Task<bool> deleteTemplateIn(StatePtr s, QString templateId)
{
    std::exception_ptr failure;
    try {
        DeleteTrainingSessionTemplateParams params{templateId};
        auto pending43 = s->services.deleteTemplate->call(params);
        const auto result = co_await std::move(pending43);
        if (!result) {
            log().error(QStringLiteral("Failed to delete template: ") + result.error().message);
            co_return false;
        }
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    log().error(QStringLiteral("Failed to delete template: ") + runtime::errorMessage(failure));
    co_return false;
}

// The order matters: a failed update returns before the exports and the watch are reached, so
// these do not run for a template that was not stored.
QCoro::Task<bool> updateTemplateIn(StatePtr s, TrainingSessionTemplate workoutTemplate)
{
    std::exception_ptr failure;
    try {
        UpdateTrainingSessionTemplateParams params{workoutTemplate};
        auto pending44 = s->services.updateTemplate->call(params);
        const auto result = co_await std::move(pending44);
        if (!result) {
            log().error(QStringLiteral("Failed to update template: ") + result.error().message);
            co_return false;
        }
        auto pending45 = syncAndExportTemplate(s, workoutTemplate);
        co_await std::move(pending45);
        auto pending46 = removeFromAppleWatch(s);
        co_await std::move(pending46);
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    log().error(QStringLiteral("Failed to update template: ") + runtime::errorMessage(failure));
    co_return false;
}

// False means either that the service created no link or that something threw; the log has an
// entry from here only in the second case.
QCoro::Task<bool> createManualLinkIn(StatePtr s,
                                     QString plannedSessionId,
                                     QString trainingSessionId,
                                     std::optional<QString> notes)
{
    std::exception_ptr failure;
    try {
        auto pending47 = s->services.linkingService->createManualLink(
            plannedSessionId, trainingSessionId, notes);
        const bool created = co_await std::move(pending47);
        if (created) {
            // The status is read again before listeners are told. The returned map is not needed
            // here; getSessionLinkStatus hands it to those who want it.
            auto pending48 = linkStatus(s);
            (void)co_await std::move(pending48);
            s->notify();
        }
        co_return created;
    } catch (...) {
        failure = std::current_exception();
    }
    log().error(QStringLiteral("Failed to create manual link"), runtime::errorMessage(failure));
    co_return false;
}

// Mirrors createManualLinkIn: the status is read again and the signal sent only if a link was
// really removed.
QCoro::Task<bool> removeSessionLinkIn(StatePtr s, QString linkId)
{
    std::exception_ptr failure;
    try {
        auto pending49 = s->services.linkingService->removeLink(linkId);
        const bool removed = co_await std::move(pending49);
        if (removed) {
            auto pending50 = linkStatus(s);
            (void)co_await std::move(pending50);
            s->notify();
        }
        co_return removed;
    } catch (...) {
        failure = std::current_exception();
    }
    log().error(QStringLiteral("Failed to remove session link"), runtime::errorMessage(failure));
    co_return false;
}

// The first element with that id of what `read` gives, or none when the read fails; `store`,
// which `read` runs on, is held until it is done.
template<typename Item>
QCoro::Task<std::optional<Item>> readStoredById([[maybe_unused]] std::shared_ptr<const void> store,
                                                QCoro::Task<std::vector<Item>> read,
                                                QString id,
                                                QString what)
{
    try {
        const std::vector<Item> stored = co_await std::move(read);
        // Reads the whole list and scans it, so the cost grows with the number of stored items,
        // not with the position in memory of the one wanted.
        for (const Item &candidate : stored) {
            if (candidate.id == id)
                co_return candidate;
        }
    } catch (...) {
        // A failed read and an unknown id both end in an empty result; only this log entry tells
        // them apart.
        log().error(u"Failed to read the stored " + what + u": "
                    + runtime::errorMessage(std::current_exception()));
    }
    co_return std::nullopt;
}

} // namespace state_steps

using namespace state_steps;

PlanningStateServices PlanningStateServices::fromRegistry(runtime::ServiceRegistry &registry,
                                                          const QString &settingsFolderPath)
{
    PlanningStateServices services;
    // Looked up with tryFind, as it may be missing at this point; updateAuthNotifier can supply it
    // later.
    services.authNotifier = registry.tryFind<authentication::AuthNotifier>();
    services.templateRepository = registry.find<AbstractTrainingSessionTemplateRepository>();
    services.plannedSessionRepository = registry.find<AbstractPlannedTrainingSessionRepository>();
    services.linkingService = registry.find<SessionLinkingService>();
    services.saveTemplate = registry.find<SaveTrainingSessionTemplateUseCase>();
    services.updateTemplate = registry.find<UpdateTrainingSessionTemplateUseCase>();
    services.deleteTemplate = registry.find<DeleteTrainingSessionTemplateUseCase>();
    services.savePlannedSession = registry.find<SavePlannedTrainingSessionUseCase>();
    services.updatePlannedSession = registry.find<UpdatePlannedTrainingSessionUseCase>();
    services.deletePlannedSession = registry.find<DeletePlannedTrainingSessionUseCase>();
    const auto settingsRepository = std::make_shared<PlanningSettingsRepository>(
        registry.find<database::TavroloDatabase>(), settingsFolderPath);
    // The captured shared pointer keeps the repository alive for as long as the function is held.
    services.loadSettings = [settingsRepository] {
        return settingsRepository->loadPlanningSettings();
    };
    // Stored as a function, not as a path, so the folder is asked for at each use and a changed
    // location takes effect.
    services.appDirectory = &fitExportApplicationFolder;
    // A plain pointer without ownership: the registry has to outlive the state, whose record still
    // looks up services through it.
    services.registry = &registry;
    return services;
}

PlanningState::PlanningState(PlanningStateServices services, QObject *parent)
    : QObject(parent)
    , m_state(std::make_shared<State>())
{
    // Reads the registry from the argument, so it must stay ahead of the move of services below.
    m_state->garminApi = services.registry
                             ? std::make_shared<const GarminApiService>(*services.registry)
                             : std::make_shared<const GarminApiService>();
    m_state->templateExport =
        std::make_shared<const GarminTemplateExportService>(m_state->garminApi);
    // Has to be in place before the first load starts, because the steps reach their repositories
    // through the record.
    m_state->services = std::move(services);
    m_state->owner = this;

    // Nobody waits for these tasks. Each gets the shared record rather than this object, so
    // destroying the object early leaves them valid data to finish on.
    runtime::fireAndForget(loadSettingsAtStart(m_state), QStringLiteral("planning settings"));
    runtime::fireAndForget(loadTemplates(m_state), QStringLiteral("planning templates"));
    runtime::fireAndForget(loadPlannedSessions(m_state), QStringLiteral("planned sessions"));
    runtime::fireAndForget(loadSessionLinkStatus(m_state), QStringLiteral("session links"));
    checkGarminIntegration(m_state);
    subscribe(m_state);
}

// Disposes before the members go, so that no signal is sent from a half-destroyed object by a task
// that finishes later.
PlanningState::~PlanningState()
{
    dispose();
}

// Refers to the live list, not to a snapshot: copy what you need before waiting, since a load may
// replace the contents.
const std::vector<TrainingSessionTemplate> &PlanningState::templates() const
{
    return m_state->templates;
}

const std::vector<PlannedTrainingSession> &PlanningState::plannedSessions() const
{
    return m_state->plannedSessions;
}

const std::vector<GarminWorkout> &PlanningState::garminWorkouts() const
{
    return m_state->garminWorkouts;
}

const PlanningSettings &PlanningState::settings() const
{
    return m_state->settings;
}

// A count rather than a flag, because loads overlap: when the first of two ends, the count is
// still 1 and the page keeps loading.
bool PlanningState::isLoading() const
{
    return m_state->loadsRunning > 0;
}

QString PlanningState::appDirectory() const
{
    // Empty when no provider was set, the same case in which fitExportFolder gives up.
    return m_state->services.appDirectory ? m_state->services.appDirectory() : QString();
}

bool PlanningState::isLoadingGarminWorkouts() const
{
    return m_state->isLoadingGarminWorkouts;
}

bool PlanningState::hasGarminIntegration() const
{
    return m_state->hasGarminIntegration;
}

void PlanningState::updateAuthNotifier(std::shared_ptr<authentication::AuthNotifier> notifier)
{
    // Handing in the same notifier again is cheap: the integration is checked only when the object
    // differs.
    if (notifier == m_state->services.authNotifier)
        return;
    m_state->services.authNotifier = std::move(notifier);
    checkGarminIntegration(m_state);
}

QCoro::Task<void> PlanningState::refresh()
{
    return refreshIn(m_state);
}

QCoro::Task<void> PlanningState::refreshGarminWorkouts()
{
    // Happens at once, at the call, so the old workouts are gone before the new load has brought
    // any; loadGarminWorkouts does not clear them first.
    m_state->garminWorkouts.clear();
    return loadGarminWorkoutsIn(m_state);
}

QCoro::Task<void> PlanningState::loadGarminWorkouts()
{
    return loadGarminWorkoutsIn(m_state);
}

QCoro::Task<bool> PlanningState::deleteGarminWorkout(std::int64_t workoutId)
{
    return deleteGarminWorkoutIn(m_state, workoutId);
}

// Not a coroutine itself, like most of the forwarding methods here: the task gets the shared
// record and owns its argument, so it does not depend on this object once started.
QCoro::Task<bool> PlanningState::savePlannedSession(PlannedTrainingSession session)
{
    return savePlannedSessionIn(m_state, std::move(session));
}

QCoro::Task<bool> PlanningState::updatePlannedSession(PlannedTrainingSession session)
{
    return updatePlannedSessionIn(m_state, std::move(session));
}

QCoro::Task<bool> PlanningState::deletePlannedSession(QString id)
{
    return deletePlannedSessionIn(m_state, std::move(id));
}

QCoro::Task<bool> PlanningState::saveTemplate(TrainingSessionTemplate workoutTemplate)
{
    return saveTemplateIn(m_state, std::move(workoutTemplate));
}

QCoro::Task<bool> PlanningState::updateTemplate(TrainingSessionTemplate workoutTemplate)
{
    return updateTemplateIn(m_state, std::move(workoutTemplate));
}

QCoro::Task<bool> PlanningState::deleteTemplate(QString templateId)
{
    return deleteTemplateIn(m_state, std::move(templateId));
}

// Asks the store rather than the list in memory, which may lag behind it. The members are read
// only before the wait; afterwards the coroutine uses nothing but its own locals.
QCoro::Task<std::optional<PlannedTrainingSession>>
PlanningState::readStoredPlannedSession(QString id)
{
    const auto repository = m_state->services.plannedSessionRepository;
    // Without a repository the held list is the only source left.
    if (!repository)
        co_return m_state->findSession(id);
    // The repository is passed along with the read so that it stays alive until the read has
    // finished.
    auto reading = readStoredById<PlannedTrainingSession>(repository,
                                                          repository->getPlannedSessions(),
                                                          std::move(id),
                                                          QStringLiteral("planned session"));
    co_return co_await std::move(reading);
}

QCoro::Task<std::optional<TrainingSessionTemplate>> PlanningState::readStoredTemplate(QString id)
{
    const auto repository = m_state->services.templateRepository;
    if (!repository) {
        const TrainingSessionTemplate *held = m_state->findTemplate(id);
        // Copied straight away, since the pointer leads into a list that can change.
        co_return held ? std::optional(*held) : std::nullopt;
    }
    auto reading = readStoredById<TrainingSessionTemplate>(
        repository, repository->getTemplates(), std::move(id), QStringLiteral("template"));
    co_return co_await std::move(reading);
}

QCoro::Task<int> PlanningState::importTrainingBlockToPlanning(TrainingBlock block)
{
    return importTrainingBlockIn(m_state, std::move(block));
}

// Works out the count from the drafts alone and writes nothing. Drafts with 3 sessions and a
// template, 2 sessions without a template, and 0 sessions give 3.
int PlanningState::previewTrainingBlockSessionCount(const TrainingBlock &block) const
{
    int count = 0;
    for (const auto &draft : buildTrainingBlockImportDrafts(block)) {
        if (draft.sessionCount >= 1 && draft.templateId)
            count += draft.sessionCount;
    }
    return count;
}

QCoro::Task<int> PlanningState::importRoutePlanToPlanning(bool keepRestDays,
                                                          routes::RoutePlan plan,
                                                          bool prefixTitle,
                                                          std::optional<common::DateTime> startDate)
{
    return importRoutePlanIn(m_state, keepRestDays, std::move(plan), prefixTitle, startDate);
}

QCoro::Task<bool> PlanningState::createManualLink(QString plannedSessionId,
                                                  QString trainingSessionId,
                                                  std::optional<QString> notes)
{
    return createManualLinkIn(
        m_state, std::move(plannedSessionId), std::move(trainingSessionId), std::move(notes));
}

QCoro::Task<bool> PlanningState::removeSessionLink(QString linkId)
{
    return removeSessionLinkIn(m_state, std::move(linkId));
}

QCoro::Task<QHash<QString, SessionLinkStatus>> PlanningState::getSessionLinkStatus()
{
    return linkStatus(m_state);
}

QCoro::Task<void> PlanningState::reloadSettings()
{
    return loadSettings(m_state);
}

// May be called more than once; the destructor calls it again after an explicit call. It cancels
// no running task: those keep the record alive and finish, but their notify no longer emits. The
// lists stay readable.
void PlanningState::dispose()
{
    m_state->templatesSubscription.reset();
    m_state->sessionsSubscription.reset();
    m_state->disposed = true;
}

} // namespace tavrolo::planning
