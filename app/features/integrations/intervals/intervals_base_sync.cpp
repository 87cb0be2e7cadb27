/*
 * Imports the service's activities into the local database as training sessions and then runs the
 * zone, planned-workout and wellness phases that the registry offers. Control goes from the
 * registered callback through runSync, which owns the client and turns an exception from the steps
 * into a failure outcome, to syncActivities, which fixes the order: list, deduplicate, fetch
 * streams, parse, save, later phases, metrics refresh. The coroutines share one Run object through
 * a shared_ptr, so it stays alive across their suspensions. Missing credentials or a refused
 * listing fail the run, while a failed stream fetch, save or later phase is logged and passed
 * over. Cancellation works twice: it disposes the client, and the run polls it between steps.
 */
#include "features/integrations/intervals/intervals_base_sync.h"

#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "data/database/tavrolo_database.h"
#include "features/integrations/intervals/intervals_api_client.h"
#include "features/integrations/intervals/intervals_config.h"
#include "features/integrations/intervals/intervals_credentials.h"
#include "features/integrations/running_syncs.h"
#include "features/integrations/sync_entry.h"
#include "features/training/data/save_session.h"
#include "features/training/model/training_session.h"
#include "http/http_cancel_token.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"

#include <algorithm>
#include <stdexcept>

namespace tavrolo::intervals {

namespace {

using integrations::SyncDataType;
using integrations::SyncDataTypeStatus;
using integrations::SyncOutcome;

// Progress entries, the display name lookup and the provider registration all use this key, so it
// has to stay the same in the three places.
const QString kName = QStringLiteral("intervals");

QString syncDisplayName()
{
    return integrations::getIntegrationDisplayName(kName);
}

/// What one run shares between its steps.
struct Run
{
    // Not owned: the registry has to outlive the run, because the steps look services up through
    // it after suspensions.
    runtime::ServiceRegistry *registry = nullptr;
    std::shared_ptr<integrations::SyncLoadingController> progress;
    // Null until runSync has read the credentials; makeRun leaves it empty, and the steps from
    // syncActivities on use it without a check.
    std::shared_ptr<IntervalsApiClient> client;
    integrations::SyncRange range;
    IntervalsSyncPacing pacing;
    /// Cancelled by a restart: the client's requests end and the run stops at its next step.
    std::shared_ptr<http::HttpCancelToken> cancel;

    // Does nothing when there is no token, which is the case when the registry holds no
    // RunningSyncs. Calls to it stand outside the try blocks of the individual steps, so the
    // exception is not swallowed as a non-critical failure but climbs to runSync.
    void throwIfCancelled() const
    {
        if (cancel && cancel->isCancelled())
            throw std::runtime_error("The sync was cancelled");
    }

    void report(SyncDataType type,
                int current,
                SyncDataTypeStatus status,
                QString message,
                std::optional<int> total = std::nullopt) const
    {
        progress->updateSyncProgress(kName, type, current, status, std::move(message), total);
    }

    // The activity, zone and planned steps all report under the same training type, so the order
    // of their reports matters. This is why syncActivities sends its closing report after the
    // later phases.
    void training(int current,
                  SyncDataTypeStatus status,
                  QString message,
                  std::optional<int> total = std::nullopt) const
    {
        report(SyncDataType::training, current, status, std::move(message), total);
    }
};

// Fetches and parses one activity's streams. A refused request and an exception inside the try
// both end as a logged warning and nullopt, so one activity cannot break its batch. Both
// parameters are taken by value because the coroutine still needs them after it has suspended.
QCoro::Task<std::optional<IntervalsStreams>> fetchStreamsForActivity(std::shared_ptr<Run> run,
                                                                     IntervalsActivity activity)
{
    auto &logger = logging::getLogger();
    std::exception_ptr failure;
    try {
        auto request = run->client->getActivityStreams(activity.id);
        const IntervalsResult<IntervalsObject> answer = co_await std::move(request);
        if (!answer) {
            logger.warning(QStringLiteral("Failed to fetch streams for activity ") + activity.id
                           + QStringLiteral(": ") + answer.error());
            co_return std::nullopt;
        }
        // The local start is optional, so the UTC start stands in when it is absent. The value is
        // copied here and again into the lambda, which may run on a pool thread and so must not
        // refer to this frame.
        const common::DateTime anchor = activity.startDateLocal.value_or(activity.startDateUtc);
        // The answer is copied onto the pool and the samples copied back: a long ride's
        // streams are megabytes of JSON, kept off the UI loop.
        const auto parse = [streams = answer.value(), anchor] {
            return parseIntervalsStreams(streams, anchor);
        };
        // Without a registered pool the same lambda runs in place on the current thread; the
        // result is the same, but the caller's loop is busy meanwhile.
        const auto pool = run->registry->tryFind<runtime::WorkerPool>();
        if (!pool)
            co_return parse();
        auto parsed = pool->run(parse);
        // Awaited inside the try rather than handed on as a task, so that a failure of the awaited
        // work reaches the catch below and costs just this activity.
        co_return co_await std::move(parsed);
    } catch (...) {
        failure = std::current_exception();
    }
    logger.warning(QStringLiteral("Error fetching streams for activity ") + activity.id,
                   runtime::errorMessage(failure));
    co_return std::nullopt;
}

// Returns the streams keyed by activity id; an activity whose fetch gave nothing has no entry.
// With 7 activities and a batch size of 3 the batches cover indexes 0-2, 3-5 and 6, the reports
// say 3, 6 and 7 of 7, and there are two pauses.
QCoro::Task<std::map<QString, IntervalsStreams>>
fetchAllStreams(std::shared_ptr<Run> run, std::vector<IntervalsActivity> activities)
{
    std::map<QString, IntervalsStreams> streams;
    const int total = static_cast<int>(activities.size());
    // A batch size of zero or less would keep the loop below from advancing, so it is raised to 1.
    const int batch = std::max(1, run->pacing.batchSize);
    for (int first = 0; first < total; first += batch) {
        // Checked between batches, when no fetch of the previous batch is still pending. The
        // fetches themselves turn a cancelled request into nullopt, so this check is what stops
        // the run.
        run->throwIfCancelled();
        const int end = std::min(first + batch, total);
        // QCoro tasks start when they are created, so filling this vector puts the whole batch
        // under way at once; the loop after it merely collects the results. Awaiting each task
        // where it is created would make the requests run one after another.
        std::vector<QCoro::Task<std::optional<IntervalsStreams>>> fetches;
        for (int index = first; index < end; ++index)
            fetches.push_back(
                fetchStreamsForActivity(run, activities[static_cast<std::size_t>(index)]));
        // Results are collected in activity order, whichever finishes first. The vector holds this
        // batch alone, hence the offset: with first = 3, index 4 reads slot 1.
        for (int index = first; index < end; ++index) {
            std::optional<IntervalsStreams> fetched =
                co_await std::move(fetches[static_cast<std::size_t>(index - first)]);
            if (fetched)
                streams[activities[static_cast<std::size_t>(index)].id] = std::move(*fetched);
        }
        // The message counts activities, and so does the entry: the card shows current/total.
        run->training(end,
                      SyncDataTypeStatus::inProgress,
                      QStringLiteral("Fetched streams for %1 / %2 activities").arg(end).arg(total),
                      total);
        // The pause separates batches, so none follows the last one, and a pause of zero skips the
        // clock altogether.
        if (end < total && run->pacing.pause.count() > 0) {
            // A clock given in the pacing replaces the shared one, which lets a caller control how
            // the wait passes.
            const auto clock = run->pacing.clock ? run->pacing.clock : runtime::Clock::shared();
            auto pause = clock->sleep(run->pacing.pause);
            co_await std::move(pause);
        }
    }
    co_return streams;
}

// Saves the sessions one after another and returns how many succeeded. A session that fails is
// logged and skipped; those saved before it stay saved, also when a cancellation ends the loop
// early.
QCoro::Task<int> saveSessions(std::shared_ptr<Run> run,
                              std::vector<training::TrainingSession> sessions)
{
    const auto database = run->registry->find<database::TavroloDatabase>();
    const int total = static_cast<int>(sessions.size());
    int saved = 0;
    for (int index = 0; index < total; ++index) {
        run->throwIfCancelled();
        // Refers to the vector in this coroutine's own frame, so it stays valid while the save is
        // suspended.
        const training::TrainingSession &session = sessions[static_cast<std::size_t>(index)];
        std::exception_ptr failure;
        try {
            auto save = training::saveTrainingSession(*database, *run->registry, session);
            co_await std::move(save);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            logging::getLogger().error(QStringLiteral("Error saving activity ") + session.id(),
                                       runtime::errorMessage(failure));
            continue;
        }
        ++saved;
        // The index counts attempts and saved counts successes. With 12 sessions and no failure,
        // reports come after the 5th, 10th and 12th; if the 2nd had failed, the first report would
        // read "Saved 4 / 12". A failed save has already moved on to the next session and does not
        // get here.
        if ((index + 1) % 5 == 0 || index + 1 == total) {
            run->training(saved,
                          SyncDataTypeStatus::inProgress,
                          QStringLiteral("Saved %1 / %2 activities").arg(saved).arg(total),
                          total);
        }
    }
    co_return saved;
}

// Without a registered zone phase this step does nothing. The phase can signal failure in two
// ways, by returning an error text or by throwing, and both become warnings. The training entry is
// left in progress here; the closing report of syncActivities completes it.
QCoro::Task<void> syncZones(std::shared_ptr<Run> run)
{
    auto &logger = logging::getLogger();
    const auto phase = run->registry->tryFind<IntervalsZoneSyncPhase>();
    if (!phase)
        co_return;
    run->training(0, SyncDataTypeStatus::inProgress, QStringLiteral("Syncing training zones..."));
    std::exception_ptr failure;
    try {
        auto zones = phase->syncZones(run->client);
        const std::optional<QString> error = co_await std::move(zones);
        if (error)
            logger.warning(QStringLiteral("Zone sync failed (non-critical): ") + *error);
        else
            logger.info(syncDisplayName() + QStringLiteral(" zone sync completed successfully"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logger.warning(QStringLiteral("Zone sync failed (non-critical)"),
                       runtime::errorMessage(failure));
}

// Turns the three possible results of the planned phase into a log line and a training report. A
// partial result still counts as completed, and only the failure alternative sets the failed
// status.
void reportPlanned(const Run &run, const IntervalsPlannedSyncResult &result)
{
    auto &logger = logging::getLogger();
    if (const auto *success = std::get_if<IntervalsPlannedSyncSuccess>(&result)) {
        logger.info(QStringLiteral("Planned session sync completed successfully"));
        // The 4 of 4 matches the total that syncPlanned announced at its start, so the entry ends
        // full.
        run.training(4,
                     SyncDataTypeStatus::completed,
                     QStringLiteral("Synced %1 workouts, %2 sessions")
                         .arg(success->workoutsPulled)
                         .arg(success->sessionsPulled),
                     4);
    } else if (const auto *partial = std::get_if<IntervalsPlannedSyncPartial>(&result)) {
        // The total is taken from the result itself: 3 completed and 1 failed phases give a total
        // of 4 and the text "Partial sync: 3/4 phases completed".
        const int phases = partial->completedPhases + partial->failedPhases;
        logger.warning(QStringLiteral("Planned session sync partially completed"));
        run.training(partial->completedPhases,
                     SyncDataTypeStatus::completed,
                     QStringLiteral("Partial sync: %1/%2 phases completed")
                         .arg(partial->completedPhases)
                         .arg(phases),
                     phases);
    } else {
        // The two other alternatives were ruled out above. std::get would throw if the variant
        // held something else, and the try in syncPlanned would catch that.
        const QString &message = std::get<IntervalsPlannedSyncFailure>(result).message;
        logger.error(QStringLiteral("Planned session sync failed: ") + message);
        run.training(0,
                     SyncDataTypeStatus::failed,
                     QStringLiteral("Planned workouts sync failed: ") + message);
    }
}

// Skipped when no planned phase is registered. It uses the same date range as the activities.
// Results that the phase returns are reported by reportPlanned, whereas exceptions are handled at
// the end of this function.
QCoro::Task<void> syncPlanned(std::shared_ptr<Run> run)
{
    const auto phase = run->registry->tryFind<IntervalsPlannedSessionSyncPhase>();
    if (!phase)
        co_return;
    auto &logger = logging::getLogger();
    run->progress->setSyncStatus(kName, QStringLiteral("Syncing planned workouts..."));
    run->training(0,
                  SyncDataTypeStatus::inProgress,
                  QStringLiteral("Fetching planned workouts from ") + syncDisplayName()
                      + QStringLiteral("..."),
                  4);
    std::exception_ptr failure;
    try {
        // The enabled check is awaited inside the try as well, so a failure to read it is treated
        // like a failed planned sync and does not end the run.
        auto enabledCheck = phase->isEnabled();
        const bool enabled = co_await std::move(enabledCheck);
        if (enabled) {
            auto planned =
                phase->syncPlannedSessions(run->client, run->range.start, run->range.end);
            const IntervalsPlannedSyncResult result = co_await std::move(planned);
            reportPlanned(*run, result);
        } else {
            logger.debug(QStringLiteral("Planned session sync disabled in settings"));
            run->training(
                0, SyncDataTypeStatus::completed, QStringLiteral("Planned workouts sync disabled"));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logger.warning(QStringLiteral("Planned session sync failed (non-critical)"),
                       runtime::errorMessage(failure));
        run->training(0, SyncDataTypeStatus::failed, QStringLiteral("Planned workouts sync error"));
    }
}

// Skipped when no wellness phase is registered. It reports under the stress type and so leaves the
// training entry alone; an exception from the phase is logged as a warning and goes no further.
QCoro::Task<void> syncWellness(std::shared_ptr<Run> run)
{
    const auto phase = run->registry->tryFind<IntervalsWellnessSyncPhase>();
    if (!phase)
        co_return;
    auto &logger = logging::getLogger();
    run->report(SyncDataType::stress,
                0,
                SyncDataTypeStatus::inProgress,
                QStringLiteral("Syncing wellness data..."));
    std::exception_ptr failure;
    try {
        auto wellness = phase->syncWellness(run->client, run->range.start, run->range.end);
        const IntervalsWellnessCounts counts = co_await std::move(wellness);
        logger.info(
            QStringLiteral("Wellness sync complete: %1 stress, %2 sensing, %3 sleep records")
                .arg(counts.stress)
                .arg(counts.sensing)
                .arg(counts.sleep));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logger.warning(QStringLiteral("Wellness sync failed (non-critical)"),
                       runtime::errorMessage(failure));
}

// Called after the sessions are saved and the later phases are done, so the provider reads the
// data this run brought in. An exception is logged and kept from the caller, since the import
// itself has succeeded by then.
QCoro::Task<void> refreshQueryableMetricsProvider(runtime::ServiceRegistry *registry)
{
    auto &logger = logging::getLogger();
    std::exception_ptr failure;
    try {
        if (const auto provider =
                registry->tryFind<metric_query_engine::QueryableMetricsProvider>()) {
            // A provider that was never loaded is initialized instead of refreshed; with no
            // provider registered, neither happens.
            if (provider->isLoaded()) {
                auto refresh = provider->refresh();
                co_await std::move(refresh);
            } else {
                auto initialize = provider->initialize();
                co_await std::move(initialize);
            }
            logger.info(
                QStringLiteral("Queryable metrics provider refreshed after Intervals sync"));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logger.warning(
            QStringLiteral("Failed to refresh queryable metrics provider after Intervals sync"),
            runtime::errorMessage(failure));
}

// Leaves client and cancel empty. runSync fills them in afterwards: the token before the first
// cancellation check, the client once the credentials are known.
std::shared_ptr<Run> makeRun(runtime::ServiceRegistry *registry,
                             std::shared_ptr<integrations::SyncLoadingController> progress,
                             integrations::SyncRange range,
                             IntervalsSyncPacing pacing)
{
    auto run = std::make_shared<Run>();
    run->registry = registry;
    run->progress = std::move(progress);
    run->range = range;
    run->pacing = pacing;
    return run;
}

/// The phases after the activities; none of their failures changes the run's outcome.
QCoro::Task<void> syncLaterPhases(std::shared_ptr<Run> run)
{
    // The checks between the phases are needed because each phase swallows its own exceptions.
    // When a restart disposes the client during one phase, that phase merely logs a warning, and
    // it is the next check that ends the run.
    run->throwIfCancelled();
    auto zones = syncZones(run);
    co_await std::move(zones);
    run->throwIfCancelled();
    auto planned = syncPlanned(run);
    co_await std::move(planned);
    run->throwIfCancelled();
    auto wellness = syncWellness(run);
    co_await std::move(wellness);
}

/// Steps after the credentials; throws what none of them handled.
QCoro::Task<SyncOutcome> syncActivities(std::shared_ptr<Run> run)
{
    auto &logger = logging::getLogger();
    const QString name = syncDisplayName();
    run->progress->setSyncStatus(
        kName, QStringLiteral("Fetching activities from ") + name + QStringLiteral("..."));
    auto listing = run->client->listActivities(run->range.start, run->range.end);
    const IntervalsResult<IntervalsList> listed = co_await std::move(listing);
    // A refused listing is returned as an outcome instead of thrown, so runSync passes it on
    // unchanged and adds no second error report. The later phases and the metrics refresh do not
    // run in this case.
    if (!listed) {
        const QString text = QStringLiteral("Failed to fetch activities: ") + listed.error();
        logger.error(text);
        run->training(0, SyncDataTypeStatus::failed, text);
        co_return SyncOutcome::failure(text);
    }
    logger.debug(name + QStringLiteral(" API response: ")
                 + QString::fromStdString(IntervalsObject(listed.value()).dump()));
    std::vector<IntervalsActivity> activities;
    for (const IntervalsObject &object : listed.value()) {
        // One activity that breaks a type rule costs that activity only.
        try {
            // Only IntervalsActivityError is forgiven here; another exception type leaves the loop
            // and fails the whole run.
            activities.push_back(IntervalsActivity::fromJson(object));
        } catch (const IntervalsActivityError &error) {
            logger.warning(QStringLiteral("Skipping an Intervals activity that cannot be read: ")
                           + QString::fromUtf8(error.what()));
        }
    }
    logger.debug(QStringLiteral("Fetched %1 activities from ").arg(listed.value().size()) + name);
    // Tests the service's list, not the activities that could be read. If it holds three objects
    // and none can be read, the run takes the normal path with a count of 0: no streams are
    // fetched and the run ends with 0 activities imported.
    if (listed.value().empty()) {
        // Zones, plans and wellness do not hang on recorded activities: a rest week still
        // brings its nights and resting heart rate.
        auto later = syncLaterPhases(run);
        co_await std::move(later);
        run->training(0,
                      SyncDataTypeStatus::completed,
                      QStringLiteral("No activities found for the selected date range"));
        auto refreshing = refreshQueryableMetricsProvider(run->registry);
        co_await std::move(refreshing);
        co_return SyncOutcome::success();
    }
    // Done before the streams are fetched, so that dropped duplicates cost no request and the
    // count below is the number of fetches to come.
    activities = deduplicateActivities(activities);
    const int count = static_cast<int>(activities.size());
    logger.debug(QStringLiteral("After deduplication: %1 unique activities").arg(count));
    run->training(0,
                  SyncDataTypeStatus::inProgress,
                  QStringLiteral("Fetching streams data for activities..."),
                  count);
    // The activities are copied into the call, not moved, because the parser below needs them
    // again together with the streams.
    auto fetching = fetchAllStreams(run, activities);
    const std::map<QString, IntervalsStreams> streams = co_await std::move(fetching);

    std::vector<training::TrainingSession> sessions =
        parseIntervalsActivitiesToTrainingSessions(activities, streams);
    // Taken before the sessions are moved into saveSessions. It is the total of the closing
    // report: 9 parsed and 8 saved sessions show as 8 of 9.
    const int parsed = static_cast<int>(sessions.size());
    logger.debug(QStringLiteral("Parsed %1 training sessions").arg(parsed));
    auto saving = saveSessions(run, std::move(sessions));
    const int saved = co_await std::move(saving);

    auto later = syncLaterPhases(run);
    co_await std::move(later);

    // Has to follow the later phases, since the zone and planned steps write to the same training
    // entry and would otherwise put it back in progress.
    run->training(saved,
                  SyncDataTypeStatus::completed,
                  QStringLiteral("Sync complete: %1 activities imported").arg(saved),
                  parsed);
    logger.info(name + QStringLiteral(" sync completed: %1 activities saved").arg(saved));
    auto refresh = refreshQueryableMetricsProvider(run->registry);
    co_await std::move(refresh);
    co_return SyncOutcome::success(
        QStringLiteral("Successfully imported %1 activities from ").arg(saved) + name);
}

// Runs one sync from credentials to outcome. The run, the failure and the outcome are declared
// before the try so that the cleanup after it can use them whichever way the steps ended.
QCoro::Task<SyncOutcome> runSync(runtime::ServiceRegistry *registry,
                                 integrations::SyncRange range,
                                 IntervalsSyncPacing pacing)
{
    auto &logger = logging::getLogger();
    const QString name = syncDisplayName();
    // Held until the run ends, so that a restart cancels the run and waits for it before the
    // stores close.
    std::unique_ptr<integrations::RunningSyncs::Run> guard;
    // Without a RunningSyncs in the registry there is no guard and no token, and the run cannot be
    // cancelled.
    if (const auto running = registry->tryFind<integrations::RunningSyncs>())
        guard = running->begin();
    std::shared_ptr<Run> run;
    std::exception_ptr failure;
    std::optional<SyncOutcome> outcome;
    try {
        logger.debug(QStringLiteral("Starting ") + name + QStringLiteral(" sync for range: ")
                     + range.start.toIso8601String() + QStringLiteral(" to ")
                     + range.end.toIso8601String());
        run =
            makeRun(registry, registry->find<integrations::SyncLoadingController>(), range, pacing);
        if (guard)
            run->cancel = guard->token();
        auto reading = registry->find<IntervalsCredentialsStorage>()->getCredentials();
        const std::optional<IntervalsCredentials> credentials = co_await std::move(reading);
        if (!credentials) {
            logger.warning(name + QStringLiteral(" credentials not found"));
            run->training(
                0,
                SyncDataTypeStatus::failed,
                name + QStringLiteral(" not connected. Please configure credentials in settings."));
            // Returns from inside the try, before a client exists, so there is nothing to dispose.
            // The two flags are set the other way round from the general failure at the end of
            // this function.
            co_return SyncOutcome::failure(QStringLiteral("Please connect your ") + name
                                               + QStringLiteral(" account first"),
                                           std::nullopt,
                                           true,
                                           false);
        }
        run->progress->setSyncStatus(
            kName, QStringLiteral("Initializing ") + name + QStringLiteral(" sync..."));
        // Reading the credentials may have suspended the run, so a cancellation that arrived
        // meanwhile stops it before a client is created. Nothing is awaited between this check and
        // the connection below, so on a single event loop no cancellation can slip in between.
        run->throwIfCancelled();
        run->client = std::make_shared<IntervalsApiClient>(IntervalsApiClient::withCredentials(
            credentials->apiKey, credentials->athleteId, registeredIntervalsConfig(*registry)));
        if (run->cancel) {
            // The client's requests under way end as cancelled.
            QObject::connect(run->cancel.get(),
                             &http::HttpCancelToken::cancelled,
                             run->cancel.get(),
                             [client = run->client] { client->dispose(); });
        }
        auto activities = syncActivities(run);
        outcome = co_await std::move(activities);
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached after success and after an exception alike, because this run created the client and
    // has to close it. After a cancellation this is a second dispose() on the same client.
    if (run && run->client)
        run->client->dispose();
    // Also set when syncActivities returned a failure of its own. If it is empty, the try was left
    // by an exception and failure holds it.
    if (outcome)
        co_return *outcome;
    const QString error = runtime::errorMessage(failure);
    logger.error(name + QStringLiteral(" sync failed"), error);
    // The run is still null when the exception came before makeRun returned, and then there is no
    // progress entry to update.
    if (run && run->progress)
        run->training(0, SyncDataTypeStatus::failed, QStringLiteral("Sync failed: ") + error);
    co_return SyncOutcome::failure(
        QStringLiteral("Failed to sync with ") + name, error, false, true);
}

} // namespace

// Not a coroutine itself: it passes the registry's address on to runSync, whose task keeps that
// pointer. The caller has to keep the registry alive until the returned task has finished.
QCoro::Task<SyncOutcome> intervalsBaseSync(runtime::ServiceRegistry &registry,
                                           integrations::SyncRange range,
                                           IntervalsSyncPacing pacing)
{
    return runSync(&registry, range, pacing);
}

// The registered callback keeps a plain pointer, so the registry must still exist whenever the
// callback is invoked. It passes no pacing, which means that syncs started this way use the
// default of intervalsBaseSync.
void registerIntervalsSync(runtime::ServiceRegistry &registry)
{
    runtime::ServiceRegistry *services = &registry;
    integrations::registerProviderSync(registry, kName, [services](integrations::SyncRange range) {
        return intervalsBaseSync(*services, range);
    });
}

} // namespace tavrolo::intervals
