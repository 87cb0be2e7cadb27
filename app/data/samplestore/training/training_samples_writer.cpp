/*
 * Saves the samples of training sessions to DuckDB, replacing what was stored for them. The four
 * public functions differ only in taking one session or many, and raw or encoded samples; all end
 * in writeBatch, which runs one job in one transaction. Inside the job, repeated sessions are
 * reduced to their last entry, raw samples are encoded, store ids are obtained, and the rows are
 * handed over for staging or merging. A failure is logged and rethrown.
 */
#include "data/samplestore/training/training_samples_writer.h"

#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/job_log.h"
#include "data/samplestore/mapping/id_mapping.h"
#include "data/samplestore/sample_store_error.h"
#include "data/samplestore/training/staged_training_samples.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QHash>

#include <functional>

namespace tavrolo::samplestore {

namespace {

/// The positions of the sessions to write, each once: a session listed again replaces its
/// earlier entry.
template<typename Session>
std::vector<std::size_t> lastOfEachSession(const std::vector<Session> &sessions)
{
    // For sessions A, B, A the result goes from [0, 1] to [2, 1]: A keeps its first place but
    // points to its last entry.
    std::vector<std::size_t> result;
    // Maps a session id to its place in result, not to its index in sessions.
    QHash<QString, std::size_t> positions;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const auto found = positions.constFind(sessions[i].sessionId);
        if (found != positions.cend()) {
            result[*found] = i;
            continue;
        }
        positions.insert(sessions[i].sessionId, result.size());
        result.push_back(i);
    }
    return result;
}

// Silent when every value fitted its column.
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

// Each session's rows are kept in the staged form; the store merges them into the table in bulk
// (staged_training_samples.h). Each session is listed once.
void writeEncodedSessions(Connection &connection,
                          std::vector<EncodedSessionSamples> batch,
                          TrainingSampleWrite write)
{
    std::vector<QString> ids;
    ids.reserve(batch.size());
    for (const EncodedSessionSamples &session : batch) {
        ids.push_back(session.sessionId);
    }
    // Matched to the batch by index, so ids must keep the order of the batch.
    const std::vector<StoreId> storeIds = sessionStoreIdsForSave(connection, ids);
    std::vector<SessionRowsToWrite> rows;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        // An empty session is logged but not skipped: it still gets its entry below, marked as
        // replacing when its store id is not new.
        if (batch[i].empty) {
            connection.log().debug(QStringLiteral("No samples to save for session ")
                                   + batch[i].sessionId);
        }
        SessionRowsToWrite session;
        // Moves only the rows out; the id and the rejected count of the same element are still
        // read further down.
        session.rows = std::move(batch[i].rows);
        session.storeId = storeIds[i].value;
        // A new session's mapping row is written with its rows; it has no stored rows to remove.
        if (storeIds[i].isNew) {
            session.newMappingId = batch[i].sessionId;
        }
        session.replaces = !storeIds[i].isNew;
        rows.push_back(std::move(session));
        logRejected(connection, batch[i].sessionId, batch[i].rejected);
    }
    if (!rows.empty()) {
        writeTrainingSessionRows(connection, std::move(rows), write == TrainingSampleWrite::Merged);
    }
    // Comes last so that a failed write, which throws above, leaves these ids unremembered.
    rememberSessionIds(connection, ids, storeIds);
}

// Chosen for raw sessions, which are encoded here, within the job.
EncodedSessionSamples encodedForWrite(const TrainingSessionSamples &session)
{
    return encodeSessionSamples(session);
}

// Chosen for sessions encoded beforehand. It takes a non-const reference to move the rows out,
// which leaves the source element spent.
EncodedSessionSamples encodedForWrite(EncodedSessionSamples &session)
{
    return std::move(session);
}

// The job runs once: it hands the rows on rather than copying them.
template<typename Session>
std::function<void(Connection &)> writeJob(std::shared_ptr<std::vector<Session>> sessions,
                                           TrainingSampleWrite write)
{
    // The sessions sit behind a shared pointer because a std::function must be copyable, and a
    // copy should not duplicate the samples. A second run would find the list already cleared.
    return [sessions = std::move(sessions), write](Connection &connection) {
        std::vector<EncodedSessionSamples> batch;
        for (const std::size_t i : lastOfEachSession(*sessions)) {
            batch.push_back(encodedForWrite((*sessions)[i]));
        }
        // Frees what the source elements still hold before the write starts, so raw and encoded
        // samples are not both kept in memory during it.
        sessions->clear();
        writeEncodedSessions(connection, std::move(batch), write);
    };
}

template<typename Session>
QCoro::Task<void> writeBatch(std::shared_ptr<AbstractDuckDbService> service,
                             std::vector<Session> sessions,
                             TrainingSampleWrite write)
{
    // Unlike the reading functions, a save does not try to reopen a closed store; it throws before
    // any job is queued.
    if (!service || !service->isInitialized()) {
        throw SampleStoreStateError("DuckDB is not initialized");
    }
    auto shared = std::make_shared<std::vector<Session>>(std::move(sessions));
    try {
        co_await service->executeInTransaction(
            writeJob(std::move(shared), write),
            AbstractDuckDbService::JobScope::TrainingSamplesStaging);
    } catch (...) {
        logging::getLogger().error(
            QStringLiteral("Failed to save training session samples to DuckDB"),
            runtime::describeError(std::current_exception()).message);
        throw;
    }
}

// Uses push_back with a move because a braced initializer list would copy the session and its
// samples.
template<typename Session>
std::vector<Session> batchOf(Session session)
{
    std::vector<Session> batch;
    batch.push_back(std::move(session));
    return batch;
}

} // namespace

QCoro::Task<void>
saveTrainingSessionsSamplesToDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                    std::vector<TrainingSessionSamples> sessions,
                                    TrainingSampleWrite write)
{
    co_await writeBatch(std::move(service), std::move(sessions), write);
}

// A batch of one, so a single save follows the same replacement and transaction rules as an
// import.
QCoro::Task<void> saveTrainingSessionSamplesToDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                                     TrainingSessionSamples session,
                                                     TrainingSampleWrite write)
{
    co_await writeBatch(std::move(service), batchOf(std::move(session)), write);
}

QCoro::Task<void> saveEncodedSessionsSamplesToDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                                     std::vector<EncodedSessionSamples> sessions,
                                                     TrainingSampleWrite write)
{
    co_await writeBatch(std::move(service), std::move(sessions), write);
}

QCoro::Task<void> saveEncodedSessionSamplesToDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                                    EncodedSessionSamples session,
                                                    TrainingSampleWrite write)
{
    co_await writeBatch(std::move(service), batchOf(std::move(session)), write);
}

} // namespace tavrolo::samplestore
