/*
 * Builds metric rows for the nights of a range, with one task per provider whose results are
 * joined without a sort across providers. Oura, Polar and Apple Health use the shared selective
 * row query and then `finished`, which adds the key prefix where it is needed. Garmin uses
 * garminRows, which loads whole nights, adds heart-rate series on request and converts each night
 * into a row. Both paths map on the worker pool and end by adding the calendar day.
 */
#include "features/sleep/sleep_range_map.h"

#include "core/metric_query/value_json.h"
#include "data/samplestore/sleep/sleep_samples_reader.h"
#include "features/sleep/internal/joined_parts.h"
#include "features/sleep/sleep_format_error.h"
#include "features/sleep/sleep_mappers.h"
#include "features/sleep/sleep_metric_definitions.h"
#include "features/sleep/sleep_provider_queries.h"
#include "runtime/worker_pool.h"

#include <QHash>

#include <set>
#include <variant>

namespace tavrolo::sleep {

namespace {

using metric_query::Row;
using Rows = std::vector<Row>;

// The providers asked for; none stands for all four.
std::optional<QStringList> providersOf(const SleepRangeMapOptions &options)
{
    // The name is not checked here; one that matches no provider gives an empty result later, in
    // rowsOf.
    if (options.integration)
        return QStringList{*options.integration};
    // An empty list counts as no choice, so it means all four providers and not zero.
    if (options.integrations && !options.integrations->isEmpty()) {
        QStringList providers;
        for (const QString &name : *options.integrations) {
            // A repeated name would read the same nights twice and return them twice: "oura",
            // "polar", "oura" becomes "oura", "polar".
            if (!providers.contains(name))
                providers << name;
        }
        return providers;
    }
    return std::nullopt;
}

// The nights' heart-rate series in one read, only for a heart-rate field.
QCoro::Task<QHash<QString, SleepSamplesPtr>>
loadGarminSleepHrSamples(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                         std::vector<database::GarminSleep> rows,
                         QStringList fieldNames)
{
    QHash<QString, SleepSamplesPtr> series;
    // One of these four names is enough: "duration" with "hr_max" reads the series, "duration"
    // alone does not. Another field computed from heart rate has to be listed here, or its nights
    // are mapped without samples.
    const bool asksHeartRate =
        std::any_of(fieldNames.cbegin(), fieldNames.cend(), [](const QString &name) {
            return name == u"hr_average" || name == u"hr_max" || name == u"hr_min"
                   || name == u"hr_samples";
        });
    if (rows.empty() || !asksHeartRate || !store)
        co_return series;
    std::vector<samplestore::SleepSampleKey> keys;
    keys.reserve(rows.size());
    for (const database::GarminSleep &row : rows)
        keys.push_back({QStringLiteral("garmin"), row.summaryId});
    std::set<samplestore::SleepSampleColumn> heartRateOnly{samplestore::SleepSampleColumn::Hr};
    // Nothing is caught here, so a failed read ends the whole row request, unlike
    // fetchDuckDbSamples, which logs the failure and goes on without series.
    std::vector<samplestore::SleepSamplesEntry> entries =
        co_await samplestore::getMultipleSleepSamplesFromDuckDB(
            store, std::move(keys), std::move(heartRateOnly));
    // A night for which the store returns no entry stays out of the hash, and garminRows then gets
    // a null pointer for it.
    for (samplestore::SleepSamplesEntry &entry : entries)
        series.insert(
            entry.key.id,
            std::make_shared<const samplestore::SleepSamplesData>(std::move(entry.samples)));
    co_return series;
}

QCoro::Task<Rows> garminRows(SleepServices services,
                             common::DateTime start,
                             common::DateTime end,
                             QStringList fieldNames)
{
    std::vector<database::GarminSleep> nights =
        co_await getGarminSleepForRange(services.database, start, end);
    // The loader takes its own copy of the nights, because the originals are moved into the pool's
    // items afterwards.
    const QHash<QString, SleepSamplesPtr> series =
        co_await loadGarminSleepHrSamples(services.sampleStore, nights, fieldNames);
    // Each night is a whole record in its metric form: mapped in slices on the pool. A failure
    // comes back as its message, as exceptions do not cross the pool's threads.
    using Item = std::pair<database::GarminSleep, SleepSamplesPtr>;
    using Mapped = std::variant<Row, QString>;
    std::vector<Item> items;
    items.reserve(nights.size());
    for (database::GarminSleep &night : nights) {
        // Looked up before the night is moved, since the lookup reads its summaryId.
        SleepSamplesPtr samples = series.value(night.summaryId);
        items.emplace_back(std::move(night), std::move(samples));
    }
    const auto map = [](const Item &item) -> Mapped {
        try {
            const Sleep sleep = sleepFromGarmin(item.first, item.second);
            Row row =
                convertToDomainPrefixed(metric_query::rowFromJson(sleep.toMapDomainPrefixed()));
            row.set(QStringLiteral("integration"), QStringLiteral("garmin"));
            return enrichSleepRowCalendarDate(std::move(row));
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
    };
    std::vector<Mapped> mapped =
        co_await runtime::mapInSlices(services.pool, std::move(items), map);
    Rows rows;
    rows.reserve(mapped.size());
    // One failed night fails the request: the first message met is thrown again on this side of
    // the pool, and the rows collected so far are dropped.
    for (Mapped &row : mapped) {
        if (auto *failure = std::get_if<QString>(&row))
            throw SleepFormatError(*failure);
        rows.push_back(std::move(std::get<Row>(row)));
    }
    co_return rows;
}

// The last step of every row, on the pool: Oura's and Polar's canonical rows take the
// "sleep." prefix for every plain key, and each row gets its calendar day.
QCoro::Task<Rows> finished(std::shared_ptr<runtime::WorkerPool> pool, Rows rows, bool prefix)
{
    const auto finish = [prefix](const Row &row) {
        return enrichSleepRowCalendarDate(prefix ? addSleepPrefix(row) : row);
    };
    co_return co_await runtime::mapInSlices(std::move(pool), std::move(rows), finish);
}

QCoro::Task<Rows> rowsOf(QString provider,
                         SleepServices services,
                         common::DateTime start,
                         common::DateTime end,
                         QStringList fieldNames,
                         bool longSleepOnly)
{
    // Returns without `finished`, because garminRows has already converted the keys and added the
    // calendar day.
    if (provider == u"garmin")
        co_return co_await garminRows(services, start, end, fieldNames);
    Rows rows;
    // Stays false for Apple Health, whose rows keep the keys the query gave them.
    bool prefix = false;
    if (provider == u"oura") {
        rows = co_await getSleepRowsForRange(services.database,
                                             ouraSleepRowQuery(),
                                             start,
                                             end,
                                             fieldNames,
                                             longSleepOnly,
                                             services.pool);
        prefix = true;
    } else if (provider == u"polar") {
        // Polar gets a fixed false, so longSleepOnly does not narrow its rows.
        rows = co_await getSleepRowsForRange(
            services.database, polarSleepRowQuery(), start, end, fieldNames, false, services.pool);
        prefix = true;
    } else if (provider == u"apple_health") {
        rows = co_await getSleepRowsForRange(services.database,
                                             appleHealthSleepRowQuery(),
                                             start,
                                             end,
                                             fieldNames,
                                             longSleepOnly,
                                             services.pool);
    } else {
        // Names are compared exactly, so "Oura" ends here with no rows.
        co_return Rows{};
    }
    co_return co_await finished(services.pool, std::move(rows), prefix);
}

} // namespace

QCoro::Task<std::vector<Row>> getSleepForRangeMap(SleepServices services,
                                                  common::DateTime start,
                                                  common::DateTime end,
                                                  SleepRangeMapOptions options)
{
    const QStringList fieldNames = extractFieldNamesFromVariables(options.variables);
    const QStringList providers =
        providersOf(options).value_or(QStringList{QStringLiteral("oura"),
                                                  QStringLiteral("polar"),
                                                  QStringLiteral("garmin"),
                                                  QStringLiteral("apple_health")});
    // All queries start before the first is awaited (they run on the database's readers); the
    // rows are taken in the providers' order.
    std::vector<QCoro::Task<Rows>> queries;
    queries.reserve(static_cast<std::size_t>(providers.size()));
    // This function can return before the reads finish, and its local lists end with it. rowsOf
    // takes its arguments by value, so each task keeps its own copies; reference parameters would
    // dangle.
    for (const QString &provider : providers)
        queries.push_back(
            rowsOf(provider, services, start, end, fieldNames, options.longSleepOnly));
    return internal::joinedParts(std::move(queries));
}

} // namespace tavrolo::sleep
