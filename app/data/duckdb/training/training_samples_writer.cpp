#include "data/duckdb/training/training_samples_writer.h"

#include "data/duckdb/chunk_appender.h"
#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/job_log.h"
#include "data/duckdb/mapping/id_mapping.h"
#include "data/duckdb/sample_store_error.h"
#include "data/duckdb/wide_rows.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>

namespace tavrolo::samplestore {

namespace {

std::vector<std::int64_t> sortedTimes(const std::vector<TimedValue> &series)
{
    std::vector<std::int64_t> times;
    times.reserve(series.size());
    for (const TimedValue &sample : series) {
        times.push_back(sample.time.microsecondsSinceEpoch());
    }
    if (!std::is_sorted(times.begin(), times.end())) {
        std::sort(times.begin(), times.end());
    }
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

// The columns of a recording usually share their instants, so each series is merged in
// linear time and an identical one costs a comparison.
std::vector<std::int64_t> distinctInstants(const TrainingSessionSamples &session)
{
    std::vector<std::int64_t> times;
    for (const LapSamples &lap : session.laps) {
        for (std::size_t column = 0; column < trainingColumnCount; ++column) {
            const auto &series = lap.series(static_cast<TrainingColumn>(column));
            if (series.empty()) {
                continue;
            }
            std::vector<std::int64_t> seriesTimes = sortedTimes(series);
            if (times.empty()) {
                times = std::move(seriesTimes);
                continue;
            }
            if (seriesTimes == times) {
                continue;
            }
            std::vector<std::int64_t> merged;
            merged.reserve(times.size() + seriesTimes.size());
            std::set_union(times.begin(),
                           times.end(),
                           seriesTimes.begin(),
                           seriesTimes.end(),
                           std::back_inserter(merged));
            times = std::move(merged);
        }
    }
    return times;
}

/// The row of an instant; `cursor` makes a sorted series a linear walk.
std::size_t rowOf(const std::vector<std::int64_t> &times, std::int64_t time, std::size_t &cursor)
{
    if (cursor >= times.size() || times[cursor] != time) {
        cursor = static_cast<std::size_t>(std::lower_bound(times.begin(), times.end(), time)
                                          - times.begin());
    }
    return cursor++;
}

WideRows mergeLaps(const TrainingSessionSamples &session)
{
    WideRows rows = WideRows::withTimes(distinctInstants(session), trainingColumnCount);
    for (const LapSamples &lap : session.laps) {
        for (std::size_t column = 0; column < trainingColumnCount; ++column) {
            std::size_t cursor = 0;
            for (const TimedValue &sample : lap.series(static_cast<TrainingColumn>(column))) {
                const std::size_t row =
                    rowOf(rows.times, sample.time.microsecondsSinceEpoch(), cursor);
                // The first lap (in sub-session and lap order) with a value wins.
                if (!rows.isFilled(row, column)) {
                    rows.set(row, column, sample.value);
                }
            }
        }
    }
    return rows;
}

std::vector<ColumnSpec> trainingAppendedColumns()
{
    std::vector<ColumnSpec> columns = {{"duckdb_session_id", ColumnKind::Integer},
                                       {"timestamp", ColumnKind::Timestamp}};
    columns.insert(columns.end(), trainingColumnSpecs.begin(), trainingColumnSpecs.end());
    return columns;
}

void writeSession(Connection &connection, const TrainingSessionSamples &session)
{
    const std::int64_t storeId = getOrCreateDuckDbSessionId(connection, session.sessionId);
    connection.prepare("DELETE FROM training_samples WHERE duckdb_session_id = ?")
        .bindInt64(1, storeId)
        .execute();
    const WideRows rows = mergeLaps(session);
    if (rows.times.empty()) {
        connection.log().debug(QStringLiteral("No samples to save for session ")
                               + session.sessionId);
        return;
    }
    const std::vector<ColumnSpec> columns = trainingAppendedColumns();
    ChunkAppender appender(connection, "training_samples", columns);
    const std::size_t rejected = appendWideRows(appender, storeId, rows);
    appender.finish();
    if (rejected > 0) {
        connection.log().debug(
            QStringLiteral("[SampleStore] Session %1: %2 values did not fit their columns and "
                           "were stored as NULL")
                .arg(session.sessionId)
                .arg(rejected));
    }
}

std::function<void(Connection &)> writeJob(std::shared_ptr<const TrainingSessionSamples> session)
{
    return [session = std::move(session)](Connection &connection) {
        writeSession(connection, *session);
    };
}

} // namespace

QCoro::Task<void> saveTrainingSessionSamplesToDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                                     TrainingSessionSamples session)
{
    if (!service || !service->isInitialized()) {
        throw SampleStoreStateError("DuckDB is not initialized");
    }
    auto shared = std::make_shared<const TrainingSessionSamples>(std::move(session));
    try {
        co_await service->executeInTransaction(writeJob(std::move(shared)));
    } catch (...) {
        logging::getLogger().error(
            QStringLiteral("Failed to save training session samples to DuckDB"),
            runtime::describeError(std::current_exception()).message);
        throw;
    }
}

} // namespace tavrolo::samplestore
