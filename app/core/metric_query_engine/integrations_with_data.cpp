/*
 * Finds which integrations have left rows in the database. For each one it probes a fixed set of
 * tables and, where flagged, the training sessions that carry its code. The wider query starts
 * from that result and appends further names found in the sessions. The cached variant keeps one
 * answer and its load time for the whole process.
 */
#include "core/metric_query_engine/integrations_with_data.h"

#include "common/integration_keys.h"
#include "data/database/tavrolo_database.h"

#include <QDateTime>

#include <array>
#include <optional>
#include <vector>

namespace tavrolo::metric_query_engine {

namespace {

struct IntegrationProbes
{
    const char *code;
    std::vector<const char *> tables;
    // Whether a training session stored under this code also counts as data.
    bool trainingSessions;
};

// Table names are fixed here; nothing from outside reaches these statements but the bound
// integration code.
const std::array<IntegrationProbes, 6> probes{{
    {"oura",
     {"oura_sleeps", "oura_activity_summary", "oura_stress_entities", "oura_sensing_entities"},
     false},
    {"polar",
     {"polar_sleeps",
      "polar_activity_summary",
      "polar_cardio_load_entities",
      "polar_sensing_entities"},
     false},
    {"garmin", {"garmin_sleeps", "garmin_daily_activity_entities", "garmin_stress_entities"}, true},
    {"intervals", {}, true},
    {"apple_health",
     {"apple_health_sleeps", "apple_health_vitals", "apple_health_activities"},
     true},
    // Sessions the user imported from files.
    {common::fileImportIntegration, {}, true},
}};

struct IntegrationsCache
{
    std::optional<QDateTime> loadedAt;
    QStringList integrations;
};

IntegrationsCache &integrationsCache()
{
    // Built on first use and kept until the process ends.
    static IntegrationsCache cache;
    return cache;
}

// Stops at the first row found, asking the tables in their listed order and the sessions last. For
// "intervals", which lists no tables, the sessions alone decide.
QCoro::Task<bool> hasData(database::TavroloDatabase &database, const IntegrationProbes &probe)
{
    for (const char *table : probe.tables) {
        const auto rows = co_await database.customSelect(
            QStringLiteral("SELECT 1 FROM ") + QLatin1String(table) + QStringLiteral(" LIMIT 1"));
        if (!rows.empty())
            co_return true;
    }
    if (probe.trainingSessions) {
        // Built before the await: GCC cannot keep an initializer list across a suspension.
        std::vector<database::SqlValue> args;
        args.emplace_back(QString::fromLatin1(probe.code));
        const auto rows = co_await database.customSelect(
            QStringLiteral("SELECT 1 FROM training_sessions WHERE integration = ? LIMIT 1"),
            std::move(args));
        if (!rows.empty())
            co_return true;
    }
    co_return false;
}

} // namespace

QCoro::Task<QStringList> getIntegrationsBasedOnDbData(database::TavroloDatabase &database)
{
    QStringList integrations;
    for (const auto &probe : probes)
        if (co_await hasData(database, probe))
            integrations.append(QString::fromLatin1(probe.code));
    co_return integrations;
}

QCoro::Task<QStringList> getIntegrationsOfStoredData(database::TavroloDatabase &database)
{
    QStringList integrations = co_await getIntegrationsBasedOnDbData(database);
    const auto rows = co_await database.customSelect(
        QStringLiteral("SELECT DISTINCT integration FROM training_sessions "
                       "WHERE integration IS NOT NULL AND integration <> '' ORDER BY integration"));
    // The statement sorts these names among themselves only; they follow the probed ones. With
    // "polar" and "garmin" from the probes and sessions naming "garmin" and "unknown", the result
    // is "polar", "garmin", "unknown".
    for (const auto &row : rows) {
        const auto value = row.value(QStringLiteral("integration"));
        // Null when the column holds something other than text; such a row is skipped.
        const auto *name = std::get_if<QString>(&value);
        if (name && !integrations.contains(*name))
            integrations.append(*name);
    }
    co_return integrations;
}

QCoro::Task<QStringList> cachedGetIntegrationsBasedOnDbData(database::TavroloDatabase &database,
                                                            std::shared_ptr<runtime::Clock> clock)
{
    IntegrationsCache &cache = integrationsCache();
    const QDateTime now = clock->now();
    // The limit is inclusive: an answer stamped 12:00:00 still serves a call at 12:00:30, and a
    // call at 12:00:31 loads again.
    if (cache.loadedAt && *cache.loadedAt >= now.addSecs(-integrationsCacheTtl.count()))
        // A copy: co_return of a named object may move from it, which would empty the cache.
        co_return QStringList(cache.integrations);
    cache.loadedAt = now;
    QStringList integrations = co_await getIntegrationsBasedOnDbData(database);
    cache.integrations = integrations;
    co_return integrations;
}

} // namespace tavrolo::metric_query_engine
