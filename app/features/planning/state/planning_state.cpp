#include "features/planning/state/planning_state.h"

#include "authentication/auth_notifier.h"
#include "common/navigation_context.h"
#include "core/usecases/storage_sync_policy.h"
#include "data/database/tavrolo_database.h"
#include "features/planning/data/planning_settings_repository.h"
#include "features/planning/data/planning_use_cases.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "features/planning/garmin/garmin_api_service.h"
#include "features/planning/garmin/garmin_fit_workout_exporter.h"
#include "features/planning/garmin/garmin_template_export_service.h"
#include "features/planning/state/fit_export_folder.h"
#include "features/routes/route_plan.h"
#include "features/training/capacity/uuid_generator.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QPointer>
#include <QUuid>

#include <algorithm>

namespace tavrolo::planning {

struct PlanningState::State
{
    PlanningStateServices services;
    std::shared_ptr<const GarminApiService> garminApi;
    std::shared_ptr<const GarminTemplateExportService> templateExport;
    QPointer<PlanningState> owner;
    bool disposed = false;

    std::vector<TrainingSessionTemplate> templates;
    std::vector<PlannedTrainingSession> plannedSessions;
    std::vector<GarminWorkout> garminWorkouts;
    bool isLoading = false;
    bool isLoadingGarminWorkouts = false;
    bool hasGarminIntegration = false;
    PlanningSettings settings;

    std::shared_ptr<void> templatesSubscription;
    std::shared_ptr<void> sessionsSubscription;

    void notify() const
    {
        if (!disposed && owner)
            emit owner->changed();
    }

    [[nodiscard]] std::shared_ptr<common::NavigationContext> navigationContext() const
    {
        if (!services.registry)
            return nullptr;
        auto context = services.registry->tryFind<common::NavigationContext>();
        if (context && !context->isMounted())
            return nullptr;
        return context;
    }

    [[nodiscard]] QString newId() const
    {
        if (services.registry) {
            if (const auto ids = services.registry->tryFind<training::UuidGenerator>())
                return ids->v4();
        }
        return QUuid::createUuid().toString(QUuid::WithoutBraces);
    }

    [[nodiscard]] const TrainingSessionTemplate *findTemplate(const QString &id) const
    {
        for (const auto &candidate : templates) {
            if (candidate.id == id)
                return &candidate;
        }
        return nullptr;
    }

    [[nodiscard]] std::optional<PlannedTrainingSession> findSession(const QString &id) const
    {
        for (const auto &candidate : plannedSessions) {
            if (candidate.id == id)
                return candidate;
        }
        return std::nullopt;
    }
};

namespace {

using StatePtr = std::shared_ptr<PlanningState::State>;
using LinkStatusMap = QHash<QString, SessionLinkStatus>;

logging::Logger &log()
{
    return logging::getLogger();
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

std::optional<std::int64_t> numericScheduleId(const std::optional<QString> &id)
{
    if (!id || id->trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = id->trimmed().toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

// 09:00, 11:00 … and from the seventh session on 21:00.
int importHour(int index)
{
    return std::clamp(9 + 2 * index, 6, 21);
}

struct ImportedRouteTemplate
{
    QString title;
    WorkoutType type;
};

ImportedRouteTemplate routeTemplateFor(routes::RoutePlanFocus focus)
{
    switch (focus) {
    case routes::RoutePlanFocus::Practice:
        return {QStringLiteral("Route Practice Block"), WorkoutType::run};
    case routes::RoutePlanFocus::Endurance:
        return {QStringLiteral("Route Endurance"), WorkoutType::bike};
    case routes::RoutePlanFocus::Exploration:
        break;
    }
    return {QStringLiteral("Route Exploration"), WorkoutType::walk};
}

struct SnackbarText
{
    QString title;
    QString text;
};

SnackbarText garminErrorText(const QString &message, std::optional<int> statusCode)
{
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

PlannedTrainingSession importedSession(const StatePtr &s,
                                       const QDate &day,
                                       int index,
                                       const QString &templateId,
                                       const std::optional<QString> &blockId)
{
    const common::DateTime now = common::DateTime::now();
    PlannedTrainingSession session;
    session.id = s->newId();
    session.templateId = templateId;
    session.scheduledDate =
        common::DateTime::local(day.year(), day.month(), day.day(), importHour(index));
    session.status = PlannedSessionStatus::scheduled;
    session.createdDate = now;
    session.modifiedDate = now;
    session.trainingBlockId = blockId;
    return session;
}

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

TrainingSessionTemplate withGarminId(const TrainingSessionTemplate &source, const QString &id)
{
    TrainingSessionTemplateChanges changes;
    changes.garminWorkoutId = id;
    changes.modifiedDate = common::DateTime::now();
    return source.copyWith(changes);
}

TrainingSessionTemplate newRouteTemplate(const StatePtr &s,
                                         const QString &title,
                                         WorkoutType type,
                                         const QString &description)
{
    TrainingSessionTemplate made;
    made.id = s->newId();
    made.title = title;
    made.workoutType = type;
    made.description = description;
    made.createdDate = common::DateTime::now();
    return made;
}

QCoro::Task<void> scheduleToAppleWatch(StatePtr s)
{
    // This platform has no watch scheduling.
    if (s->settings.appleWatchAutoExportEnabled)
        log().debug(QStringLiteral("AppleWorkoutKitNotifier not available - skipping watch sync"));
    co_return;
}

QCoro::Task<void> removeFromAppleWatch(StatePtr)
{
    co_return;
}

QCoro::Task<void> showGarminApiErrorSnackbar(std::shared_ptr<common::NavigationContext> context,
                                             QString message,
                                             std::optional<int> statusCode)
{
    const SnackbarText text = garminErrorText(message, statusCode);
    auto pending1 = context->showErrorSnackbar(text.title, text.text);
    co_await std::move(pending1);
}

// The FIT export folder, or empty (logged) when there is none.
QString fitExportFolder(const StatePtr &s)
{
    if (!s->navigationContext())
        throw std::runtime_error("No navigation context");
    const QString appDirectory = s->services.appDirectory ? s->services.appDirectory() : QString();
    if (appDirectory.isEmpty()) {
        log().warning(QStringLiteral("App directory not available for Garmin export"));
        return {};
    }
    return PlanningSettings::getGarminExportPath(appDirectory);
}

// `scheduleOnGarmin` false leaves out the workout-API step.
QCoro::Task<void>
exportSessionIfEnabled(StatePtr s, PlannedTrainingSession session, bool scheduleOnGarmin = true)
{
    std::exception_ptr failure;
    try {
        std::optional<TrainingSessionTemplate> workoutTemplate;
        if (const auto *found = s->findTemplate(session.templateId))
            workoutTemplate = *found;
        else
            log().warning(QStringLiteral("Template not found for session ") + session.id);

        if (scheduleOnGarmin && s->settings.garminApiExportEnabled && workoutTemplate) {
            log().debug(QStringLiteral("Exporting session ") + session.id
                        + QStringLiteral(" via Garmin API"));
            if (!workoutTemplate->garminWorkoutId || workoutTemplate->garminWorkoutId->isEmpty()) {
                const QString title = workoutTemplate->title;
                log().debug(QStringLiteral("Template ") + quoted(title)
                            + QStringLiteral(" not synced to Garmin. Syncing on the fly..."));
                std::exception_ptr syncFailure;
                std::optional<QString> workoutId;
                try {
                    auto pending2 = s->templateExport->syncTemplateToGarmin(*workoutTemplate);
                    workoutId = co_await std::move(pending2);
                    if (workoutId) {
                        TrainingSessionTemplate synced = withGarminId(*workoutTemplate, *workoutId);
                        auto pending3 = s->services.templateRepository->updateTemplate(synced);
                        co_await std::move(pending3);
                        log().info(QStringLiteral("Successfully synced template ") + quoted(title)
                                   + QStringLiteral(" to Garmin - ID: ") + *workoutId);
                        workoutTemplate = std::move(synced);
                    } else {
                        log().warning(
                            QStringLiteral("Failed to sync template ") + quoted(title)
                            + QStringLiteral(" to Garmin - skipping API export silently"));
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
                const GarminApiExportResult result = co_await std::move(pending4);
                if (result.success) {
                    log().info(QStringLiteral("Successfully exported session ") + session.id
                               + QStringLiteral(" via Garmin API - Workout ID: ")
                               + result.workoutId.value_or(QString())
                               + QStringLiteral(", Schedule ID: ")
                               + result.scheduleId.value_or(QString()));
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
                    if (const auto context = s->navigationContext()) {
                        auto pending6 = context->showSuccessSnackbar(
                            QStringLiteral("Workout synced to Garmin Connect"),
                            workoutTemplate->title
                                + QStringLiteral(" has been added to your Garmin calendar"));
                        co_await std::move(pending6);
                    }
                } else {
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

        if (s->settings.garminExportEnabled) {
            const QString folder = fitExportFolder(s);
            if (!folder.isEmpty()) {
                std::vector<PlannedTrainingSession> sessions{session};
                std::vector<TrainingSessionTemplate> templates;
                if (workoutTemplate)
                    templates.push_back(*workoutTemplate);
                const auto written =
                    GarminFitWorkoutExporter::exportPlannedSessions(folder, sessions, templates);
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
    if (failure) {
        log().error(QStringLiteral("Error during export for session ") + session.id
                    + QStringLiteral(": ") + runtime::errorMessage(failure));
    }
}

QCoro::Task<void> syncAndExportTemplate(StatePtr s, TrainingSessionTemplate workoutTemplate)
{
    std::exception_ptr failure;
    try {
        if (s->settings.garminApiExportEnabled) {
            log().debug(QStringLiteral("Syncing template ") + workoutTemplate.id
                        + QStringLiteral(" to Garmin API"));
            auto pending8 = s->templateExport->syncTemplateToGarmin(workoutTemplate);
            const std::optional<QString> workoutId = co_await std::move(pending8);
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

QCoro::Task<void> loadSettings(StatePtr s)
{
    auto pending10 = s->services.loadSettings();
    s->settings = co_await std::move(pending10);
    s->notify();
}

QCoro::Task<void> loadSettingsAtStart(StatePtr s)
{
    // A store that cannot be read leaves every switch off rather than reaching the process
    // handler.
    std::exception_ptr failure;
    try {
        auto pending11 = loadSettings(s);
        co_await std::move(pending11);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        log().error(QStringLiteral("Failed to load planning settings: ")
                        + runtime::errorMessage(failure),
                    runtime::errorMessage(failure));
    }
}

QCoro::Task<void> loadTemplates(StatePtr s)
{
    s->isLoading = true;
    s->notify();
    std::exception_ptr failure;
    try {
        auto pending12 = s->services.templateRepository->getTemplates();
        s->templates = co_await std::move(pending12);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        log().error(QStringLiteral("Failed to load templates: ") + runtime::errorMessage(failure));
    s->isLoading = false;
    s->notify();
}

QCoro::Task<void> loadPlannedSessions(StatePtr s)
{
    std::exception_ptr failure;
    try {
        auto pending13 = s->services.plannedSessionRepository->getPlannedSessions();
        auto sessions = co_await std::move(pending13);
        s->plannedSessions.clear();
        s->plannedSessions.insert(s->plannedSessions.end(),
                                  std::make_move_iterator(sessions.begin()),
                                  std::make_move_iterator(sessions.end()));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        log().error(QStringLiteral("Failed to load planned sessions: ")
                    + runtime::errorMessage(failure));
    }
}

QCoro::Task<LinkStatusMap> linkStatus(StatePtr s)
{
    std::exception_ptr failure;
    LinkStatusMap statuses;
    try {
        if (s->services.linkingService) {
            auto pending14 =
                s->services.linkingService->getSessionLinkingStatus(s->plannedSessions);
            statuses = co_await std::move(pending14);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        log().error(QStringLiteral("Failed to get session link status"),
                    runtime::errorMessage(failure));
        co_return LinkStatusMap{};
    }
    s->notify();
    co_return statuses;
}

QCoro::Task<void> loadSessionLinkStatus(StatePtr s)
{
    std::exception_ptr failure;
    try {
        auto pending15 = linkStatus(s);
        (void)co_await std::move(pending15);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        log().error(QStringLiteral("Failed to load session link status: ")
                    + runtime::errorMessage(failure));
    }
}

void checkGarminIntegration(const StatePtr &s)
{
    try {
        const auto &auth = s->services.authNotifier;
        if (!auth || !auth->userRecord()) {
            log().debug(
                QStringLiteral("User not authenticated, skipping Garmin integration check"));
            s->hasGarminIntegration = false;
        } else {
            const auto &integrations = auth->userRecord()->integrations;
            s->hasGarminIntegration =
                std::any_of(integrations.begin(), integrations.end(), [](const auto &entry) {
                    return entry.name == QLatin1String("garmin");
                });
            log().debug(
                QStringLiteral("Garmin integration: ")
                + (s->hasGarminIntegration ? QStringLiteral("true") : QStringLiteral("false")));
        }
    } catch (...) {
        log().error(QStringLiteral("Error checking Garmin integration: ") + runtime::errorMessage(),
                    runtime::errorMessage());
        s->hasGarminIntegration = false;
    }
    s->notify();
}

QCoro::Task<void> afterSessionsEvent(StatePtr s)
{
    auto pending16 = linkStatus(s);
    (void)co_await std::move(pending16);
    s->notify();
}

void subscribe(const StatePtr &s)
{
    const std::weak_ptr<PlanningState::State> weak = s;
    s->templatesSubscription = s->services.templateRepository->templatesStream(
        [weak](std::vector<TrainingSessionTemplate> templates) {
            if (const auto state = weak.lock(); state && !state->disposed) {
                state->templates = std::move(templates);
                state->notify();
            }
        },
        [](const QString &error) {
            log().error(QStringLiteral("Failed to load templates: ") + error);
        });
    s->sessionsSubscription = s->services.plannedSessionRepository->plannedSessionsStream(
        [weak](std::vector<PlannedTrainingSession> sessions) {
            const auto state = weak.lock();
            if (!state || state->disposed)
                return;
            state->plannedSessions.clear();
            state->plannedSessions.insert(state->plannedSessions.end(),
                                          std::make_move_iterator(sessions.begin()),
                                          std::make_move_iterator(sessions.end()));
            runtime::fireAndForget(afterSessionsEvent(state),
                                   QStringLiteral("planned sessions changed"));
        },
        [](const QString &error) {
            log().error(QStringLiteral("Failed to load planned sessions: ") + error);
        });
}

QCoro::Task<bool> savePlannedSessionIn(StatePtr s, PlannedTrainingSession session)
{
    std::exception_ptr failure;
    try {
        SavePlannedTrainingSessionParams params{session};
        auto pending17 = s->services.savePlannedSession->call(params);
        const auto result = co_await std::move(pending17);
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

// A schedule on the session's old day or of its old workout must not stay in the Garmin
// calendar next to the new one.
QCoro::Task<void> deleteOutdatedSchedule(StatePtr s, QString sessionId, std::int64_t scheduleId)
{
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

QCoro::Task<bool> updatePlannedSessionIn(StatePtr s, PlannedTrainingSession session)
{
    std::exception_ptr failure;
    try {
        const std::optional<PlannedTrainingSession> stored = s->findSession(session.id);
        const bool moved = stored
                           && (stored->scheduledDate != session.scheduledDate
                               || stored->templateId != session.templateId);
        bool exportToGarmin = true;
        if (s->settings.garminApiExportEnabled && stored) {
            const auto oldSchedule = numericScheduleId(stored->garminScheduleId);
            if (moved && oldSchedule) {
                auto pending21 = deleteOutdatedSchedule(s, session.id, *oldSchedule);
                co_await std::move(pending21);
                session.garminScheduleId.reset();
            } else if (!moved && numericScheduleId(session.garminScheduleId)) {
                // Already on the right day with the right workout: a second schedule would
                // duplicate it.
                exportToGarmin = false;
            }
        }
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

QCoro::Task<bool> deletePlannedSessionIn(StatePtr s, QString id)
{
    std::exception_ptr failure;
    try {
        const std::optional<PlannedTrainingSession> found = s->findSession(id);
        if (found) {
            if (const auto scheduleId = numericScheduleId(found->garminScheduleId)) {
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
        std::erase_if(s->plannedSessions, [&id](const auto &entry) { return entry.id == id; });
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

QCoro::Task<std::optional<TrainingSessionTemplate>>
ensureImportedRouteTemplate(StatePtr s, routes::RoutePlan plan, bool prefixTitle)
{
    const ImportedRouteTemplate kind = routeTemplateFor(plan.focus);
    const QString title =
        prefixTitle ? plan.routeName + QStringLiteral(": ") + kind.title : kind.title;
    const QString wanted = title.trimmed().toLower();
    for (const auto &existing : s->templates) {
        if (existing.title.trimmed().toLower() == wanted)
            co_return existing;
    }
    TrainingSessionTemplate made = newRouteTemplate(s, title, kind.type, plan.title);
    auto pending31 = saveTemplateIn(s, made);
    if (co_await std::move(pending31))
        co_return made;
    co_return std::nullopt;
}

QCoro::Task<int> importTrainingBlockIn(StatePtr s, TrainingBlock block)
{
    const std::vector<TrainingBlockImportDraft> drafts = buildTrainingBlockImportDrafts(block);
    const QString blockId = s->newId();
    int stored = 0;
    for (const auto &draft : drafts) {
        if (draft.sessionCount < 1 || !draft.templateId || !s->findTemplate(*draft.templateId))
            continue;
        const QDate day = draft.date.toLocal().date();
        for (int i = 0; i < draft.sessionCount; ++i) {
            PlannedTrainingSession session = importedSession(s, day, i, *draft.templateId, blockId);
            auto pending32 = savePlannedSessionIn(s, std::move(session));
            if (co_await std::move(pending32))
                ++stored;
        }
    }
    co_return stored;
}

QCoro::Task<int> importRoutePlanIn(StatePtr s,
                                   bool keepRestDays,
                                   routes::RoutePlan plan,
                                   bool prefixTitle,
                                   std::optional<common::DateTime> startDate)
{
    const common::DateTime start = startDate.value_or(plan.startDate).toLocal().startOfDay();
    const std::vector<RoutePlanImportDraft> drafts =
        buildRoutePlanImportDrafts(start, keepRestDays, plan);
    auto pending33 = ensureImportedRouteTemplate(s, plan, prefixTitle);
    const std::optional<TrainingSessionTemplate> routeTemplate = co_await std::move(pending33);
    if (!routeTemplate)
        co_return 0;
    int stored = 0;
    for (const auto &draft : drafts) {
        const QDate day = draft.date.toLocal().date();
        for (int i = 0; i < draft.sessionCount; ++i) {
            PlannedTrainingSession session =
                importedSession(s, day, i, routeTemplate->id, std::nullopt);
            auto pending34 = savePlannedSessionIn(s, std::move(session));
            if (co_await std::move(pending34))
                ++stored;
        }
    }
    co_return stored;
}

QCoro::Task<void> refreshIn(StatePtr s)
{
    s->isLoading = true;
    s->notify();
    std::exception_ptr failure;
    try {
        auto pending35 = loadSettings(s);
        co_await std::move(pending35);
        auto pending36 = loadTemplates(s);
        co_await std::move(pending36);
        auto pending37 = loadPlannedSessions(s);
        co_await std::move(pending37);
        checkGarminIntegration(s);
    } catch (...) {
        failure = std::current_exception();
    }
    s->isLoading = false;
    s->notify();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> loadGarminWorkoutsIn(StatePtr s)
{
    if (!s->hasGarminIntegration) {
        log().warning(QStringLiteral("Cannot load Garmin workouts - no Garmin integration"));
        co_return;
    }
    s->isLoadingGarminWorkouts = true;
    s->notify();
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
    s->isLoadingGarminWorkouts = false;
    s->notify();
}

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

} // namespace

PlanningStateServices PlanningStateServices::fromRegistry(runtime::ServiceRegistry &registry,
                                                          const QString &settingsFolderPath)
{
    PlanningStateServices services;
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
    services.loadSettings = [settingsRepository] {
        return settingsRepository->loadPlanningSettings();
    };
    services.appDirectory = &fitExportApplicationFolder;
    services.registry = &registry;
    return services;
}

PlanningState::PlanningState(PlanningStateServices services, QObject *parent)
    : QObject(parent)
    , m_state(std::make_shared<State>())
{
    m_state->garminApi = services.registry
                             ? std::make_shared<const GarminApiService>(*services.registry)
                             : std::make_shared<const GarminApiService>();
    m_state->templateExport =
        std::make_shared<const GarminTemplateExportService>(m_state->garminApi);
    m_state->services = std::move(services);
    m_state->owner = this;

    runtime::fireAndForget(loadSettingsAtStart(m_state), QStringLiteral("planning settings"));
    runtime::fireAndForget(loadTemplates(m_state), QStringLiteral("planning templates"));
    runtime::fireAndForget(loadPlannedSessions(m_state), QStringLiteral("planned sessions"));
    runtime::fireAndForget(loadSessionLinkStatus(m_state), QStringLiteral("session links"));
    checkGarminIntegration(m_state);
    subscribe(m_state);
}

PlanningState::~PlanningState()
{
    dispose();
}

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

bool PlanningState::isLoading() const
{
    return m_state->isLoading;
}

QString PlanningState::appDirectory() const
{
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

QCoro::Task<int> PlanningState::importTrainingBlockToPlanning(TrainingBlock block)
{
    return importTrainingBlockIn(m_state, std::move(block));
}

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

void PlanningState::dispose()
{
    m_state->templatesSubscription.reset();
    m_state->sessionsSubscription.reset();
    m_state->disposed = true;
}

} // namespace tavrolo::planning
