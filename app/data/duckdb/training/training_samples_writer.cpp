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

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>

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

/// The sessions to write, each once: a session listed again replaces its earlier entry.
std::vector<const TrainingSessionSamples *>
lastOfEachSession(const std::vector<TrainingSessionSamples> &sessions)
{
    std::vector<const TrainingSessionSamples *> result;
    QHash<QString, std::size_t> positions;
    for (const TrainingSessionSamples &session : sessions) {
        const auto found = positions.constFind(session.sessionId);
        if (found != positions.cend()) {
            result[*found] = &session;
            continue;
        }
        positions.insert(session.sessionId, result.size());
        result.push_back(&session);
    }
    return result;
}

void logRejected(Connection &connection, const QString &sessionId, std::size_t rejected)
{
    if (rejected > 0) {
        connection.log().debug(
            QStringLiteral("[SampleStore] Session %1: %2 values did not fit their columns and "
                           "were stored as NULL")
                .arg(sessionId)
                .arg(rejected));
    }
}

// Every stored row of the batch's sessions goes first, so that no appended row meets an old
// one of its session; then one appender takes all rows.
void writeSessions(Connection &connection, const std::vector<TrainingSessionSamples> &sessions)
{
    const std::vector<const TrainingSessionSamples *> batch = lastOfEachSession(sessions);
    std::vector<std::int64_t> storeIds;
    storeIds.reserve(batch.size());
    for (const TrainingSessionSamples *session : batch) {
        const StoreId id = findOrCreateDuckDbSessionId(connection, session->sessionId);
        storeIds.push_back(id.value);
        // A new id has no rows to replace; the delete would scan the whole table for none.
        if (!id.isNew) {
            connection.prepare("DELETE FROM training_samples WHERE duckdb_session_id = ?")
                .bindInt64(1, id.value)
                .execute();
        }
    }
    const std::vector<ColumnSpec> columns = trainingAppendedColumns();
    std::optional<ChunkAppender> appender;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const WideRows rows = mergeLaps(*batch[i]);
        if (rows.times.empty()) {
            connection.log().debug(QStringLiteral("No samples to save for session ")
                                   + batch[i]->sessionId);
            continue;
        }
        if (!appender) {
            appender.emplace(connection, "training_samples", columns);
        }
        logRejected(connection, batch[i]->sessionId, appendWideRows(*appender, storeIds[i], rows));
    }
    if (appender) {
        appender->finish();
    }
}

std::function<void(Connection &)>
writeJob(std::shared_ptr<const std::vector<TrainingSessionSamples>> sessions)
{
    return [sessions = std::move(sessions)](Connection &connection) {
        writeSessions(connection, *sessions);
    };
}

} // namespace

QCoro::Task<void>
saveTrainingSessionsSamplesToDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                    std::vector<TrainingSessionSamples> sessions)
{
    if (!service || !service->isInitialized()) {
        throw SampleStoreStateError("DuckDB is not initialized");
    }
    auto shared = std::make_shared<const std::vector<TrainingSessionSamples>>(std::move(sessions));
    try {
        co_await service->executeInTransaction(writeJob(std::move(shared)));
    } catch (...) {
        logging::getLogger().error(
            QStringLiteral("Failed to save training session samples to DuckDB"),
            runtime::describeError(std::current_exception()).message);
        throw;
    }
}

QCoro::Task<void> saveTrainingSessionSamplesToDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                                     TrainingSessionSamples session)
{
    std::vector<TrainingSessionSamples> batch;
    batch.push_back(std::move(session));
    co_await saveTrainingSessionsSamplesToDuckDB(std::move(service), std::move(batch));
}

} // namespace tavrolo::samplestore
