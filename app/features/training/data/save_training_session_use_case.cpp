#include "features/training/data/save_training_session_use_case.h"

#include "data/database/session.h"
#include "data/database/table_updates.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_session_storage.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/sample_store_lookup.h"
#include "data/samplestore/training/training_samples_writer.h"
#include "features/training/data/athlete_settings.h"
#include "features/training/data/internal/save_failures.h"
#include "features/training/data/internal/save_session_rows.h"
#include "features/training/data/internal/session_scoring.h"
#include "features/training/data/session_samples_store.h"
#include "features/training/data/session_save_steps.h"
#include "features/training/data/sessions_awaiting_samples.h"
#include "features/training/data/stored_time_base.h"
#include "logging/log_manager.h"
#include "runtime/crash_point.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"

#include <qcoro/qcorofuture.h>

namespace tavrolo::training {

SaveTrainingSessionUseCase::SaveTrainingSessionUseCase(database::TavroloDatabase &database,
                                                       runtime::ServiceRegistry &registry,
                                                       SampleStoreOpener openSampleStore)
    : m_database(database)
    , m_registry(registry)
    , m_openSampleStore(std::move(openSampleStore))
    , m_settingsCache(std::make_shared<ScoringSettingsCache>())
{
    // Every committed write reports its tables on this thread before its caller resumes, so a
    // save that follows a settings change always reads the new settings.
    m_settingsCache->writes = QObject::connect(
        &m_database,
        &database::TavroloDatabase::tablesUpdated,
        &m_database,
        [cache = std::weak_ptr(m_settingsCache)](const database::TableUpdates &updates) {
            const auto held = cache.lock();
            if (held && database::touchesTable(updates, QStringLiteral("athlete_settings")))
                held->forget();
        });
}

SaveTrainingSessionUseCase::~SaveTrainingSessionUseCase()
{
    QObject::disconnect(m_settingsCache->writes);
}

TrainingSession SaveTrainingSessionUseCase::withForcedId(const TrainingSession &session,
                                                         const QString &forcedId)
{
    const QString now = QString::number(common::DateTime::now().millisecondsSinceEpoch());
    const auto idFor = [&forcedId, &now](const char *kind,
                                         const common::DateTime &start,
                                         std::size_t index) -> QString {
        return forcedId + u'-' + QLatin1String(kind) + u'-'
               + QString::number(start.millisecondsSinceEpoch()) + u'-' + now + u'-'
               + QString::number(index);
    };
    TrainingSessionFields f = session.fields();
    f.id = forcedId;
    std::size_t lapIndex = 0;
    for (std::size_t i = 0; i < f.sessions.size(); ++i) {
        TrainingSubSessionFields sub = f.sessions[i].fields();
        sub.id = idFor("s", sub.startTime, i);
        sub.sessionId = forcedId;
        for (Lap &lap : sub.laps) {
            LapFields l = lap.fields();
            l.id = idFor("l", l.startTime, lapIndex++);
            l.sessionId = forcedId;
            l.subSessionId = sub.id;
            lap = Lap(std::move(l));
        }
        f.sessions[i] = TrainingSubSession(std::move(sub));
    }
    if (f.sessionDevices) {
        for (SessionDevice &device : *f.sessionDevices) {
            SessionDeviceFields d = device.fields();
            d.sessionId = forcedId;
            device = SessionDevice(std::move(d));
        }
    }
    return TrainingSession(std::move(f));
}

namespace {

/// A session found without samples at start-up has them again once they are handed on.
void forgetMissingSamples(runtime::ServiceRegistry &registry, const QString &sessionId)
{
    if (const auto missing = registry.tryFind<SessionsMissingSamples>()) {
        missing->forget(sessionId);
    }
}

/// The session with stored instants and the forced id.
TrainingSession storedForm(const SaveTrainingSessionParams &params)
{
    TrainingSession session = withStoredTimes(params.session);
    if (params.forcedId) {
        session = SaveTrainingSessionUseCase::withForcedId(session, *params.forcedId);
    }
    return session;
}

/// On a worker: the steps' work on the samples; empty when it fails (the save then works it
/// out again, which reports the failure).
SessionSampleMetrics sampleMetricsOnWorker(std::shared_ptr<AbstractSessionMetricSteps> steps,
                                           database::TavroloDatabase *database,
                                           TrainingSession session,
                                           bool estimateCapacity)
{
    try {
        return steps->sampleMetrics(*database, session, estimateCapacity);
    } catch (...) {
        return {};
    }
}

/// The steps' work on the samples of `session`, on the registered worker pool (inline without
/// one). Not on Qt's global pool: the window's image conversions queue behind work there.
QCoro::Task<SessionSampleMetrics>
sampleMetricsOffThread(std::shared_ptr<runtime::WorkerPool> pool,
                       std::shared_ptr<AbstractSessionMetricSteps> steps,
                       database::TavroloDatabase *database,
                       TrainingSession session,
                       bool estimateCapacity)
{
    if (!pool) {
        co_return sampleMetricsOnWorker(
            std::move(steps), database, std::move(session), estimateCapacity);
    }
    co_return co_await pool->run(
        &sampleMetricsOnWorker, std::move(steps), database, std::move(session), estimateCapacity);
}

/// The sample rows of `session` as the store writes them; none when making them fails (the
/// sample write then makes them again, which reports the failure).
std::optional<samplestore::EncodedSessionSamples> preparedSamples(const TrainingSession &session)
{
    try {
        return encodedSessionSamplesOf(session, session.id());
    } catch (...) {
        return std::nullopt;
    }
}

/// Runs one write under the savepoint `name` of the transaction: a failure undoes that write
/// alone and is given back. A failure that ended the whole transaction is thrown: the
/// savepoint is gone with it.
std::exception_ptr underSavepoint(database::Session &session,
                                  const std::function<void(database::Session &)> &write,
                                  const QString &name = QStringLiteral("metric_write"))
{
    (void)session.execute(QStringLiteral("SAVEPOINT ") + name);
    try {
        write(session);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        session.executeScript(QStringLiteral("ROLLBACK TO ") + name);
        session.executeScript(QStringLiteral("RELEASE ") + name);
        return failure;
    }
    (void)session.execute(QStringLiteral("RELEASE ") + name);
    return {};
}

struct MetricWriteFailures
{
    std::exception_ptr bestEfforts;
    std::exception_ptr capacity;
};

/// Transaction body: the best efforts and capacity estimates of a saved session, each apart
/// from the other.
struct WriteSessionMetrics
{
    SessionMetricWrites writes;

    MetricWriteFailures operator()(database::Session &session) const
    {
        MetricWriteFailures failures;
        if (writes.bestEfforts) {
            failures.bestEfforts = underSavepoint(session, writes.bestEfforts);
        }
        if (writes.capacity) {
            failures.capacity = underSavepoint(session, writes.capacity);
        }
        return failures;
    }
};

void logBestEffortsFailure(const QString &id, const std::exception_ptr &failure)
{
    logging::getLogger().error(
        QStringLiteral("Failed to upsert power best efforts for session %1").arg(id),
        runtime::errorMessage(failure));
}

void logCapacityFailure(const QString &id, const std::exception_ptr &failure)
{
    logging::getLogger().error(QStringLiteral("Capacity estimation failed for %1").arg(id),
                               runtime::errorMessage(failure));
}

/// Transaction body: the session's rows, then its prepared metric writes, each under a
/// savepoint of its own. The writer goes on from the rows to the metrics without a round trip
/// to the caller, and one commit stores both.
struct SaveRowsAndMetrics
{
    SaveSessionRows rows;
    std::optional<WriteSessionMetrics> metrics;

    MetricWriteFailures operator()(database::Session &session) const
    {
        rows(session);
        return metrics ? (*metrics)(session) : MetricWriteFailures{};
    }
};

/// What the transaction of a batch did for one of its sessions: its rows failed (and nothing
/// of it is stored), or they are stored with the metric writes' failures.
struct BatchSessionWritten
{
    std::exception_ptr rowsFailure;
    MetricWriteFailures metrics;
};

/// Transaction body of a batch: each session's rows and metric writes in order, each session
/// under a savepoint of its own, so that a session whose rows fail is undone alone, as its own
/// transaction would be, and the others go on. One commit stores them all.
struct SaveBatchRows
{
    std::vector<SaveRowsAndMetrics> sessions;

    std::vector<BatchSessionWritten> operator()(database::Session &session) const
    {
        std::vector<BatchSessionWritten> written(sessions.size());
        for (std::size_t i = 0; i < sessions.size(); ++i) {
            const auto write = [this, i, &written](database::Session &db) {
                written[i].metrics = sessions[i](db);
            };
            written[i].rowsFailure =
                underSavepoint(session, write, QStringLiteral("batch_session"));
        }
        return written;
    }
};

/// After the commit of the metric writes: each failure is logged, and the capacity estimates
/// that were stored are handed on. Never throws; the save goes on.
void finishMetricWrites(const QString &id,
                        MetricWriteFailures failures,
                        bool estimatesCapacity,
                        const std::function<void()> &afterCapacity)
{
    if (failures.bestEfforts) {
        logBestEffortsFailure(id, failures.bestEfforts);
    }
    if (!estimatesCapacity) {
        return;
    }
    if (!failures.capacity && afterCapacity) {
        try {
            afterCapacity();
        } catch (...) {
            failures.capacity = std::current_exception();
        }
    }
    if (failures.capacity) {
        logCapacityFailure(id, failures.capacity);
    }
}

QCoro::Task<void> upsertBestEffortsLogged(AbstractSessionMetricSteps &steps,
                                          database::TavroloDatabase &database,
                                          const TrainingSession &session)
{
    try {
        co_await steps.upsertBestEfforts(database, session);
    } catch (...) {
        logBestEffortsFailure(session.id(), std::current_exception());
    }
}

} // namespace

QCoro::Task<std::shared_ptr<samplestore::AbstractDuckDbService>>
SaveTrainingSessionUseCase::sampleStore(bool required, const QString &id)
{
    if (auto store = samplestore::registeredSampleStore(m_registry)) {
        co_return store;
    }
    std::shared_ptr<samplestore::AbstractDuckDbService> store;
    if (!required) {
        co_return store;
    }
    try {
        if (m_openSampleStore) {
            store = co_await m_openSampleStore();
        } else {
            auto opened = std::make_shared<samplestore::DuckDBService>();
            co_await opened->initialize();
            store = opened;
        }
    } catch (...) {
        logging::getLogger().error(
            QStringLiteral("DuckDB initialization failed (required for session %1)").arg(id),
            runtime::errorMessage(std::current_exception()));
        co_return std::shared_ptr<samplestore::AbstractDuckDbService>();
    }
    if (store && store->isInitialized()) {
        m_registry.put<samplestore::AbstractDuckDbService>(store);
        logging::getLogger().info(
            QStringLiteral("DuckDB initialized on-demand for required samples (session %1)")
                .arg(id));
    }
    co_return store;
}

namespace {

/// The stored match of the session and whether any route is saved, read side by side.
QCoro::Task<RouteMatchStart>
readRouteMatchStart(std::shared_ptr<AbstractSessionRouteMatcher> matcher,
                    database::TavroloDatabase *database,
                    QString id)
{
    // The matcher mostly knows at once whether any route is saved; without one the session's
    // stored match is of no use.
    RouteMatchStart start;
    start.routesSaved = co_await matcher->hasSavedRoutes(*database);
    if (start.routesSaved) {
        start.storedRouteId = co_await matcher->getMatchForSession(*database, std::move(id));
    }
    co_return start;
}

/// Lets a read of the match start that matching no longer uses end; its failure is of no
/// concern.
QCoro::Task<void> dropRouteMatchStart(std::optional<QCoro::Task<RouteMatchStart>> start)
{
    if (!start) {
        co_return;
    }
    try {
        (void)co_await std::move(*start);
    } catch (...) {
        // Matching did not run, so nothing is reported.
    }
}

} // namespace

std::optional<QCoro::Task<RouteMatchStart>> SaveTrainingSessionUseCase::startRouteMatchReads(
    const std::shared_ptr<samplestore::AbstractDuckDbService> &store, const QString &id)
{
    if (!store || !store->isInitialized()) {
        return std::nullopt;
    }
    auto matcher = m_registry.tryFind<AbstractSessionRouteMatcher>();
    if (!matcher || !matcher->canCreateIds(m_registry)) {
        return std::nullopt;
    }
    return readRouteMatchStart(std::move(matcher), &m_database, id);
}

QCoro::Task<void> SaveTrainingSessionUseCase::matchSessionToRoutes(
    std::shared_ptr<samplestore::AbstractDuckDbService> store,
    TrainingSession session,
    std::optional<QCoro::Task<RouteMatchStart>> matchStart)
{
    if (!store || !store->isInitialized()) {
        logging::getLogger().debug(
            QStringLiteral("DuckDB not initialized, skipping route matching"));
        co_await dropRouteMatchStart(std::move(matchStart));
        co_return;
    }
    // Route matching is a feature of its own; a set-up without it simply matches nothing.
    const auto matcher = m_registry.tryFind<AbstractSessionRouteMatcher>();
    if (!matcher) {
        co_await dropRouteMatchStart(std::move(matchStart));
        co_return;
    }
    if (!matcher->canCreateIds(m_registry)) {
        logging::getLogger().debug(QStringLiteral("Uuid not registered, skipping route matching"));
        co_await dropRouteMatchStart(std::move(matchStart));
        co_return;
    }
    const QString id = session.id();
    try {
        RouteMatchStart start;
        if (matchStart) {
            start = co_await std::move(*matchStart);
        } else {
            start.storedRouteId = co_await matcher->getMatchForSession(m_database, id);
        }
        if (const auto &routeId = start.storedRouteId) {
            logging::getLogger().debug(
                QStringLiteral("Session %1 already matched to route %2").arg(id, *routeId));
            co_return;
        }
        if (!start.routesSaved) {
            logging::getLogger().debug(
                QStringLiteral("No saved routes exist, skipping route matching"));
            co_return;
        }
        const auto match = co_await matcher->matchSessionToRoutes(m_database, store, session);
        if (!match) {
            co_return;
        }
        co_await matcher->insertRouteSessionMatch(
            m_database, match->routeId, id, match->similarity, common::DateTime::now());
        logging::getLogger().info(
            QStringLiteral("Matched session %1 to route \"%2\" (%3)")
                .arg(id, match->routeName, QString::number(match->similarity, 'f', 2)));
        co_await matcher->computeSectionEffortsForMatch(
            m_database, match->routeId, std::move(session), m_registry);
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to match session %1 to routes").arg(id),
                                   runtime::errorMessage(std::current_exception()));
    }
}

std::optional<SessionMetricWrites>
SaveTrainingSessionUseCase::prepareMetricWrites(AbstractSessionMetricSteps &steps,
                                                const AthleteSettings &settings,
                                                bool estimateCapacity,
                                                const TrainingSession &session,
                                                SessionSampleMetrics worked)
{
    try {
        return steps.prepareMetricWrites(
            m_database, settings, estimateCapacity, m_registry, session, std::move(worked));
    } catch (...) {
        // The steps' own writes report what fails.
        return std::nullopt;
    }
}

QCoro::Task<void>
SaveTrainingSessionUseCase::runMetricSteps(const std::shared_ptr<AbstractSessionMetricSteps> &steps,
                                           const AthleteSettings &settings,
                                           bool estimateCapacity,
                                           const TrainingSession &session)
{
    // The two steps write different tables: the estimate is made while the best efforts are
    // being stored.
    auto bestEfforts = upsertBestEffortsLogged(*steps, m_database, session);
    if (estimateCapacity) {
        try {
            co_await steps->estimateCapacity(settings, m_database, m_registry, session);
        } catch (...) {
            logCapacityFailure(session.id(), std::current_exception());
        }
    }
    co_await std::move(bestEfforts);
}

struct SaveTrainingSessionUseCase::StoredRows
{
    TrainingSession session;
    std::shared_ptr<AbstractSessionMetricSteps> steps;
    ScoringSettings settings;
    /// The metric writes went in the rows' transaction; when preparing them failed, the steps
    /// are still to run.
    bool metricsWritten = false;
    /// The sample rows, made while the rows were written when asked for.
    std::optional<samplestore::EncodedSessionSamples> samples;
};

/// A session scored, with its rows and metric writes ready for the writer.
struct SaveTrainingSessionUseCase::PreparedRows
{
    TrainingSession session;
    std::shared_ptr<AbstractSessionMetricSteps> steps;
    ScoringSettings settings;
    /// Taken by the transaction that stores it.
    SaveRowsAndMetrics body;
    /// The body holds the metric writes.
    bool metricsPrepared = false;
    bool estimatesCapacity = false;
    std::function<void()> afterCapacity;

    /// The rows as stored, once `metrics` (when the body held them) came back from the commit.
    [[nodiscard]] StoredRows stored(MetricWriteFailures metrics,
                                    std::optional<samplestore::EncodedSessionSamples> samples)
    {
        if (metricsPrepared) {
            finishMetricWrites(session.id(), std::move(metrics), estimatesCapacity, afterCapacity);
        }
        return StoredRows{std::move(session),
                          std::move(steps),
                          std::move(settings),
                          metricsPrepared,
                          std::move(samples)};
    }
};

QCoro::Task<common::Result<SaveTrainingSessionUseCase::PreparedRows, SaveTrainingSessionFailure>>
SaveTrainingSessionUseCase::prepareRows(const SaveTrainingSessionParams &params)
{
    auto steps = m_registry.tryFind<AbstractSessionMetricSteps>();
    std::optional<TrainingSession> stored;
    try {
        stored = storedForm(params);
    } catch (...) {
        co_return common::Failure{databaseFailure(std::current_exception())};
    }
    // The best efforts and the capacity estimates come from the samples alone: a worker works
    // them out while the session is scored here.
    std::optional<QCoro::Task<SessionSampleMetrics>> sampleMetrics;
    if (steps) {
        sampleMetrics.emplace(
            sampleMetricsOffThread(m_registry.tryFind<runtime::WorkerPool>(),
                                   steps,
                                   &m_database,
                                   *stored,
                                   m_registry.isRegistered<AbstractAthleteSettingsRepository>()));
    }
    auto scored = co_await scoredSession(m_registry, m_settingsCache, steps, std::move(*stored));
    if (!scored) {
        if (sampleMetrics) {
            co_await std::move(*sampleMetrics);
        }
        co_return common::Failure{std::move(scored).error()};
    }
    try {
        SaveRowsAndMetrics body{saveBody(scored->session, params.shouldOverride), std::nullopt};
        PreparedRows prepared{std::move(scored->session),
                              std::move(steps),
                              std::move(scored->settings),
                              std::move(body),
                              false,
                              false,
                              {}};
        // The metric writes are made from the session alone and read the stored rows only when
        // they run, after the rows in the same transaction.
        if (prepared.steps) {
            if (auto writes = prepareMetricWrites(*prepared.steps,
                                                  prepared.settings.settings,
                                                  prepared.settings.repositoryRegistered,
                                                  prepared.session,
                                                  co_await std::move(*sampleMetrics))) {
                prepared.estimatesCapacity = static_cast<bool>(writes->capacity);
                prepared.afterCapacity = writes->afterCapacity;
                prepared.body.metrics.emplace(WriteSessionMetrics{std::move(*writes)});
                prepared.metricsPrepared = true;
            }
        }
        co_return std::move(prepared);
    } catch (...) {
        co_return common::Failure{databaseFailure(std::current_exception())};
    }
}

QCoro::Task<common::Result<SaveTrainingSessionUseCase::StoredRows, SaveTrainingSessionFailure>>
SaveTrainingSessionUseCase::storeRows(const SaveTrainingSessionParams &params, bool withSamples)
{
    auto prepared = co_await prepareRows(params);
    if (!prepared) {
        co_return common::Failure{std::move(prepared).error()};
    }
    try {
        if (withSamples && carriesSamples(prepared->session)) {
            const QString id = prepared->session.id();
            SessionsAwaitingSamples::note(std::span(&id, 1));
        }
        auto rowsWritten = m_database.transaction(std::move(prepared->body));
        // The sample rows are made while the writer stores the rows.
        std::optional<samplestore::EncodedSessionSamples> samples;
        if (withSamples) {
            samples = preparedSamples(prepared->session);
        }
        MetricWriteFailures failures = co_await std::move(rowsWritten);
        co_return prepared->stored(std::move(failures), std::move(samples));
    } catch (...) {
        co_return common::Failure{databaseFailure(std::current_exception())};
    }
}

QCoro::Task<SaveTrainingSessionUseCase::Outcome>
SaveTrainingSessionUseCase::call(SaveTrainingSessionParams params)
{
    const bool required = params.requireDuckDbSamples;
    if (const std::exception_ptr unavailable =
            samplestore::unavailableSampleStoreError(m_registry)) {
        co_return common::Failure{samplesFailure(params.session.id(), unavailable)};
    }
    // Sample rows are made while the session rows are written, for a store that is there or
    // will be opened.
    const bool withSamples = required || samplestore::registeredSampleStore(m_registry);
    auto stored = co_await storeRows(params, withSamples);
    if (!stored) {
        co_return common::Failure{std::move(stored).error()};
    }
    runtime::crashPoint("save.rows-committed");
    const TrainingSession &session = stored->session;
    const auto store = co_await sampleStore(required, session.id());
    // Metric steps that could not go in the rows' transaction run beside the sample write:
    // neither reads what the other writes. Both hold `session`, which this frame keeps until
    // both are done.
    std::optional<QCoro::Task<void>> metrics;
    if (stored->steps && !stored->metricsWritten) {
        metrics.emplace(runMetricSteps(stored->steps,
                                       stored->settings.settings,
                                       stored->settings.repositoryRegistered,
                                       session));
    }
    // Samples that are not required are staged while the metric steps run and the route
    // match reads what it starts from; every later job of the store runs after them. The save
    // is done once they are staged: one whose samples were not written says so.
    if (!required && stored->samples && store && store->isInitialized()) {
        // A session that carries no samples (one read back without them) must not wipe the
        // stored ones.
        std::optional<QCoro::Task<StagedSamples>> staging;
        if (!stored->samples->empty) {
            co_await m_samplesBehind.handOn(store, std::move(*stored->samples));
            // This save's own write: nothing ran since it was handed on.
            staging = m_samplesBehind.takeLast();
        }
        auto matchStart = startRouteMatchReads(store, session.id());
        if (metrics) {
            co_await std::move(*metrics);
        }
        if (staging) {
            const StagedSamples staged = co_await std::move(*staging);
            if (staged.failure) {
                co_await dropRouteMatchStart(std::move(matchStart));
                co_return common::Failure{samplesNotWritten(session.id(), staged.failure)};
            }
            forgetMissingSamples(m_registry, session.id());
        }
        co_await matchSessionToRoutes(store, session, std::move(matchStart));
        co_return common::noValueSuccess;
    }
    auto written = writeSamples(store, session, required, std::move(stored->samples));
    // Route matching after the samples starts from the session's stored match and whether
    // any route is saved: they are read meanwhile (nothing in the save writes them), and used
    // only once the samples are stored.
    auto matchStart = startRouteMatchReads(store, session.id());
    if (metrics) {
        co_await std::move(*metrics);
    }
    if (auto outcome = co_await std::move(written)) {
        co_await dropRouteMatchStart(std::move(matchStart));
        co_return std::move(*outcome);
    }
    co_await matchAfterWrite(store, session, std::move(matchStart));
    co_return common::noValueSuccess;
}

QCoro::Task<std::vector<SaveTrainingSessionUseCase::Outcome>>
SaveTrainingSessionUseCase::callBatch(std::vector<SaveTrainingSessionParams> batch)
{
    std::vector<Outcome> outcomes;
    if (const std::exception_ptr unavailable =
            samplestore::unavailableSampleStoreError(m_registry)) {
        for (const SaveTrainingSessionParams &params : batch) {
            outcomes.emplace_back(
                common::Failure{samplesFailure(params.session.id(), unavailable)});
        }
        co_return outcomes;
    }
    std::vector<std::optional<PreparedRows>> prepared;
    for (const SaveTrainingSessionParams &params : batch) {
        auto rows = co_await prepareRows(params);
        if (rows) {
            prepared.emplace_back(std::move(*rows));
            outcomes.emplace_back(common::noValueSuccess);
        } else {
            prepared.emplace_back();
            outcomes.emplace_back(common::Failure{std::move(rows).error()});
        }
    }
    std::vector<std::optional<StoredRows>> saved =
        co_await storeBatchRows(batch, std::move(prepared), outcomes);
    runtime::crashPoint("save.rows-committed");
    for (std::optional<StoredRows> &rows : saved) {
        if (rows && rows->steps && !rows->metricsWritten) {
            co_await runMetricSteps(rows->steps,
                                    rows->settings.settings,
                                    rows->settings.repositoryRegistered,
                                    rows->session);
        }
    }
    co_await saveBatchSamples(batch, saved, outcomes);
    co_return outcomes;
}

QCoro::Task<std::vector<std::optional<SaveTrainingSessionUseCase::StoredRows>>>
SaveTrainingSessionUseCase::storeBatchRows(const std::vector<SaveTrainingSessionParams> &batch,
                                           std::vector<std::optional<PreparedRows>> prepared,
                                           std::vector<Outcome> &outcomes)
{
    std::vector<std::optional<StoredRows>> saved(batch.size());
    SaveBatchRows body;
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (prepared[i]) {
            body.sessions.push_back(std::move(prepared[i]->body));
            members.push_back(i);
        }
    }
    if (members.empty()) {
        co_return saved;
    }
    const bool storeRegistered = samplestore::registeredSampleStore(m_registry) != nullptr;
    std::vector<QString> awaitingSamples;
    for (const std::size_t i : members) {
        if ((storeRegistered || batch[i].requireDuckDbSamples)
            && carriesSamples(prepared[i]->session)) {
            awaitingSamples.push_back(prepared[i]->session.id());
        }
    }
    SessionsAwaitingSamples::note(awaitingSamples);
    try {
        auto rowsWritten = m_database.transaction(std::move(body));
        // Each session's sample rows are made while the writer stores the rows, as `call` does.
        std::vector<std::optional<samplestore::EncodedSessionSamples>> samples(batch.size());
        for (const std::size_t i : members) {
            if (storeRegistered || batch[i].requireDuckDbSamples) {
                samples[i] = preparedSamples(prepared[i]->session);
            }
        }
        std::vector<BatchSessionWritten> written = co_await std::move(rowsWritten);
        for (std::size_t k = 0; k < members.size(); ++k) {
            const std::size_t i = members[k];
            if (written[k].rowsFailure) {
                outcomes[i] = common::Failure{databaseFailure(written[k].rowsFailure)};
                continue;
            }
            saved[i] = prepared[i]->stored(std::move(written[k].metrics), std::move(samples[i]));
        }
    } catch (...) {
        // Nothing of the batch was committed.
        for (const std::size_t i : members) {
            outcomes[i] = common::Failure{databaseFailure(std::current_exception())};
            saved[i].reset();
        }
    }
    co_return saved;
}

QCoro::Task<void>
SaveTrainingSessionUseCase::saveBatchSamples(const std::vector<SaveTrainingSessionParams> &batch,
                                             std::vector<std::optional<StoredRows>> &saved,
                                             std::vector<Outcome> &outcomes)
{
    bool anyRequired = false;
    QString firstId;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (saved[i] && batch[i].requireDuckDbSamples && !anyRequired) {
            anyRequired = true;
            firstId = saved[i]->session.id();
        }
    }
    const auto store = co_await sampleStore(anyRequired, firstId);
    if (!store || !store->isInitialized()) {
        // Nothing to write together: each session goes the single road, which reports it.
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (saved[i]) {
                outcomes[i] =
                    co_await saveSamples(store, saved[i]->session, batch[i].requireDuckDbSamples);
            }
        }
        co_return;
    }
    std::vector<samplestore::EncodedSessionSamples> samples;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (!saved[i]) {
            continue;
        }
        std::optional<samplestore::EncodedSessionSamples> &prepared = saved[i]->samples;
        auto sessionSamples =
            prepared ? std::move(*prepared)
                     : encodedSessionSamplesOf(saved[i]->session, saved[i]->session.id());
        // A session that carries no samples must not wipe the stored ones.
        if (!sessionSamples.empty || batch[i].requireDuckDbSamples) {
            samples.push_back(std::move(sessionSamples));
        }
    }
    std::exception_ptr failure;
    try {
        // The sample store's commit listener clears the query cache built on the old ones.
        // Required samples are merged into their table before the save returns, so that a
        // failure to store them is reported to the saver; imports leave them staged.
        co_await samplestore::saveEncodedSessionsSamplesToDuckDB(
            store,
            std::move(samples),
            anyRequired ? samplestore::TrainingSampleWrite::Merged
                        : samplestore::TrainingSampleWrite::Staged);
    } catch (...) {
        failure = std::current_exception();
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (!saved[i]) {
            continue;
        }
        if (failure) {
            outcomes[i] = common::Failure{
                samplesNotWritten(saved[i]->session.id(), failure, batch[i].requireDuckDbSamples)};
            continue;
        }
        forgetMissingSamples(m_registry, saved[i]->session.id());
        co_await matchSessionToRoutes(store, saved[i]->session);
    }
}

QCoro::Task<SaveTrainingSessionUseCase::Outcome>
SaveTrainingSessionUseCase::saveSamples(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                                        const TrainingSession &session,
                                        bool required)
{
    if (auto outcome = co_await writeSamples(store, session, required, std::nullopt)) {
        co_return std::move(*outcome);
    }
    co_await matchAfterWrite(store, session);
    co_return common::noValueSuccess;
}

QCoro::Task<void> SaveTrainingSessionUseCase::matchAfterWrite(
    std::shared_ptr<samplestore::AbstractDuckDbService> store,
    const TrainingSession &session,
    std::optional<QCoro::Task<RouteMatchStart>> matchStart)
{
    // Without a store there are no samples; matching then only notes why it skips.
    if (store || m_registry.tryFind<AbstractSessionRouteMatcher>()) {
        co_await matchSessionToRoutes(store, session, std::move(matchStart));
        co_return;
    }
    co_await dropRouteMatchStart(std::move(matchStart));
}

QCoro::Task<std::optional<SaveTrainingSessionUseCase::Outcome>>
SaveTrainingSessionUseCase::writeSamples(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                                         const TrainingSession &session,
                                         bool required,
                                         std::optional<samplestore::EncodedSessionSamples> prepared)
{
    if (store && !store->isInitialized() && required) {
        co_return Outcome(common::Failure{databaseFailure(errorWithMessage(
            QStringLiteral("DuckDB is not initialized but samples are required for session %1")
                .arg(session.id())))});
    }
    if (!store) {
        if (required) {
            // Required samples that found no store are not stored: reported as the sample
            // failure, never as a success.
            co_return Outcome(common::Failure{samplesFailure(
                session.id(),
                errorWithMessage(
                    QStringLiteral("No sample store for the required samples of session %1")
                        .arg(session.id())))});
        }
        co_return std::nullopt;
    }
    if (!store->isInitialized()) {
        co_return Outcome(common::noValueSuccess);
    }
    try {
        samplestore::EncodedSessionSamples samples =
            prepared ? std::move(*prepared) : encodedSessionSamplesOf(session, session.id());
        // A session that carries no samples (one read back without them) must not wipe the
        // stored ones.
        if (!samples.empty || required) {
            // The sample store's commit listener clears the query cache built on the old ones.
            const bool carries = !samples.empty;
            co_await samplestore::saveEncodedSessionSamplesToDuckDB(
                store,
                std::move(samples),
                required ? samplestore::TrainingSampleWrite::Merged
                         : samplestore::TrainingSampleWrite::Staged);
            if (carries) {
                forgetMissingSamples(m_registry, session.id());
            }
        }
    } catch (...) {
        co_return Outcome(
            common::Failure{samplesNotWritten(session.id(), std::current_exception(), required)});
    }
    co_return std::nullopt;
}

SaveTrainingSessionFailure SaveTrainingSessionUseCase::samplesNotWritten(
    const QString &sessionId, const std::exception_ptr &error, bool required)
{
    // As the next start would find it: its note stays in the file of sessions awaiting their
    // samples, and the session page says they are missing.
    if (const auto missing = m_registry.tryFind<SessionsMissingSamples>()) {
        missing->add(sessionId);
    } else {
        m_registry.put<SessionsMissingSamples>(
            std::make_shared<SessionsMissingSamples>(std::vector<QString>{sessionId}));
    }
    if (required) {
        return samplesFailure(sessionId, error);
    }
    return samplesFailure(
        sessionId,
        errorWithMessage(QStringLiteral("its samples could not be written (%1); the session is "
                                        "stored without them, and importing it again stores them")
                             .arg(runtime::errorMessage(error))));
}

} // namespace tavrolo::training
