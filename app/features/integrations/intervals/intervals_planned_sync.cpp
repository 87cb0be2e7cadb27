#include "features/integrations/intervals/intervals_planned_sync.h"

#include "common/json_member.h"
#include "features/integrations/integration_services.h"
#include "features/integrations/intervals/intervals_api_client.h"
#include "features/integrations/intervals/intervals_event_mapping.h"
#include "features/integrations/intervals/intervals_workout_mapping.h"
#include "features/planning/data/planning_settings_repository.h"
#include "features/planning/planning_repositories.h"
#include "features/training/capacity/uuid_generator.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace tavrolo::intervals {

namespace {

using planning::PlannedTrainingSession;
using planning::TrainingSessionTemplate;
using Services = std::shared_ptr<const IntervalsPlannedSyncServices>;

QString plannedSyncDisplayName()
{
    return integrations::getIntegrationDisplayName(QString::fromLatin1(intervalsLinkSource));
}

common::DateTime plannedSyncNow(const IntervalsPlannedSyncServices &services)
{
    const auto clock = services.clock ? services.clock : runtime::Clock::shared();
    return common::DateTime::fromQDateTime(clock->now());
}

QString plannedSyncTemplateId(const IntervalsPlannedSyncServices &services)
{
    if (services.uuid)
        return services.uuid->v4();
    return training::UuidGenerator().v4();
}

integrations::IntegrationMetadata intervalsLinkTo(qint64 externalId, const common::DateTime &now)
{
    return {.source = QString::fromLatin1(intervalsLinkSource),
            .externalId = QString::number(externalId),
            .lastSynced = now,
            .lastModifiedBySource = now};
}

/// The integer "id" of a create answer; anything else breaks the phase.
qint64 createdRecordId(const IntervalsObject &answer)
{
    const auto *id = common::jsonMember(answer, "id");
    if (!id || !id->is_number_integer())
        throw std::runtime_error("The created record's answer has no integer id");
    return id->get<qint64>();
}

bool isIntervalsLink(const std::optional<integrations::IntegrationMetadata> &link)
{
    return link && link->source == QLatin1String(intervalsLinkSource);
}

std::optional<common::DateTime>
remoteUpdateTime(const IntervalsObject &record, const char *what, const QString &id)
{
    const std::optional<common::DateTime> updated = intervalsUpdatedTime(record);
    const auto field = record.find("updated");
    if (!updated && field != record.end() && field->is_string())
        logging::getLogger().warning(QStringLiteral("Failed to parse updated date for ")
                                     + QString::fromLatin1(what) + u' ' + id);
    return updated;
}

/// Whether the remote record replaces the linked local `kind` ("template", "session"); a
/// skip is logged.
bool takesRemoteVersion(const char *kind,
                        const QString &localId,
                        const std::optional<common::DateTime> &localModified,
                        const std::optional<common::DateTime> &remoteUpdated)
{
    const QString skipping =
        QStringLiteral("Skipping ") + QString::fromLatin1(kind) + u' ' + localId;
    if (!remoteUpdated) {
        logging::getLogger().debug(skipping + QStringLiteral(" - no timestamp for comparison"));
        return false;
    }
    if (isRemoteNewer(localModified, remoteUpdated))
        return true;
    logging::getLogger().debug(skipping + QStringLiteral(" - Tavrolo version is newer"));
    return false;
}

/// The id of the `what` ("workout", "event") the service created, logged; none, with a
/// warning, when it refused to create it.
std::optional<qint64> loggedCreatedId(const IntervalsResult<IntervalsObject> &created,
                                      const char *what)
{
    auto &logger = logging::getLogger();
    if (!created) {
        logger.warning(QStringLiteral("Failed to create ") + QString::fromLatin1(what)
                       + QStringLiteral(": ") + created.error());
        return std::nullopt;
    }
    const qint64 id = createdRecordId(created.value());
    logger.debug(QStringLiteral("Created ") + QString::fromLatin1(what) + QStringLiteral(" in ")
                 + plannedSyncDisplayName() + QStringLiteral(": ") + QString::number(id));
    return id;
}

/// The count of a push phase, or none, with `failureText` logged, when it failed.
QCoro::Task<std::optional<int>> pushedCount(QCoro::Task<int> pushing, QString failureText)
{
    std::exception_ptr failure;
    try {
        const int count = co_await std::move(pushing);
        co_return count;
    } catch (...) {
        failure = std::current_exception();
    }
    logging::getLogger().error(failureText, runtime::errorMessage(failure));
    co_return std::nullopt;
}

/// The local template a lost link left behind: the workout was pushed from it (its
/// "external_id" is the template's id) but the link was never stored.
std::optional<std::size_t> unlinkedOrigin(const IntervalsObject &workout,
                                          const std::vector<TrainingSessionTemplate> &templates)
{
    const auto *external = common::jsonMember(workout, "external_id");
    if (!external || !external->is_string())
        return std::nullopt;
    const QString id = QString::fromStdString(external->get<std::string>());
    for (std::size_t index = 0; index < templates.size(); ++index) {
        if (templates[index].id == id && !templates[index].integration)
            return index;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<int>> pullWorkouts(Services services)
{
    auto &logger = logging::getLogger();
    logger.debug(QStringLiteral("Phase 1: Pulling workouts from ") + plannedSyncDisplayName()
                 + QStringLiteral(" Library"));
    auto listing = services->client->listWorkouts();
    const IntervalsResult<IntervalsList> listed = co_await std::move(listing);
    if (!listed) {
        logger.warning(QStringLiteral("Failed to list workouts: ") + listed.error());
        co_return std::nullopt;
    }
    int count = 0;
    // Read at the first workout that may have come from a lost link, then kept current.
    std::optional<std::vector<TrainingSessionTemplate>> localTemplates;
    for (const IntervalsObject &workout : listed.value()) {
        std::exception_ptr failure;
        try {
            const std::optional<QString> id = intervalsIdText(workout);
            if (!id) {
                logger.warning(QStringLiteral("Workout missing id, skipping"));
                continue;
            }
            const std::optional<common::DateTime> updated =
                remoteUpdateTime(workout, "workout", *id);
            auto lookup = services->templates->getTemplateByIntegrationId(*id);
            const std::optional<TrainingSessionTemplate> linked = co_await std::move(lookup);
            const common::DateTime now = plannedSyncNow(*services);
            if (linked) {
                if (takesRemoteVersion("template", linked->id, linked->modifiedDate, updated)) {
                    auto update = services->templates->updateTemplate(
                        updateTemplateFromWorkout(*linked, updated, workout, now));
                    co_await std::move(update);
                    ++count;
                    logger.debug(QStringLiteral("Updated template from Intervals workout: ")
                                 + linked->id);
                }
                continue;
            }
            if (workout.contains("external_id") && !localTemplates) {
                auto reading = services->templates->getTemplates();
                localTemplates = co_await std::move(reading);
            }
            if (const auto origin =
                    localTemplates ? unlinkedOrigin(workout, *localTemplates) : std::nullopt) {
                TrainingSessionTemplate &template_ = (*localTemplates)[*origin];
                template_.integration = integrations::IntegrationMetadata{
                    .source = QString::fromLatin1(intervalsLinkSource),
                    .externalId = *id,
                    .lastSynced = now,
                    .lastModifiedBySource = updated,
                };
                auto update = services->templates->updateTemplate(template_);
                co_await std::move(update);
                ++count;
                logger.debug(QStringLiteral("Linked template ") + template_.id
                             + QStringLiteral(" to Intervals workout: ") + *id);
                continue;
            }
            const TrainingSessionTemplate made =
                workoutToTemplate(updated, *id, workout, now, plannedSyncTemplateId(*services));
            auto save = services->templates->saveTemplate(made);
            co_await std::move(save);
            ++count;
            logger.debug(QStringLiteral("Created template from Intervals workout: ") + made.id);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            logger.error(QStringLiteral("Error processing workout"),
                         runtime::errorMessage(failure));
    }
    logger.debug(QStringLiteral("Phase 1 complete: %1 workouts processed").arg(count));
    co_return count;
}

/// The template of the event's workout: remembered, linked, or fetched and created; none when
/// the workout cannot be fetched.
QCoro::Task<std::optional<QString>>
templateForWorkout(Services services, std::map<qint64, QString> *known, qint64 workoutId)
{
    auto &logger = logging::getLogger();
    if (const auto found = known->find(workoutId); found != known->end())
        co_return found->second;
    const QString workoutText = QString::number(workoutId);
    auto lookup = services->templates->getTemplateByIntegrationId(workoutText);
    const std::optional<TrainingSessionTemplate> linked = co_await std::move(lookup);
    QString templateId;
    if (linked) {
        templateId = linked->id;
    } else {
        logger.debug(QStringLiteral("Template for workout ") + workoutText
                     + QStringLiteral(" not found locally, fetching from Intervals"));
        auto fetching = services->client->getWorkout(workoutId);
        const IntervalsResult<IntervalsObject> fetched = co_await std::move(fetching);
        if (!fetched) {
            logger.warning(QStringLiteral("Failed to fetch workout ") + workoutText
                           + QStringLiteral(": ") + fetched.error()
                           + QStringLiteral(", skipping event"));
            co_return std::nullopt;
        }
        const TrainingSessionTemplate made = workoutToTemplate(std::nullopt,
                                                               workoutText,
                                                               fetched.value(),
                                                               plannedSyncNow(*services),
                                                               plannedSyncTemplateId(*services));
        auto save = services->templates->saveTemplate(made);
        co_await std::move(save);
        logger.debug(QStringLiteral("Created template from fetched workout: ") + made.id);
        templateId = made.id;
    }
    (*known)[workoutId] = templateId;
    co_return templateId;
}

QCoro::Task<std::optional<PlannedTrainingSession>> sessionWithId(Services services, QString id)
{
    auto reading = services->sessions->getPlannedSessions();
    const std::vector<PlannedTrainingSession> all = co_await std::move(reading);
    for (const PlannedTrainingSession &session : all) {
        if (session.id == id)
            co_return session;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<int>>
pullEvents(Services services, common::DateTime start, common::DateTime end)
{
    auto &logger = logging::getLogger();
    logger.debug(QStringLiteral("Phase 2: Pulling events from ") + plannedSyncDisplayName()
                 + QStringLiteral(" Calendar"));
    auto listing = services->client->listEvents(start, end);
    const IntervalsResult<IntervalsList> listed = co_await std::move(listing);
    if (!listed) {
        logger.warning(QStringLiteral("Failed to list events: ") + listed.error());
        co_return std::nullopt;
    }
    int count = 0;
    std::map<qint64, QString> templates;
    for (const IntervalsObject &event : listed.value()) {
        std::exception_ptr failure;
        try {
            const std::optional<QString> id = intervalsIdText(event);
            if (!id) {
                logger.warning(QStringLiteral("Event missing id, skipping"));
                continue;
            }
            const auto *workoutField = common::presentJsonMember(event, "plan_workout_id");
            if (!workoutField) {
                logger.warning(QStringLiteral("Event ") + *id
                               + QStringLiteral(" has no plan_workout_id, skipping"));
                continue;
            }
            if (!workoutField->is_number_integer())
                throw IntervalsMappingError("plan_workout_id is not an integer");
            auto finding = templateForWorkout(services, &templates, workoutField->get<qint64>());
            const std::optional<QString> templateId = co_await std::move(finding);
            if (!templateId)
                continue;
            const std::optional<common::DateTime> updated = remoteUpdateTime(event, "event", *id);
            auto lookup = services->sessions->getSessionByIntegrationId(*id);
            const std::optional<PlannedTrainingSession> linked = co_await std::move(lookup);
            const common::DateTime now = plannedSyncNow(*services);
            if (linked) {
                if (takesRemoteVersion("session", linked->id, linked->modifiedDate, updated)) {
                    auto update = services->sessions->updatePlannedSession(
                        updateSessionFromEvent(event, *linked, updated, *templateId, now));
                    co_await std::move(update);
                    ++count;
                    logger.debug(QStringLiteral("Updated session from Intervals event: ")
                                 + linked->id);
                }
                continue;
            }
            bool takeExternalId = true;
            if (const std::optional<QString> external = eventExternalId(event)) {
                auto holding = sessionWithId(services, *external);
                const std::optional<PlannedTrainingSession> holder = co_await std::move(holding);
                takeExternalId = mayTakeExternalId(event, holder);
            }
            const PlannedTrainingSession made =
                intervalsEventToPlannedSession(event, *templateId, now, takeExternalId);
            auto save = services->sessions->savePlannedSession(made);
            co_await std::move(save);
            ++count;
            logger.debug(QStringLiteral("Created session from Intervals event: ") + made.id);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            logger.error(QStringLiteral("Error processing event"), runtime::errorMessage(failure));
    }
    logger.debug(QStringLiteral("Phase 2 complete: %1 events processed").arg(count));
    co_return count;
}

QCoro::Task<int> pushTemplatesOrThrow(Services services)
{
    auto &logger = logging::getLogger();
    auto reading = services->templates->getTemplates();
    const std::vector<TrainingSessionTemplate> all = co_await std::move(reading);
    int count = 0;
    for (const TrainingSessionTemplate &template_ : all) {
        if (template_.integration)
            continue;
        std::optional<IntervalsObject> doc;
        if (!template_.structure.empty())
            doc = IntervalsWorkoutMapper::toWorkoutDoc(template_.structure);
        auto creating = services->client->createWorkout(template_.title,
                                                        mapWorkoutType(template_.workoutType),
                                                        template_.id,
                                                        template_.description,
                                                        doc);
        const IntervalsResult<IntervalsObject> created = co_await std::move(creating);
        const std::optional<qint64> workoutId = loggedCreatedId(created, "workout");
        if (!workoutId)
            continue;
        TrainingSessionTemplate linked = template_;
        linked.integration = intervalsLinkTo(*workoutId, plannedSyncNow(*services));
        auto update = services->templates->updateTemplate(linked);
        co_await std::move(update);
        logger.debug(QStringLiteral("Saved integration metadata to template: ") + linked.id);
        ++count;
    }
    co_return count;
}

QCoro::Task<std::optional<int>> pushTemplates(Services services)
{
    auto &logger = logging::getLogger();
    logger.debug(QStringLiteral("Phase 3: Pushing templates to ") + plannedSyncDisplayName()
                 + QStringLiteral(" Library"));
    auto counting =
        pushedCount(pushTemplatesOrThrow(services), QStringLiteral("Error pushing templates"));
    co_return co_await std::move(counting);
}

/// The workout id of a template link: its external id as a decimal integer.
qint64 linkedWorkoutId(const integrations::IntegrationMetadata &link)
{
    bool ok = false;
    const qint64 id = link.externalId ? link.externalId->toLongLong(&ok, 10) : 0;
    if (!ok)
        throw std::runtime_error("The template's link holds no workout id");
    return id;
}

qint64 plannedDurationSeconds(const TrainingSessionTemplate &template_)
{
    const double seconds = template_.totalTimePlanned.value_or(1.0) * 3600.0;
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 1.0e12)
        throw std::runtime_error("The template's planned time is not a duration");
    return static_cast<qint64>(std::trunc(seconds));
}

QCoro::Task<int>
pushSessionsOrThrow(Services services, common::DateTime start, common::DateTime end)
{
    auto &logger = logging::getLogger();
    auto reading = services->sessions->getPlannedSessionsForDateRange(start, end);
    const std::vector<PlannedTrainingSession> sessions = co_await std::move(reading);
    int count = 0;
    for (const PlannedTrainingSession &session : sessions) {
        if (session.integration)
            continue;
        auto templateReading = services->templates->getTemplates();
        const std::vector<TrainingSessionTemplate> templates = co_await std::move(templateReading);
        const TrainingSessionTemplate *template_ = nullptr;
        for (const TrainingSessionTemplate &candidate : templates) {
            if (candidate.id == session.templateId) {
                template_ = &candidate;
                break;
            }
        }
        // A template linked to another service holds that service's id, not a workout here.
        if (template_ == nullptr || !isIntervalsLink(template_->integration)) {
            logger.warning(QStringLiteral("Session ") + session.id
                           + QStringLiteral(" references unsynced template, skipping"));
            continue;
        }
        const qint64 workoutId = linkedWorkoutId(*template_->integration);
        const IntervalsObject event =
            plannedSessionToIntervalsEvent(workoutId, session, plannedDurationSeconds(*template_));
        auto creating = services->client->createEvent(
            QString::fromStdString(event["start_date_local"].get<std::string>()),
            QString::fromStdString(event["end_date_local"].get<std::string>()),
            session.id,
            workoutId);
        const IntervalsResult<IntervalsObject> created = co_await std::move(creating);
        const std::optional<qint64> eventId = loggedCreatedId(created, "event");
        if (!eventId)
            continue;
        PlannedTrainingSession linked = session;
        linked.integration = intervalsLinkTo(*eventId, plannedSyncNow(*services));
        auto update = services->sessions->updatePlannedSession(linked);
        co_await std::move(update);
        logger.debug(QStringLiteral("Saved integration metadata to session: ") + linked.id);
        ++count;
    }
    co_return count;
}

QCoro::Task<std::optional<int>>
pushSessions(Services services, common::DateTime start, common::DateTime end)
{
    auto &logger = logging::getLogger();
    logger.debug(QStringLiteral("Phase 4: Pushing sessions to ") + plannedSyncDisplayName()
                 + QStringLiteral(" Calendar"));
    auto counting = pushedCount(pushSessionsOrThrow(services, start, end),
                                QStringLiteral("Error pushing sessions"));
    co_return co_await std::move(counting);
}

IntervalsPlannedSyncResult plannedSyncResult(const std::optional<int> &workouts,
                                             const std::optional<int> &sessions,
                                             int failed)
{
    if (failed == 4)
        return IntervalsPlannedSyncFailure{QStringLiteral("All sync phases failed")};
    if (failed > 0)
        return IntervalsPlannedSyncPartial{4 - failed, failed};
    logging::getLogger().debug(QStringLiteral("Planned session sync completed successfully"));
    return IntervalsPlannedSyncSuccess{*workouts, *sessions};
}

QCoro::Task<IntervalsPlannedSyncResult>
syncPlannedAll(Services services, common::DateTime start, common::DateTime end)
{
    auto &logger = logging::getLogger();
    std::exception_ptr failure;
    try {
        logger.debug(QStringLiteral("Starting planned session sync from ") + start.toIso8601String()
                     + QStringLiteral(" to ") + end.toIso8601String());
        auto first = pullWorkouts(services);
        const std::optional<int> workouts = co_await std::move(first);
        auto second = pullEvents(services, start, end);
        const std::optional<int> events = co_await std::move(second);
        auto third = pushTemplates(services);
        const std::optional<int> templates = co_await std::move(third);
        auto fourth = pushSessions(services, start, end);
        const std::optional<int> sessions = co_await std::move(fourth);
        const int failed = int(!workouts) + int(!events) + int(!templates) + int(!sessions);
        co_return plannedSyncResult(workouts, events, failed);
    } catch (...) {
        failure = std::current_exception();
    }
    const QString error = runtime::errorMessage(failure);
    logger.error(QStringLiteral("Error during planned session sync"), error);
    co_return IntervalsPlannedSyncFailure{QStringLiteral("Sync error: ") + error};
}

} // namespace

IntervalsPlannedSessionSyncService::IntervalsPlannedSessionSyncService(
    IntervalsPlannedSyncServices services)
    : m_services(std::make_shared<const IntervalsPlannedSyncServices>(std::move(services)))
{}

QCoro::Task<IntervalsPlannedSyncResult>
IntervalsPlannedSessionSyncService::syncPlannedSessions(common::DateTime start,
                                                        common::DateTime end)
{
    return syncPlannedAll(m_services, start, end);
}

QCoro::Task<std::optional<int>> IntervalsPlannedSessionSyncService::pullWorkouts()
{
    return intervals::pullWorkouts(m_services);
}

QCoro::Task<std::optional<int>>
IntervalsPlannedSessionSyncService::pullEvents(common::DateTime start, common::DateTime end)
{
    return intervals::pullEvents(m_services, start, end);
}

QCoro::Task<std::optional<int>> IntervalsPlannedSessionSyncService::pushTemplates()
{
    return intervals::pushTemplates(m_services);
}

QCoro::Task<std::optional<int>>
IntervalsPlannedSessionSyncService::pushSessions(common::DateTime start, common::DateTime end)
{
    return intervals::pushSessions(m_services, start, end);
}

IntervalsPlannedSessionSync::IntervalsPlannedSessionSync(
    runtime::ServiceRegistry &registry,
    std::function<QCoro::Task<planning::PlanningSettings>()> loadSettings)
    : m_registry(&registry)
    , m_loadSettings(std::move(loadSettings))
{}

QCoro::Task<bool> IntervalsPlannedSessionSync::isEnabled()
{
    // Copied: the step may be replaced in the registry while the settings load.
    const auto load = m_loadSettings;
    auto loading = load();
    const planning::PlanningSettings settings = co_await std::move(loading);
    co_return settings.intervalsPlannedSessionSyncEnabled;
}

QCoro::Task<IntervalsPlannedSyncResult> IntervalsPlannedSessionSync::syncPlannedSessions(
    std::shared_ptr<IntervalsApiClient> client, common::DateTime start, common::DateTime end)
{
    IntervalsPlannedSyncServices services{
        .client = std::move(client),
        .sessions = m_registry->find<planning::AbstractPlannedTrainingSessionRepository>(),
        .templates = m_registry->find<planning::AbstractTrainingSessionTemplateRepository>(),
        .clock = m_registry->tryFind<runtime::Clock>(),
        .uuid = m_registry->tryFind<training::UuidGenerator>(),
    };
    return syncPlannedAll(
        std::make_shared<const IntervalsPlannedSyncServices>(std::move(services)), start, end);
}

void registerIntervalsPlannedSessionSync(runtime::ServiceRegistry &registry,
                                         std::shared_ptr<database::TavroloDatabase> database,
                                         const QString &settingsFolderPath)
{
    const auto settings = std::make_shared<planning::PlanningSettingsRepository>(
        std::move(database), settingsFolderPath);
    registry.put<IntervalsPlannedSessionSyncPhase>(std::make_shared<IntervalsPlannedSessionSync>(
        registry, [settings] { return settings->loadPlanningSettings(); }));
}

} // namespace tavrolo::intervals
