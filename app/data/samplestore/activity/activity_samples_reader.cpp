/*
 * Reads activity samples of one source from DuckDB, in two shapes. The range read collects values
 * into per-day columns, window by window and unsorted, and orders each day at the end;
 * getActivitySamplesForRange expands those columns into entries. The many-day read runs one
 * ordered query from the first to the last requested day and distributes the rows. Range bounds
 * are half-open wall-clock microseconds, while result keys are local midnights. The range reads
 * answer a failure with an empty result, whereas the many-day read throws.
 */
#include "data/samplestore/activity/activity_samples_reader.h"

#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/integration_codes.h"
#include "data/samplestore/sample_store_error.h"
#include "data/samplestore/sample_time.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>

namespace tavrolo::samplestore {

namespace {

using common::DateTime;
using Column = ActivitySampleColumn;

/// The range read without ORDER BY: sorting millions of rows in the store costs more than
/// putting each day in order afterwards (they mostly arrive in order already).
constexpr const char *unorderedRangeSql =
    "SELECT ass.timestamp, ass.met, ass.activity_class, ass.steps, ass.zone_index, "
    "ass.zone_duration, ass.hr FROM activity_samples ass "
    "INNER JOIN activity_mapping am ON ass.duckdb_activity_id = am.duckdb_activity_id "
    "WHERE am.source = ? AND ass.timestamp >= ? AND ass.timestamp < ?";

// Has to equal the number of value columns that daysSql selects after the timestamp, since
// queryRows reads that many.
constexpr std::size_t dayValueColumnCount = 4;

/// The result rows: the stored wall-clock time and the requested columns' values (NaN for
/// NULL), in time order.
struct StoredRows
{
    std::vector<std::int64_t> times;
    // Every inner vector is as long as `times`, so one row index addresses the time and all its
    // values.
    std::vector<std::vector<double>> values; // per column
    qint64 queryMs = 0;
};

// The statement must take source, start and end as its three parameters and select the timestamp
// first, followed by at least `valueColumns` numeric columns.
StoredRows queryRows(Connection &connection,
                     const char *sql,
                     std::size_t valueColumns,
                     int source,
                     std::int64_t startUs,
                     std::int64_t endUs)
{
    StoredRows rows;
    rows.values.resize(valueColumns);
    QElapsedTimer timer;
    timer.start();
    PreparedStatement statement = connection.prepare(sql);
    statement.bindInt64(1, source).bindTimestamp(2, startUs).bindTimestamp(3, endUs);
    QueryResult result = statement.execute();
    // Covers preparing and executing; copying the chunks below is not counted.
    rows.queryMs = timer.elapsed();
    for (DataChunk chunk = result.nextChunk(); chunk.isValid(); chunk = result.nextChunk()) {
        const ColumnView times = chunk.column(0);
        for (std::size_t row = 0; row < chunk.size(); ++row) {
            rows.times.push_back(times.timestampAt(row));
        }
        for (std::size_t column = 0; column < valueColumns; ++column) {
            // Column 0 is the timestamp, so value column n sits at n + 1.
            const ColumnView view = chunk.column(column + 1);
            std::vector<double> &out = rows.values[column];
            for (std::size_t row = 0; row < chunk.size(); ++row) {
                // A NULL still takes a place as NaN; skipping it would shift later values of this
                // column against `times`.
                out.push_back(view.isNull(row) ? std::nan("") : view.numberAt(row));
            }
        }
    }
    return rows;
}

// Captures by value, so the job does not depend on the caller's locals. For `sql` that copies just
// the pointer, so the text must outlive the job, as the string constants here do.
std::function<StoredRows(Connection &)> queryJob(
    const char *sql, std::size_t valueColumns, int source, std::int64_t startUs, std::int64_t endUs)
{
    return [=](Connection &connection) {
        return queryRows(connection, sql, valueColumns, source, startUs, endUs);
    };
}

constexpr std::int64_t wallClockMicrosPerDay = 86'400'000'000;

// Rounds down, where C++ division rounds toward zero. For -1 µs the quotient is 0 and the
// remainder -1, giving day -1; exactly -86'400'000'000 has remainder 0 and stays at -1.
std::int64_t dayNumberOfWallClock(std::int64_t wallClockUs)
{
    const std::int64_t quotient = wallClockUs / wallClockMicrosPerDay;
    return wallClockUs % wallClockMicrosPerDay < 0 ? quotient - 1 : quotient;
}

/// Puts a day's values in time order, keeping the column order of one stored row.
void sortByTime(ActivitySampleColumns &day)
{
    // Days that arrived in order leave here without any allocation.
    if (std::is_sorted(day.wallClockMicros.begin(), day.wallClockMicros.end()))
        return;
    // Sorts indices rather than data, because three parallel vectors have to be rearranged in the
    // same way. Times 20, 20, 10 give the order 2, 0, 1.
    std::vector<std::size_t> order(day.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // One stored row adds up to six entries with the same time; a stable sort keeps them in column
    // order.
    std::stable_sort(order.begin(), order.end(), [&day](std::size_t a, std::size_t b) {
        return day.wallClockMicros[a] < day.wallClockMicros[b];
    });
    ActivitySampleColumns sorted;
    sorted.wallClockMicros.reserve(order.size());
    sorted.metrics.reserve(order.size());
    sorted.values.reserve(order.size());
    for (const std::size_t index : order) {
        sorted.wallClockMicros.push_back(day.wallClockMicros[index]);
        sorted.metrics.push_back(day.metrics[index]);
        sorted.values.push_back(day.values[index]);
    }
    day = std::move(sorted);
}

// Gives back unused capacity. This is a request that the standard library may ignore, and the
// contents stay the same.
void shrink(ActivitySampleColumns &day)
{
    day.wallClockMicros.shrink_to_fit();
    day.metrics.shrink_to_fit();
    day.values.shrink_to_fit();
}

/// Reads the range straight into day columns. A wall-clock day is a whole number of days
/// since the epoch, so its local-midnight key is made when the day changes, not once per row.
/// The store hands over whole results, so years are read a window at a time: the store never
/// holds more than one window's rows beside the columns.
ActivitySampleDays
queryDayColumns(Connection &connection, int source, std::int64_t startUs, std::int64_t endUs)
{
    constexpr std::int64_t windowUs = 183 * wallClockMicrosPerDay;
    std::map<DateTime, std::shared_ptr<ActivitySampleColumns>> days;
    // Prepared once and bound again for each window.
    PreparedStatement statement = connection.prepare(unorderedRangeSql);
    // An empty optional differs from every day number, so the first row enters the branch that
    // sets `current` before it is used.
    std::optional<std::int64_t> currentDay;
    ActivitySampleColumns *current = nullptr;
    for (std::int64_t windowStart = startUs; windowStart < endUs;) {
        // The last window is cut to the end of the range: 400 days are read as 183, 183 and 34.
        // Each window excludes its end, where the next one starts, so a row on the boundary is
        // read once. A start at or after the end runs no query.
        const std::int64_t windowEnd =
            endUs - windowStart > windowUs ? windowStart + windowUs : endUs;
        statement.bindInt64(1, source).bindTimestamp(2, windowStart).bindTimestamp(3, windowEnd);
        QueryResult result = statement.execute();
        for (DataChunk chunk = result.nextChunk(); chunk.isValid(); chunk = result.nextChunk()) {
            const ColumnView times = chunk.column(0);
            // The views are fetched once per chunk and reused for all its rows.
            std::vector<ColumnView> columns;
            columns.reserve(activitySampleColumnCount);
            for (std::size_t column = 0; column < activitySampleColumnCount; ++column)
                columns.push_back(chunk.column(column + 1));
            for (std::size_t row = 0; row < chunk.size(); ++row) {
                const std::int64_t time = times.timestampAt(row);
                if (const std::int64_t day = dayNumberOfWallClock(time); day != currentDay) {
                    currentDay = day;
                    if (current)
                        shrink(*current); // a finished day's growth slack, over years of days
                    // Rows come unsorted, so a day can return after another one; the lookup then
                    // finds its existing columns and continues them. A day whose values are all
                    // NULL still gets an entry, with empty columns.
                    auto &slot = days[localDayOfWallClock(time)];
                    if (!slot)
                        slot = std::make_shared<ActivitySampleColumns>();
                    // A plain pointer is enough, as the map's shared pointer owns the columns for
                    // the whole loop.
                    current = slot.get();
                }
                for (std::size_t column = 0; column < activitySampleColumnCount; ++column) {
                    if (columns[column].isNull(row))
                        continue;
                    // The three vectors grow together or not at all; NULL values were skipped
                    // above, so the columns hold no NaN placeholders.
                    current->wallClockMicros.push_back(time);
                    current->metrics.push_back(static_cast<Column>(column));
                    current->values.push_back(columns[column].numberAt(row));
                }
            }
        }
        windowStart = windowEnd;
    }
    // Sorting has to wait until all windows are read, because a day can be spread over chunks and
    // over two windows.
    for (auto &[day, values] : days)
        sortByTime(*values);
    return {days.begin(), days.end()};
}

/// The many-day read takes met, activity_class, steps and hr.
constexpr const char *daysSql =
    "SELECT ass.timestamp, ass.met, ass.activity_class, ass.steps, ass.hr "
    "FROM activity_samples ass "
    "INNER JOIN activity_mapping am ON ass.duckdb_activity_id = am.duckdb_activity_id "
    "WHERE am.source = ? AND ass.timestamp >= ? AND ass.timestamp < ? ORDER BY ass.timestamp ASC";

// The indices 0 to 3 follow the column order of daysSql. Each value is tested with `has` first,
// because NaN stands for NULL and converting NaN to int is undefined.
void addDayValues(ActivitySamplesData &data, const StoredRows &rows, std::size_t row)
{
    const std::int64_t time = rows.times[row];
    const auto has = [&](std::size_t column) { return !std::isnan(rows.values[column][row]); };
    const auto integer = [&](std::size_t column) {
        return static_cast<int>(rows.values[column][row]);
    };
    if (has(0)) {
        data.metSamples.append(time, rows.values[0][row]);
    }
    if (has(1)) {
        data.activityClassSamples.append(time, integer(1));
    }
    if (has(2)) {
        data.stepSamples.append(time, integer(2));
    }
    if (has(3)) {
        data.hrSamples.append(time, integer(3));
    }
}

/// Wall-clock midnight of a day's calendar date (µs), as the rows store it.
std::int64_t wallClockMidnight(const DateTime &day)
{
    // Takes the calendar fields and reads them as UTC, so the result does not depend on the offset
    // of the day's own time zone.
    const QDate date = day.date();
    return DateTime::utc(date.year(), date.month(), date.day()).microsecondsSinceEpoch();
}

} // namespace

// The index is not checked and must be below size().
ActivitySampleEntry ActivitySampleColumns::entry(std::size_t index) const
{
    return {DateTime::fromMicrosecondsSinceEpoch(wallClockMicros[index], true),
            metrics[index],
            values[index]};
}

// Never passes on a failure of the read: it is logged and answered with no days. Callers cannot
// tell that from a range without samples.
QCoro::Task<ActivitySampleDays> getActivitySampleColumnsForRange(
    std::shared_ptr<AbstractDuckDbService> service, DateTime start, DateTime end, QString source)
{
    ActivitySampleDays days;
    // A null service leaves a debug line, while one that is not yet initialized returns empty
    // without logging.
    if (!service) {
        logging::getLogger().debug(
            QStringLiteral("DuckDB service not registered - returning empty activity samples"));
        co_return days;
    }
    if (!service->isInitialized()) {
        co_return days;
    }
    try {
        // Inside the try block, so an exception from converting the source or the times also ends
        // in the empty result.
        const int code = sourceToInt(source);
        const std::int64_t startUs = wallClockMicros(start);
        const std::int64_t endUs = wallClockMicros(end);
        // Captures three plain integers, so the job holds no reference into this coroutine.
        auto job = [code, startUs, endUs](Connection &connection) {
            return queryDayColumns(connection, code, startUs, endUs);
        };
        days = co_await service->executeWithConnection(std::move(job));
    } catch (...) {
        logging::getLogger().error(
            QStringLiteral("Failed to get activity samples range from DuckDB"),
            runtime::describeError(std::current_exception()).message);
        days.clear();
    }
    co_return days;
}

// Builds one entry object per value, which takes more memory than the columns it copies from.
// Failures arrive here as an empty map, because the column read has already handled them.
QCoro::Task<std::map<DateTime, std::vector<ActivitySampleEntry>>> getActivitySamplesForRange(
    std::shared_ptr<AbstractDuckDbService> service, DateTime start, DateTime end, QString source)
{
    const ActivitySampleDays columns = co_await getActivitySampleColumnsForRange(
        std::move(service), std::move(start), std::move(end), std::move(source));
    std::map<DateTime, std::vector<ActivitySampleEntry>> days;
    for (const auto &[day, values] : columns) {
        std::vector<ActivitySampleEntry> &entries = days[day];
        entries.reserve(values->size());
        for (std::size_t index = 0; index < values->size(); ++index)
            entries.push_back(values->entry(index));
    }
    co_return days;
}

QCoro::Task<std::map<DateTime, ActivitySamplesData>> getMultipleActivitySamplesFromDuckDB(
    std::shared_ptr<AbstractDuckDbService> service, std::vector<DateTime> days, QString source)
{
    if (!service || !service->isInitialized()) {
        throw SampleStoreStateError("DuckDB is not initialized");
    }
    std::map<DateTime, ActivitySamplesData> result;
    // Must return before midnights.front() and back(), which are undefined on an empty vector.
    if (days.empty()) {
        co_return result;
    }
    std::vector<std::int64_t> midnights;
    for (const DateTime &day : days) {
        midnights.push_back(wallClockMidnight(day));
    }
    // The requested days may come in any order; sorting puts the first and last at the ends to
    // bound the one query.
    std::sort(midnights.begin(), midnights.end());
    // The day after the last one by the calendar, so a DST change inside the range is harmless.
    const DateTime lastDay = DateTime::fromMicrosecondsSinceEpoch(midnights.back(), true);
    const std::int64_t endUs = lastDay.addCalendarDays(1).microsecondsSinceEpoch();
    StoredRows rows;
    try {
        rows = co_await service->executeWithConnection(
            queryJob(daysSql, dayValueColumnCount, sourceToInt(source), midnights.front(), endUs));
    } catch (...) {
        logging::getLogger().error(
            QStringLiteral("Failed to get multiple activity samples from DuckDB"),
            runtime::describeError(std::current_exception()).message);
        throw;
    }
    logging::getLogger().debug(
        QStringLiteral("[Multiple Activity Samples] DuckDB: %1ms (%2 dates, %3 columns)")
            .arg(rows.queryMs)
            .arg(days.size())
            .arg(dayValueColumnCount));
    for (const DateTime &day : days) {
        const QDate date = day.date();
        // Every requested day gets an entry, even without samples, and a repeated day is kept
        // once. The key is the local midnight, which must equal what localDayOfWallClock returns
        // for the lookup below.
        result.try_emplace(DateTime::local(date.year(), date.month(), date.day()));
    }
    for (std::size_t row = 0; row < rows.times.size(); ++row) {
        const auto found = result.find(localDayOfWallClock(rows.times[row]));
        // The query also covers the days between the requested ones. For days 1 and 5, rows of
        // days 2 to 4 find no entry and are dropped.
        if (found != result.end()) {
            addDayValues(found->second, rows, row);
        }
    }
    logging::getLogger().debug(
        QStringLiteral("Loaded activity samples for %1 dates from DuckDB").arg(days.size()));
    co_return result;
}

} // namespace tavrolo::samplestore
