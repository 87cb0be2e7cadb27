/*
 * Works out which catalogue metrics the stored data can answer. Domain rules name existence probes
 * against the relational database or the DuckDB sample store, and an evaluation runs them one
 * after another before replacing the availability results. initialize() and refresh() load the
 * catalogue and evaluate it, while store writes reach evaluateAgain() through a settling timer.
 * These paths share m_isLoading to keep evaluations apart, and setLoading() announces its changes
 * and schedules any evaluation requested during a load.
 */
#include "core/metric_query_engine/queryable_metrics_provider.h"

#include "core/metric_query/queryable_metric_catalogue.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <exception>
#include <string>
#include <utility>

namespace tavrolo::metric_query_engine {

using metric_query::DatabaseType;
using metric_query::TavroloQuerableMetric;

namespace {

// How often a waiting initialize() or refresh() looks at m_isLoading again.
constexpr std::chrono::milliseconds loadPollInterval{50};

TableCheck table(const char *name)
{
    return TableCheck{.table = QString::fromLatin1(name)};
}

// All the columns must be non-null in the same row: a position needs one sample with both latitude
// and longitude.
TableCheck sampleCheck(QStringList columns)
{
    return TableCheck{.table = QStringLiteral("training_samples"),
                      .requiredColumns = std::move(columns),
                      .databaseType = DatabaseType::Duckdb};
}

// Laps of any stored session: a file import keeps the power of its laps as a sync does.
TableCheck lapCheck(const char *column)
{
    return TableCheck{.table = QStringLiteral("training_session_laps"),
                      .requiredColumns = {QString::fromLatin1(column)}};
}

// Sets the suffix and leaves the other pattern unset; containing() does the reverse.
// matchConditionalCheck() skips an unset pattern.
ConditionalTableCheck endsWith(const char *suffix, TableCheck check)
{
    return {
        .suffix = QString::fromLatin1(suffix), .contains = std::nullopt, .check = std::move(check)};
}

ConditionalTableCheck containing(const char *text, TableCheck check)
{
    return {
        .suffix = std::nullopt, .contains = QString::fromLatin1(text), .check = std::move(check)};
}

// Any stored session counts, whatever its integration: a file import stores its device's
// maker, "unknown" for most makers, and those sessions answer the training metrics as well.
DomainMetricAvailabilitySpec trainingSpec()
{
    DomainMetricAvailabilitySpec spec;
    // "any" serves only as part of the probe's cache key; no condition on the integration is made
    // from it.
    spec.integrationChecks.push_back(
        {QStringLiteral("any"), {TableCheck{.table = QStringLiteral("training_sessions")}}});
    // Searched in order, and the first match decides. A training field that matches none of these
    // is available as soon as one session is stored.
    spec.conditionalChecks = {
        endsWith("hr_samples", sampleCheck({QStringLiteral("hr")})),
        endsWith("speed_samples", sampleCheck({QStringLiteral("speed")})),
        endsWith("cadence_samples", sampleCheck({QStringLiteral("cadence")})),
        endsWith("power_samples", sampleCheck({QStringLiteral("power")})),
        endsWith("distance_samples", sampleCheck({QStringLiteral("distance")})),
        endsWith("altitude_samples", sampleCheck({QStringLiteral("altitude")})),
        endsWith("rr_samples", sampleCheck({QStringLiteral("rr_interval")})),
        endsWith("position_samples",
                 sampleCheck({QStringLiteral("latitude"), QStringLiteral("longitude")})),
        containing("hr_zone_", sampleCheck({QStringLiteral("hr")})),
        containing("hr_zone_accumulation", sampleCheck({QStringLiteral("hr")})),
        containing("pace_zone_", sampleCheck({QStringLiteral("speed")})),
        endsWith("power_zones", sampleCheck({QStringLiteral("power")})),
        endsWith("power_average", lapCheck("power_average")),
        endsWith("power_max", lapCheck("power_max")),
    };
    return spec;
}

std::vector<std::pair<QString, DomainMetricAvailabilitySpec>> buildSpecs()
{
    // Gives each integration one check. A single passing check is enough for the domain, and the
    // listed order is the order of probing.
    const auto tables = [](std::initializer_list<std::pair<const char *, TableCheck>> checks) {
        DomainMetricAvailabilitySpec spec;
        for (const auto &[integration, check] : checks)
            spec.integrationChecks.push_back({QString::fromLatin1(integration), {check}});
        return spec;
    };
    // The table can hold other kinds of vitals, so mere rows are not enough: one of these three
    // types must be present for the sensing domain.
    TableCheck appleVitals = table("apple_health_vitals");
    appleVitals.whereClause =
        QStringLiteral("data_type IN ('hrv_sdnn', 'respiratory_rate', 'blood_oxygen')");
    return {
        {QStringLiteral("sleep"),
         tables({{"oura", table("oura_sleeps")},
                 {"polar", table("polar_sleeps")},
                 {"garmin", table("garmin_sleeps")},
                 {"intervals", table("intervals_sleeps")},
                 {"apple_health", table("apple_health_sleeps")}})},
        {QStringLiteral("activity"),
         tables({{"oura", table("oura_activity_summary")},
                 {"polar", table("polar_activity_summary")},
                 {"garmin", table("garmin_daily_activity_entities")},
                 {"intervals", table("intervals_activity_metrics")},
                 {"apple_health", table("apple_health_activities")}})},
        {QStringLiteral("training"), trainingSpec()},
        {QStringLiteral("stress"),
         tables({{"polar", table("polar_cardio_load_entities")},
                 {"oura", table("oura_stress_entities")},
                 {"garmin", table("garmin_stress_entities")},
                 {"intervals", table("intervals_stresses")}})},
        {QStringLiteral("sensing"),
         tables({{"polar", table("polar_sensing_entities")},
                 {"oura", table("oura_sensing_entities")},
                 {"intervals", table("intervals_sensing_entities")},
                 {"apple_health", appleVitals}})},
    };
}

// The relational tables and whether a sample-store table is read by the rules.
struct ReadTables
{
    QSet<QString> relational;
    bool samples = false;
};

const ReadTables &readTables()
{
    // Gathered once from the fixed rules. Writes to relational tables outside this set do not
    // schedule an evaluation.
    static const ReadTables tables = [] {
        ReadTables read;
        const auto add = [&read](const TableCheck &check) {
            // A sample-store write is reported without table names, so one flag is all that can be
            // compared.
            if (check.databaseType == DatabaseType::Duckdb)
                read.samples = true;
            else
                read.relational.insert(check.table);
        };
        for (const auto &[domain, spec] : kMetricAvailabilitySpecs()) {
            for (const auto &[integration, checks] : spec.integrationChecks)
                for (const TableCheck &check : checks)
                    add(check);
            // Needed as well as the loop above: training_session_laps occurs only in conditional
            // checks, and without this a write of laps would go unnoticed.
            for (const ConditionalTableCheck &conditional : spec.conditionalChecks)
                add(conditional.check);
        }
        return read;
    }();
    return tables;
}

// Holds the provider while it evaluates: a soft restart may drop it from the registry.
QCoro::Task<void> evaluateAgainHeld(std::shared_ptr<QueryableMetricsProvider> provider)
{
    co_await provider->evaluateAgain();
}

// Null for a domain without rules, such as "wellness"; the evaluation then leaves its metrics
// available. The pointer stays valid because the rules are static and never change.
const DomainMetricAvailabilitySpec *specFor(const QString &domain)
{
    for (const auto &[name, spec] : kMetricAvailabilitySpecs())
        if (name == domain)
            return &spec;
    return nullptr;
}

// Takes the second part only: "training.power_max.weekly" gives "power_max". Without a dot the
// field is empty and matches no rule.
QString extractField(const QString &variable)
{
    const QStringList parts = variable.split(QLatin1Char('.'));
    return parts.size() >= 2 ? parts.at(1) : QString();
}

const ConditionalTableCheck *matchConditionalCheck(const DomainMetricAvailabilitySpec &spec,
                                                   const QString &variable)
{
    if (spec.conditionalChecks.empty())
        return nullptr;
    const QString field = extractField(variable);
    for (const auto &conditional : spec.conditionalChecks) {
        if ((conditional.suffix && field.endsWith(*conditional.suffix))
            || (conditional.contains && field.contains(*conditional.contains)))
            return &conditional;
    }
    return nullptr;
}

// Built from what shapes the probe, so metrics with the same need share one query. Fields ending
// in "hr_samples" and fields containing "hr_zone_" both give "training|training_samples|hr". A new
// TableCheck field that alters the statement belongs in this key too, or different probes would
// share a result.
QString conditionalCacheKey(const QString &domain, const TableCheck &check)
{
    QString key = domain + QLatin1Char('|') + check.table;
    if (check.whereClause)
        key += QLatin1Char('|') + *check.whereClause;
    if (!check.whereArgs.isEmpty())
        key += QLatin1Char('|') + check.whereArgs.join(QLatin1Char(','));
    if (!check.requiredColumns.isEmpty())
        key += QLatin1Char('|') + check.requiredColumns.join(QLatin1Char(','));
    return key;
}

void logLoadFailure(const std::exception_ptr &failure)
{
    const runtime::ErrorDescription error = runtime::describeError(failure);
    logging::getLogger().error(QStringLiteral("Error loading metrics: ") + error.message,
                               error.type + QStringLiteral(": ") + error.message,
                               QString());
}

// Logged at debug level, unlike a failed load: a failed probe does not end the evaluation, it only
// counts as no data.
void logCheckFailure(const QString &message, const std::exception_ptr &failure)
{
    const runtime::ErrorDescription error = runtime::describeError(failure);
    logging::getLogger().debug(
        message, error.type + QStringLiteral(": ") + error.message, QString());
}

} // namespace

const std::vector<std::pair<QString, DomainMetricAvailabilitySpec>> &kMetricAvailabilitySpecs()
{
    // Static storage keeps references to a spec valid while the coroutines that hold them are
    // suspended.
    static const auto specs = buildSpecs();
    return specs;
}

// For the position samples this gives "SELECT 1 FROM training_samples WHERE latitude IS NOT NULL
// AND longitude IS NOT NULL LIMIT 1". Table, columns and clause are joined in as plain text, so
// they must come from fixed rules; only whereArgs can be bound.
QString tableCheckStatement(const TableCheck &check)
{
    QStringList conditions;
    // A blank clause is left out. runTableCheck() makes the same test before it binds whereArgs,
    // and the two must agree or arguments would be bound without placeholders.
    if (check.whereClause && !check.whereClause->trimmed().isEmpty())
        conditions.append(*check.whereClause);
    for (const QString &column : check.requiredColumns)
        conditions.append(column + QStringLiteral(" IS NOT NULL"));
    QString statement = QStringLiteral("SELECT 1 FROM ") + check.table + QLatin1Char(' ');
    if (!conditions.isEmpty())
        statement += QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
    return statement + QStringLiteral(" LIMIT 1");
}

/// The results of one evaluation, so each probe runs at most once.
struct QueryableMetricsProvider::Evaluation
{
    // Keyed by domain: whether one of its integration checks found a row.
    QHash<QString, bool> domainHasData;
    // Keyed by integration, domain and table, as in "oura.sleep.oura_sleeps".
    QHash<QString, bool> tableChecks;
    // Keyed by conditionalCacheKey().
    QHash<QString, bool> conditionalChecks;
};

QueryableMetricsProvider::QueryableMetricsProvider(runtime::ServiceRegistry &registry,
                                                   QObject *parent)
    : QObject(parent)
    , m_registry(registry)
{
    // Each start() begins the delay anew, so a burst of writes ends in one evaluation after writes
    // have paused for writeSettleDelay.
    m_writeSettle.setSingleShot(true);
    m_writeSettle.setInterval(writeSettleDelay);
    connect(&m_writeSettle, &QTimer::timeout, this, [this] {
        // Gives null when no shared pointer owns the provider any more, and the timeout then does
        // nothing. Otherwise the coroutine receives shared ownership.
        if (const auto self = weak_from_this().lock())
            runtime::fireAndForget(evaluateAgainHeld(self),
                                   QStringLiteral("Metric availability after a write"));
    });
}

void QueryableMetricsProvider::onTablesUpdated(const QSet<QString> &tables)
{
    if (tables.intersects(readTables().relational))
        evaluateSoon();
}

void QueryableMetricsProvider::onSampleStoreWritten()
{
    if (readTables().samples)
        evaluateSoon();
}

// Also starts the timer during a load, because that load may already have passed the probe of the
// table just written.
void QueryableMetricsProvider::evaluateSoon()
{
    // Nothing loaded yet: the first load reads the stores as they are then.
    if (m_isLoaded || m_isLoading)
        m_writeSettle.start();
}

QCoro::Task<void> QueryableMetricsProvider::evaluateAgain()
{
    // Nothing loaded yet: the first load reads the stores as they are then.
    if (!m_isLoaded && !m_isLoading)
        co_return;
    // The running load may have read before the write: it evaluates once more when it ends.
    if (m_isLoading) {
        // Setting the flag again changes nothing, so several requests during one load add a single
        // evaluation. setLoading(false) consumes it.
        m_evaluateAfterLoad = true;
        co_return;
    }
    // No await lies between the test of m_isLoading and this line, so two calls on the same thread
    // cannot both go on to evaluate.
    setLoading(true);
    // Carries the exception out of the handler, so that setLoading(false) follows on success and
    // failure alike. If m_isLoading stayed true, waiting calls would poll without end.
    std::exception_ptr failure;
    try {
        // The lists stay as they are until the new results are in.
        co_await evaluateMetricAvailability();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logLoadFailure(failure);
    setLoading(false);
}

QCoro::Task<void> QueryableMetricsProvider::initialize()
{
    bool waited = false;
    // A loop rather than one wait: when this call wakes, another waiting call may already have
    // started a load of its own.
    while (m_isLoading) {
        waited = true;
        co_await QCoro::sleepFor(loadPollInterval);
    }
    // A call that waited for a load that failed goes on and tries the load itself.
    if (waited && m_isLoaded) {
        logging::getLogger().debug(
            QStringLiteral("QueryableMetricsProvider.initialize() completed by previous call"));
        co_return;
    }
    // An empty catalogue does not count as loaded, so the next call reads it again.
    if (m_isLoaded && !m_allMetrics.empty())
        co_return;
    setLoading(true);
    std::exception_ptr failure;
    try {
        loadAllMetrics();
        co_await evaluateMetricAvailability();
        // Set only once the evaluation has succeeded, and before setLoading(false), because
        // evaluateSoon() called from there does nothing unless the provider is loaded.
        m_isLoaded = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logLoadFailure(failure);
        // The metrics list may already be filled at this point; the cleared flag is what makes the
        // next initialize() load again.
        m_isLoaded = false;
    }
    setLoading(false);
}

QCoro::Task<void> QueryableMetricsProvider::refresh()
{
    logging::getLogger().info(QStringLiteral("QueryableMetricsProvider.refresh() called"));
    if (m_isLoading) {
        logging::getLogger().debug(
            QStringLiteral("Refresh waiting for current load to complete..."));
        // The running evaluation iterates m_allMetrics across its awaits, so clearing the list
        // before it ends would invalidate its iterators.
        while (m_isLoading)
            co_await QCoro::sleepFor(loadPollInterval);
    }
    m_allMetrics.clear();
    // Lets initialize() get past its early returns. Its setLoading(true) sends the next changed(),
    // at which point listeners find the lists empty.
    m_isLoaded = false;
    m_availableMetrics.clear();
    m_availability.clear();
    m_appleHealthMetrics.clear();
    co_await initialize();
}

void QueryableMetricsProvider::dispose()
{
    // Stops a pending evaluation from starting after the lists are cleared.
    m_writeSettle.stop();
    m_allMetrics.clear();
    m_appleHealthMetrics.clear();
    m_availableMetrics.clear();
    m_availability.clear();
    // The null receiver and method remove every connection to changed(), whoever made it; the
    // timer's own connection stays.
    disconnect(this, &QueryableMetricsProvider::changed, nullptr, nullptr);
}

void QueryableMetricsProvider::loadAllMetrics()
{
    m_allMetrics = metric_query::kQueryableMetrics().entries();
    m_appleHealthMetrics.clear();
    // Chosen by what the catalogue declares as supported, whether or not such data is stored.
    for (const TavroloQuerableMetric &metric : m_allMetrics)
        if (metric.supportedIntegrations.contains(QStringLiteral("apple_health")))
            m_appleHealthMetrics.push_back(metric);
}

QCoro::Task<void> QueryableMetricsProvider::evaluateMetricAvailability()
{
    Evaluation evaluation;
    // Collected locally and assigned after the last await. Readers see the earlier results while
    // probes are suspended, and an exception leaves those results untouched.
    QHash<QString, bool> results;
    for (const TavroloQuerableMetric &metric : m_allMetrics) {
        const QString &variable = metric.variable;
        const QStringList parts = variable.split(QLatin1Char('.'));
        // Stays true without a probe for custom metrics, for variables without a dot and for
        // domains without rules.
        bool available = true;
        if (!variable.trimmed().toLower().startsWith(QLatin1String("custom."))
            && parts.size() >= 2) {
            if (const DomainMetricAvailabilitySpec *spec = specFor(parts.front()))
                available =
                    co_await checkDomainAvailability(parts.front(), *spec, variable, evaluation);
        }
        results.insert(variable, available);
    }
    m_availability = results;
    m_availableMetrics.clear();
    // A second pass over the catalogue keeps its order, which the hash does not.
    for (const TavroloQuerableMetric &metric : m_allMetrics)
        if (m_availability.value(metric.variable, true))
            m_availableMetrics.push_back(metric);
}

QCoro::Task<bool>
QueryableMetricsProvider::checkDomainAvailability(const QString &domain,
                                                  const DomainMetricAvailabilitySpec &spec,
                                                  const QString &variable,
                                                  Evaluation &evaluation)
{
    // The first metric of a domain pays for its probes; later ones reuse the answer.
    if (!evaluation.domainHasData.contains(domain)) {
        bool hasData = false;
        // Stops at the first row found. If only polar_sleeps has rows, oura_sleeps is asked, then
        // polar_sleeps, and the remaining sleep tables are skipped. The table results therefore do
        // not tell which integrations have data.
        for (const auto &[integration, checks] : spec.integrationChecks) {
            for (const TableCheck &check : checks) {
                const QString key =
                    integration + QLatin1Char('.') + domain + QLatin1Char('.') + check.table;
                if (!evaluation.tableChecks.contains(key))
                    evaluation.tableChecks.insert(key, co_await runTableCheck(check));
                if (evaluation.tableChecks.value(key)) {
                    hasData = true;
                    break;
                }
            }
            if (hasData)
                break;
        }
        evaluation.domainHasData.insert(domain, hasData);
    }
    // An empty domain settles the matter before a conditional probe is spent on it.
    if (!evaluation.domainHasData.value(domain))
        co_return false;
    // "training.power_max" passes only with a stored session and, beyond that, a lap whose
    // power_max is not null.
    const ConditionalTableCheck *conditional = matchConditionalCheck(spec, variable);
    if (!conditional)
        co_return true;
    const QString key = conditionalCacheKey(domain, conditional->check);
    if (!evaluation.conditionalChecks.contains(key))
        evaluation.conditionalChecks.insert(key, co_await runTableCheck(conditional->check));
    co_return evaluation.conditionalChecks.value(key);
}

QCoro::Task<bool> QueryableMetricsProvider::runTableCheck(const TableCheck &check)
{
    if (check.databaseType == DatabaseType::Duckdb)
        co_return co_await runDuckDbTableCheck(check);
    std::exception_ptr failure;
    bool found = false;
    try {
        // Thrown rather than returned, so that a missing database is logged and counted as no data
        // in the same way as a failed query.
        if (!m_registry.isRegistered<database::TavroloDatabase>())
            throw std::runtime_error("no relational database registered");
        std::vector<database::SqlValue> args;
        if (check.whereClause && !check.whereClause->trimmed().isEmpty())
            for (const QString &argument : check.whereArgs)
                args.emplace_back(argument);
        const auto rows = co_await m_registry.find<database::TavroloDatabase>()->customSelect(
            tableCheckStatement(check), std::move(args));
        found = !rows.empty();
    } catch (...) {
        // found is still false here, so the failure makes this check fail without stopping the
        // others.
        failure = std::current_exception();
    }
    if (failure)
        logCheckFailure(QStringLiteral("Metric availability check failed for ") + check.table,
                        failure);
    co_return found;
}

// The statement runs as plain text with no bound arguments, so a clause for a sample-store check
// must not contain placeholders. A service that is absent or not yet initialized counts as no
// data; a later evaluation asks again.
QCoro::Task<bool> QueryableMetricsProvider::runDuckDbTableCheck(const TableCheck &check)
{
    if (!m_registry.isRegistered<samplestore::AbstractDuckDbService>()) {
        logging::getLogger().debug(
            QStringLiteral("DuckDB service not registered - skipping table check for ")
            + check.table);
        co_return false;
    }
    const auto service = m_registry.find<samplestore::AbstractDuckDbService>();
    if (!service->isInitialized()) {
        logging::getLogger().debug(
            QStringLiteral("DuckDB service not initialized - skipping table check for ")
            + check.table);
        co_return false;
    }
    std::exception_ptr failure;
    bool found = false;
    try {
        const std::string statement = tableCheckStatement(check).toStdString();
        // Named before the wait: g++ 12 destroys a capturing lambda written inside a co_await
        // expression twice.
        auto probe = [statement](samplestore::Connection &connection) {
            samplestore::QueryResult result = connection.query(statement.c_str());
            const samplestore::DataChunk chunk = result.nextChunk();
            // An invalid chunk and a chunk of zero rows both mean that no row matched.
            return chunk.isValid() && chunk.size() > 0;
        };
        found = co_await service->executeWithConnection(std::move(probe));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logCheckFailure(
            QStringLiteral("DuckDB metric availability check failed for ") + check.table, failure);
    co_return found;
}

void QueryableMetricsProvider::setLoading(bool loading)
{
    // Changed before the signal, so that slots already see the new state.
    m_isLoading = loading;
    emit changed();
    // The exchange clears the flag while reading it, so one request leads to one evaluation. It
    // goes through the timer and is dropped if the load has failed and nothing is loaded.
    if (!loading && std::exchange(m_evaluateAfterLoad, false))
        evaluateSoon();
}

} // namespace tavrolo::metric_query_engine
