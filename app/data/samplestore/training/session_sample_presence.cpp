/*
 * Sorts sessions by where their samples lie, joining two sources: the merged DuckDB tables and the
 * SQLite side file of staged rows. The coroutine hands a body to the store's
 * executeWithConnection, and that body maps each relational id to a store id, collects the store
 * ids with staged rows and those with merged rows, and then classifies the ids in the caller's
 * order.
 */
#include "data/samplestore/training/session_sample_presence.h"

#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/training/staged_rows_file.h"

#include <QHash>
#include <QSet>

namespace tavrolo::samplestore {

namespace {

using Scope = AbstractDuckDbService::JobScope;

SamplePresence presenceOf(Connection &connection, const std::vector<QString> &sessionIds)
{
    if (sessionIds.empty()) {
        return {};
    }
    QHash<QString, std::int64_t> storeIds;
    QueryResult mapped = connection
                             .prepare("SELECT sqlite_session_id, duckdb_session_id FROM "
                                      "session_mapping WHERE sqlite_session_id IN "
                                      "(SELECT unnest(?::VARCHAR[]))")
                             .bindTextList(1, sessionIds)
                             .execute();
    for (DataChunk chunk = mapped.nextChunk(); chunk.isValid(); chunk = mapped.nextChunk()) {
        for (std::size_t row = 0; row < chunk.size(); ++row) {
            storeIds.insert(QString::fromUtf8(chunk.column(0).textAt(row)),
                            chunk.column(1).int64At(row));
        }
    }
    // A newly staged session can have its mapping in the side file alone, so without these pairs
    // it would look unmapped and be reported as having no samples.
    StagedRowsFile &file = connection.stagedRowsFile();
    for (const auto &[text, storeId] : file.pendingMappings()) {
        storeIds.insert(text, storeId);
    }
    QSet<std::int64_t> staged;
    for (const StagedRowsFile::Session &session : file.sessions()) {
        // A session staged with zero rows holds no sample, so it must not count as staged.
        if (session.rowCount > 0) {
            staged.insert(session.storeId);
        }
    }
    std::vector<std::int64_t> toLookUp;
    for (const std::int64_t storeId : std::as_const(storeIds)) {
        toLookUp.push_back(storeId);
    }
    QSet<std::int64_t> merged;
    // With no mapped id there is nothing to look up, and `merged` stays empty.
    if (!toLookUp.empty()) {
        QueryResult stored =
            connection
                .prepare("SELECT DISTINCT duckdb_session_id FROM training_samples WHERE "
                         "duckdb_session_id IN (SELECT unnest(?::BIGINT[]))")
                .bindInt64List(1, toLookUp)
                .execute();
        for (DataChunk chunk = stored.nextChunk(); chunk.isValid(); chunk = stored.nextChunk()) {
            for (std::size_t row = 0; row < chunk.size(); ++row) {
                merged.insert(chunk.column(0).int64At(row));
            }
        }
    }
    SamplePresence presence;
    // Merged rows are tested first, so a session with both merged and staged rows appears in
    // neither list. For A merged and staged, B staged with 20 rows and C unmapped, the result is
    // onlyStaged = {B} and without = {C}. A repeated id is reported once per occurrence.
    for (const QString &id : sessionIds) {
        const auto found = storeIds.constFind(id);
        if (found != storeIds.cend() && merged.contains(*found)) {
            continue;
        }
        if (found != storeIds.cend() && staged.contains(*found)) {
            presence.onlyStaged.push_back(id);
        } else {
            presence.without.push_back(id);
        }
    }
    return presence;
}

// The job's body is a named local: g++ 12 destroys a temporary made inside a co_await
// expression twice.
struct PresenceOfSamples
{
    // Owned by the body, because the job runs while the coroutine is suspended.
    std::vector<QString> ids;

    SamplePresence operator()(Connection &connection) const { return presenceOf(connection, ids); }
};

} // namespace

QCoro::Task<SamplePresence> storedSamplePresence(std::shared_ptr<AbstractDuckDbService> store,
                                                 std::vector<QString> sessionIds)
{
    // Staged rows are told from merged ones as they lie: no merge is needed.
    PresenceOfSamples body{std::move(sessionIds)};
    co_return co_await store->executeWithConnection(std::move(body),
                                                    Scope::OtherThanTrainingSamples);
}

} // namespace tavrolo::samplestore
