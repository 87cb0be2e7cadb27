/*
 * Reads stored samples back into one series per column, for a single sleep or for many in one
 * query. Both public coroutines check the service, pass a job that owns its keys and columns to
 * the service's connection, and log the outcome afterwards. Inside the job, readSleeps prepares
 * one entry per key, runs the generated query and sorts each row into its entry by source code and
 * id. The column set fixes both the SELECT list and the positions at which values are read, so the
 * two must come from the same set.
 */
#include "data/samplestore/sleep/sleep_samples_reader.h"

#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/integration_codes.h"
#include "data/samplestore/job_log.h"
#include "data/samplestore/sample_store_error.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QElapsedTimer>
#include <QHash>

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace tavrolo::samplestore {

namespace {

using SleepColumn = SleepSampleColumn;
using SleepColumnSet = std::set<SleepColumn>;

const SleepColumnSet allColumns = {SleepColumn::Hr,
                                   SleepColumn::Hrv,
                                   SleepColumn::BreathingRate,
                                   SleepColumn::SleepPhase,
                                   SleepColumn::Spo2,
                                   SleepColumn::Stress,
                                   SleepColumn::Movement};

/// Result columns: sleep id, source, timestamp, then the requested value columns in table
/// order. Column names come from the column table only; the ids are bound as a list.
std::string selectSql(const SleepColumnSet &columns)
{
    // Three fixed columns come first because readSleeps reads them at positions 0 to 2 and the
    // value columns from 3 on.
    std::string sql = "SELECT sm.sqlite_sleep_id, sm.source, ss.timestamp";
    // The set iterates in enum order whatever order the caller used: {Spo2, Hrv} gives ", ss.hrv,
    // ss.spo2", so hrv is at position 3 and spo2 at 4.
    for (const SleepColumn column : columns) {
        sql += ", ss.";
        sql += sleepColumnSpecs[static_cast<std::size_t>(column)].name;
    }
    // The filter looks at the id alone, so sleeps of other sources with an equal id also come back
    // and readSleeps has to drop them. Ordering by timestamp within a sleep is what makes the
    // appended series ascending.
    sql += " FROM sleep_samples ss"
           " INNER JOIN sleep_mapping sm ON ss.duckdb_sleep_id = sm.duckdb_sleep_id"
           " WHERE list_contains(?, sm.sqlite_sleep_id)"
           " ORDER BY sm.source, sm.sqlite_sleep_id, ss.timestamp ASC";
    return sql;
}

void appendValue(SleepSamplesData &data,
                 SleepColumn column,
                 std::int64_t time,
                 double value,
                 const QString &source)
{
    // Values of every kind arrive as double; the integer series and the phase code use this
    // truncated form, while breathing and movement take the value itself.
    const auto integer = static_cast<int>(value);
    switch (column) {
    case SleepColumn::Hr:
        data.hrSamples.append(time, integer);
        break;
    case SleepColumn::Hrv:
        data.hrvSamples.append(time, integer);
        break;
    case SleepColumn::BreathingRate:
        data.breathingSamples.append(time, value);
        break;
    case SleepColumn::SleepPhase:
        // The phase is decoded only now, with the source of the row, since the table holds the
        // provider's own code.
        data.sleepPhaseSamples.append(time, sleepPhaseFromCode(source, integer));
        break;
    case SleepColumn::Spo2:
        data.spo2Samples.append(time, integer);
        break;
    case SleepColumn::Stress:
        data.stressSamples.append(time, integer);
        break;
    case SleepColumn::Movement:
        data.movementSamples.append(time, value);
        break;
    }
}

// The outcome of one job; entries has one element per key passed in, in the same order.
struct ReadResult
{
    std::vector<SleepSamplesEntry> entries;
    qint64 queryMs = 0;
    std::optional<QString> firstSource; // of the first row read
};

ReadResult readSleeps(Connection &connection,
                      const std::vector<SleepSampleKey> &keys,
                      const SleepColumnSet &columns)
{
    ReadResult read;
    // Keyed by the stored source code: a source without a code of its own is stored as 6.
    QHash<std::pair<int, QString>, std::size_t> indexByKey;
    std::vector<QString> ids;
    for (const SleepSampleKey &key : keys) {
        // The index is the position the next push_back fills, so this line has to come before it.
        indexByKey.insert({sourceToInt(key.source), key.id}, read.entries.size());
        // The entry exists before the query runs, so a sleep without rows is still returned, with
        // empty series.
        read.entries.push_back({key, {}});
        ids.push_back(key.id);
    }
    QElapsedTimer timer;
    timer.start();
    const std::string sql = selectSql(columns);
    PreparedStatement statement = connection.prepare(sql.c_str());
    statement.bindTextList(1, ids);
    QueryResult result = statement.execute();
    read.queryMs = timer.elapsed();
    // A vector copy of the set, in the same order as selectSql used, so that requested[i] belongs
    // to result column 3 + i.
    const std::vector<SleepColumn> requested(columns.begin(), columns.end());
    for (DataChunk chunk = result.nextChunk(); chunk.isValid(); chunk = result.nextChunk()) {
        const ColumnView idColumn = chunk.column(0);
        const ColumnView sourceColumn = chunk.column(1);
        const ColumnView timeColumn = chunk.column(2);
        for (std::size_t row = 0; row < chunk.size(); ++row) {
            const int code = static_cast<int>(sourceColumn.int64At(row));
            const std::string_view id = idColumn.textAt(row);
            // Both parts must match: with garmin "42" requested, a polar row with id "42" passes
            // the SQL filter but is not found here.
            const auto found = indexByKey.constFind(
                {code, QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()))});
            if (found == indexByKey.constEnd()) {
                continue; // the same id from another source
            }
            const QString source = intToSource(code);
            // Stays unset when no row matched a key, which is how the single read recognises a
            // sleep without samples.
            if (!read.firstSource) {
                read.firstSource = source;
            }
            SleepSamplesData &data = read.entries[*found].samples;
            const std::int64_t time = timeColumn.timestampAt(row);
            for (std::size_t i = 0; i < requested.size(); ++i) {
                const ColumnView values = chunk.column(3 + i);
                // The series of one sleep can differ in length: a row with hr 60 and a NULL hrv
                // adds an entry to hrSamples only.
                if (!values.isNull(row)) {
                    appendValue(data, requested[i], time, values.numberAt(row), source);
                }
            }
        }
    }
    return read;
}

std::function<ReadResult(Connection &)> readJob(std::vector<SleepSampleKey> keys,
                                                SleepColumnSet columns)
{
    // Keys and columns are moved into the closure, so the job does not depend on locals of the
    // calling coroutine.
    return [keys = std::move(keys), columns = std::move(columns)](Connection &connection) {
        return readSleeps(connection, keys, columns);
    };
}

// Needed because readSleeps maps a key to one position: with A, B, A the map would keep only the
// last A and the first entry would stay empty. The result here is A, B.
std::vector<SleepSampleKey> distinctKeys(const std::vector<SleepSampleKey> &keys)
{
    std::vector<SleepSampleKey> distinct;
    QSet<SleepSampleKey> seen;
    for (const SleepSampleKey &key : keys) {
        if (!seen.contains(key)) {
            seen.insert(key);
            distinct.push_back(key);
        }
    }
    return distinct;
}

QString loadedLine(const SleepSamplesData &data, const QString &id)
{
    return QStringLiteral("Loaded %1 HR, %2 HRV, %3 breathing, %4 sleep phase samples for sleep "
                          "%5 from DuckDB")
        .arg(data.hrSamples.size())
        .arg(data.hrvSamples.size())
        .arg(data.breathingSamples.size())
        .arg(data.sleepPhaseSamples.size())
        .arg(id);
}

// Called from coroutine bodies, so the caller receives the exception when it awaits the task.
void requireOpen(const std::shared_ptr<AbstractDuckDbService> &service)
{
    if (!service || !service->isInitialized()) {
        throw SampleStoreStateError("DuckDB is not initialized");
    }
}

} // namespace

QCoro::Task<SleepSamplesData>
getSleepSamplesFromDuckDB(std::shared_ptr<AbstractDuckDbService> service, SleepSampleKey key)
{
    requireOpen(service);
    ReadResult read;
    try {
        // The key is copied into the job because its id is needed again for the log line below.
        read = co_await service->executeWithConnection(
            readJob(std::vector<SleepSampleKey>(1, key), allColumns));
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to get sleep samples from DuckDB"),
                                   runtime::describeError(std::current_exception()).message);
        // Rethrown as it came, so the caller can still tell failures apart by type.
        throw;
    }
    logging::getLogger().debug(QStringLiteral("[Sleep Samples] DuckDB: %1ms (%2 columns)")
                                   .arg(read.queryMs)
                                   .arg(sleepSampleColumnCount));
    // No row matched: the result is empty series, without the integration and count lines in the
    // log.
    if (!read.firstSource) {
        co_return SleepSamplesData{};
    }
    logging::getLogger().debug(QStringLiteral("Sleep samples integration: ") + *read.firstSource);
    // One key was passed in, so front() is its entry.
    SleepSamplesData data = std::move(read.entries.front().samples);
    logging::getLogger().debug(loadedLine(data, key.id));
    co_return data;
}

QCoro::Task<std::vector<SleepSamplesEntry>>
getMultipleSleepSamplesFromDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                  std::vector<SleepSampleKey> keys,
                                  std::set<SleepSampleColumn> columns)
{
    requireOpen(service);
    // Tested after requireOpen, so an empty request on a closed store still throws; on an open one
    // it runs no query.
    if (keys.empty()) {
        co_return std::vector<SleepSamplesEntry>{};
    }
    std::vector<SleepSampleKey> distinct = distinctKeys(keys);
    // Both counts are taken before distinct and columns are moved into the job. This one counts
    // the sleeps asked for, with or without rows.
    const std::size_t sleepCount = distinct.size();
    // One more than the requested value columns: {Hr, Hrv} is logged as 3.
    const std::size_t columnCount = columns.size() + 1;
    ReadResult read;
    try {
        read = co_await service->executeWithConnection(
            readJob(std::move(distinct), std::move(columns)));
    } catch (...) {
        logging::getLogger().error(
            QStringLiteral("Failed to get multiple sleep samples from DuckDB"),
            runtime::describeError(std::current_exception()).message);
        throw;
    }
    logging::getLogger().debug(
        QStringLiteral("[Multiple Sleep Samples] DuckDB: %1ms (%2 sleeps, %3 columns)")
            .arg(read.queryMs)
            .arg(sleepCount)
            .arg(columnCount));
    logging::getLogger().debug(
        QStringLiteral("Loaded samples for %1 sleeps from DuckDB").arg(sleepCount));
    // The explicit move is needed because entries is a member of read, and a member is not moved
    // implicitly on return.
    co_return std::move(read.entries);
}

} // namespace tavrolo::samplestore
