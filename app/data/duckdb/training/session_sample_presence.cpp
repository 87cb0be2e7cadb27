/*
 * Finds which of the given sessions have no samples, in a single job on the store's connection. It
 * resolves the session ids to store ids, collects the store ids that have staged rows, and asks
 * training_samples only about the rest. A session counts as empty when it has no store id or when
 * neither place holds a row for it.
 */
#include "data/duckdb/training/session_sample_presence.h"

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/training/staged_rows_file.h"

#include <QHash>
#include <QSet>

namespace tavrolo::samplestore {

namespace {

using Scope = AbstractDuckDbService::JobScope;

std::vector<QString> withoutStoredSamples(Connection &connection,
                                          const std::vector<QString> &sessionIds)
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
    StagedRowsFile &file = connection.stagedRowsFile();
    // Mappings can still be pending in the side file; without them a session whose rows are only
    // staged would look unmapped and be reported as empty.
    for (const auto &[text, storeId] : file.pendingMappings()) {
        storeIds.insert(text, storeId);
    }
    QSet<std::int64_t> holding;
    for (const StagedRowsFile::Session &staged : file.sessions()) {
        // A staged session with no rows proves nothing, so it is still looked up in the table.
        if (staged.rowCount > 0) {
            holding.insert(staged.storeId);
        }
    }
    // The pending mappings were added without a filter, so this list may hold sessions nobody
    // asked about; the last loop reports only the requested ones.
    std::vector<std::int64_t> toLookUp;
    for (const std::int64_t storeId : std::as_const(storeIds)) {
        if (!holding.contains(storeId)) {
            toLookUp.push_back(storeId);
        }
    }
    if (!toLookUp.empty()) {
        QueryResult stored =
            connection
                .prepare("SELECT DISTINCT duckdb_session_id FROM training_samples WHERE "
                         "duckdb_session_id IN (SELECT unnest(?::BIGINT[]))")
                .bindInt64List(1, toLookUp)
                .execute();
        for (DataChunk chunk = stored.nextChunk(); chunk.isValid(); chunk = stored.nextChunk()) {
            for (std::size_t row = 0; row < chunk.size(); ++row) {
                holding.insert(chunk.column(0).int64At(row));
            }
        }
    }
    std::vector<QString> without;
    // Walking the request keeps its order, and an id given twice is reported twice if it has no
    // samples.
    for (const QString &id : sessionIds) {
        const auto found = storeIds.constFind(id);
        if (found == storeIds.cend() || !holding.contains(*found)) {
            without.push_back(id);
        }
    }
    return without;
}

// The job's body is a named local: g++ 12 destroys a temporary made inside a co_await
// expression twice.
struct WithoutStoredSamples
{
    // Owned by the job, so it does not depend on the caller's list while it waits to run.
    std::vector<QString> ids;

    std::vector<QString> operator()(Connection &connection) const
    {
        return withoutStoredSamples(connection, ids);
    }
};

} // namespace

QCoro::Task<std::vector<QString>>
sessionsWithoutStoredSamples(std::shared_ptr<AbstractDuckDbService> store,
                             std::vector<QString> sessionIds)
{
    // Staged rows count as stored: no merge is needed to tell.
    WithoutStoredSamples body{std::move(sessionIds)};
    co_return co_await store->executeWithConnection(std::move(body),
                                                    Scope::OtherThanTrainingSamples);
}

} // namespace tavrolo::samplestore
