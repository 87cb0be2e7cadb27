/*
 * Writes training samples to the DuckDB store: laps are merged into one row per instant and
 * session, encoded, and handed over as one batch. Both public coroutines end in the same path,
 * since the single-session one wraps its argument in a vector. The batch travels in a shared,
 * read-only vector captured by a job that the service runs in a transaction. Inside the job
 * duplicates are dropped first, then store ids are fetched, rows encoded and written, and the ids
 * remembered last. Several vectors there are parallel, so one index must mean the same session in
 * each.
 */
#include "data/duckdb/training/training_samples_writer.h"

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/job_log.h"
#include "data/duckdb/mapping/id_mapping.h"
#include "data/duckdb/sample_store_error.h"
#include "data/duckdb/training/staged_training_samples.h"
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

// Returns strictly ascending microsecond times, the form that sameInstants and std::set_union rely
// on. Times 30, 10, 10 become 10, 30.
std::vector<std::int64_t> sortedTimes(const std::vector<TimedValue> &series)
{
    std::vector<std::int64_t> times;
    times.reserve(series.size());
    for (const TimedValue &sample : series) {
        times.push_back(sample.time.microsecondsSinceEpoch());
    }
    // The check is linear, so a series that is already in order avoids the cost of a sort.
    if (!std::is_sorted(times.begin(), times.end())) {
        std::sort(times.begin(), times.end());
    }
    // std::unique drops only neighbouring equals, so it must come after the sort.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

// Compares without building a time vector. As `times` is strictly ascending, a series with
// repeated or unordered times gives false here and goes through sortedTimes instead.
bool sameInstants(const std::vector<TimedValue> &series, const std::vector<std::int64_t> &times)
{
    // The size test must come first: std::equal is given no end for `times` and would read past it
    // if the series were longer.
    return series.size() == times.size()
           && std::equal(series.begin(),
                         series.end(),
                         times.begin(),
                         [](const TimedValue &sample, std::int64_t time) {
                             return sample.time.microsecondsSinceEpoch() == time;
                         });
}

// The columns of a recording usually share their instants, so each series is merged in
// linear time and an identical one costs a comparison.
std::vector<std::int64_t> distinctInstants(const TrainingSessionSamples &session)
{
    std::vector<std::int64_t> times;
    for (const LapSamples &lap : session.laps) {
        for (std::size_t column = 0; column < trainingColumnCount; ++column) {
            const auto &series = lap.series(static_cast<TrainingColumn>(column));
            if (series.empty() || sameInstants(series, times)) {
                continue;
            }
            std::vector<std::int64_t> seriesTimes = sortedTimes(series);
            if (times.empty()) {
                times = std::move(seriesTimes);
                continue;
            }
            // Catches a series that holds the same instants in another order or with repeats,
            // which sameInstants could not match.
            if (seriesTimes == times) {
                continue;
            }
            // The union needs a separate output because std::set_union must not write over its
            // inputs. An instant found in both is kept once: 10, 20 and 20, 30 give 10, 20, 30.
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

/// The session's rows in the staged form, merged from its laps; adds the values that did not fit
/// their column to `rejected`.
std::vector<std::byte>
encodeLaps(const TrainingSessionSamples &session, bool &empty, std::size_t &rejected)
{
    // The instants of all laps are collected before any value is offered, so a value from a later
    // lap finds its row already there.
    StagedRowsEncoder encoder(distinctInstants(session));
    empty = encoder.times().empty();
    for (const LapSamples &lap : session.laps) {
        // The first lap (in sub-session and lap order) with a value wins.
        for (std::size_t column = 0; column < trainingColumnCount; ++column) {
            encoder.offerSeries(column, lap.series(static_cast<TrainingColumn>(column)));
        }
    }
    return encoder.finish(rejected);
}

/// The sessions to write, each once: a session listed again replaces its earlier entry.
std::vector<const TrainingSessionSamples *>
lastOfEachSession(const std::vector<TrainingSessionSamples> &sessions)
{
    // The pointers refer to elements of the caller's vector, which must outlive the result and
    // must not be resized meanwhile.
    std::vector<const TrainingSessionSamples *> result;
    QHash<QString, std::size_t> positions;
    for (const TrainingSessionSamples &session : sessions) {
        const auto found = positions.constFind(session.sessionId);
        if (found != positions.cend()) {
            // The later entry takes over the slot of the earlier one, so the order of first
            // appearance stays: A1, B, A2 gives A2, B.
            result[*found] = &session;
            continue;
        }
        // The position is read before the push_back below, when the size still equals the index
        // that the new element will get.
        positions.insert(session.sessionId, result.size());
        result.push_back(&session);
    }
    return result;
}

// Writes one debug line with the count for the whole session, and nothing when every value fitted.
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

// Each session's rows are merged from its laps and kept in the staged form; the store merges
// them into the table in bulk (staged_training_samples.h).
void writeSessions(Connection &connection,
                   const std::vector<TrainingSessionSamples> &sessions,
                   TrainingSampleWrite write)
{
    // From here on `batch`, `ids` and `storeIds` are read with the same index. Removing duplicates
    // first means each session id is requested once.
    const std::vector<const TrainingSessionSamples *> batch = lastOfEachSession(sessions);
    std::vector<QString> ids;
    ids.reserve(batch.size());
    for (const TrainingSessionSamples *session : batch) {
        ids.push_back(session->sessionId);
    }
    const std::vector<StoreId> storeIds = sessionStoreIdsForSave(connection, ids);
    std::vector<SessionRowsToWrite> rows;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        bool empty = false;
        std::size_t rejected = 0;
        SessionRowsToWrite session;
        session.rows = encodeLaps(*batch[i], empty, rejected);
        if (empty) {
            connection.log().debug(QStringLiteral("No samples to save for session ")
                                   + batch[i]->sessionId);
        }
        session.storeId = storeIds[i].value;
        // A new session's mapping row is written with its rows; it has no stored rows to remove.
        if (storeIds[i].isNew) {
            session.newMappingId = batch[i]->sessionId;
        }
        session.replaces = !storeIds[i].isNew;
        rows.push_back(std::move(session));
        // Reads the id from `batch`, because `session` was moved from on the line before.
        logRejected(connection, batch[i]->sessionId, rejected);
    }
    if (!rows.empty()) {
        writeTrainingSessionRows(connection, std::move(rows), write == TrainingSampleWrite::Merged);
    }
    // Comes after the write, so an exception thrown there leaves these ids unremembered.
    rememberSessionIds(connection, ids, storeIds);
}

// The closure holds a shared pointer because std::function needs a copyable callable: a copy of
// the job shares the one vector instead of duplicating its samples. It also keeps the sessions
// alive while writeSessions works with pointers into them.
std::function<void(Connection &)>
writeJob(std::shared_ptr<const std::vector<TrainingSessionSamples>> sessions,
         TrainingSampleWrite write)
{
    return [sessions = std::move(sessions), write](Connection &connection) {
        writeSessions(connection, *sessions, write);
    };
}

} // namespace

QCoro::Task<void>
saveTrainingSessionsSamplesToDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                    std::vector<TrainingSessionSamples> sessions,
                                    TrainingSampleWrite write)
{
    // A null service and an uninitialized one raise the same error, before any job is made.
    if (!service || !service->isInitialized()) {
        throw SampleStoreStateError("DuckDB is not initialized");
    }
    auto shared = std::make_shared<const std::vector<TrainingSessionSamples>>(std::move(sessions));
    try {
        co_await service->executeInTransaction(
            writeJob(std::move(shared), write),
            AbstractDuckDbService::JobScope::TrainingSamplesStaging);
    } catch (...) {
        // Logs the failure and rethrows the same exception, so the caller still sees its original
        // type.
        logging::getLogger().error(
            QStringLiteral("Failed to save training session samples to DuckDB"),
            runtime::describeError(std::current_exception()).message);
        throw;
    }
}

QCoro::Task<void> saveTrainingSessionSamplesToDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                                     TrainingSessionSamples session,
                                                     TrainingSampleWrite write)
{
    // The vector is filled by push_back because an initializer list would copy the session's
    // samples instead of moving them.
    std::vector<TrainingSessionSamples> batch;
    batch.push_back(std::move(session));
    co_await saveTrainingSessionsSamplesToDuckDB(std::move(service), std::move(batch), write);
}

} // namespace tavrolo::samplestore
