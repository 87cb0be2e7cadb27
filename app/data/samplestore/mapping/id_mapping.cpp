/*
 * Turns outside text ids into the store's integer ids, adding a mapping row for an id seen first.
 * Sleep and activity ids go through their table's SELECT and INSERT, with the id drawn from a
 * sequence. Session ids take another path: a hash loaded once per connection answers for known
 * ones, and the staged rows file's counter supplies new ones. Code that writes session mappings
 * must therefore also call rememberSessionIds, or the loaded hash misses them.
 */
#include "data/samplestore/mapping/id_mapping.h"

#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/integration_codes.h"
#include "data/samplestore/sample_store_error.h"
#include "data/samplestore/training/staged_rows_file.h"

#include <QHash>

namespace tavrolo::samplestore {

namespace {

// Gives no value when the id has no mapping row yet. Parameter 2 is bound only for tables keyed by
// source, whose SQL has a second placeholder.
std::optional<std::int64_t> lookUp(Connection &connection,
                                   const char *sql,
                                   const QString &externalId,
                                   std::optional<int> sourceCode,
                                   bool keyedBySource)
{
    PreparedStatement statement = connection.prepare(sql);
    statement.bindText(1, externalId);
    if (keyedBySource) {
        statement.bindInt64(2, sourceCode.value_or(0));
    }
    QueryResult result = statement.execute();
    return result.firstInt64();
}

} // namespace

StoreId findOrCreateStoreId(Connection &connection,
                            const IdMappingTable &table,
                            const QString &externalId,
                            std::optional<int> sourceCode)
{
    // Session ids go through the known ids, which must see every mapping row added.
    if (&table == &sessionMappingTable) {
        // The test compares addresses, so a copy of sessionMappingTable would miss this branch and
        // draw its id from the sequence instead of the counter.
        return findOrCreateDuckDbSessionId(connection, externalId);
    }
    if (const auto id =
            lookUp(connection, table.selectSql, externalId, sourceCode, table.keyedBySource)) {
        return {*id, false};
    }
    PreparedStatement insert = connection.prepare(table.insertSql);
    insert.bindText(1, externalId);
    if (table.keyedBySource) {
        insert.bindInt64(2, sourceCode.value_or(0));
    }
    insert.execute();
    // The INSERT takes the id from the sequence inside its SQL, so a second lookup is needed to
    // learn it.
    if (const auto id =
            lookUp(connection, table.selectSql, externalId, sourceCode, table.keyedBySource)) {
        return {*id, true};
    }
    throw SampleStoreError("Mapping row missing after insert");
}

std::int64_t getOrCreateStoreId(Connection &connection,
                                const IdMappingTable &table,
                                const QString &externalId,
                                std::optional<int> sourceCode)
{
    return findOrCreateStoreId(connection, table, externalId, sourceCode).value;
}

StoreId findOrCreateDuckDbSessionId(Connection &connection, const QString &sqliteSessionId)
{
    // The result has one entry per input id, so front() exists for this span of one.
    return findOrCreateDuckDbSessionIds(connection, std::span(&sqliteSessionId, 1)).front();
}

namespace {

/// Every mapped session, loaded once per connection and kept as rows are added: a save of one
/// session then runs no lookup (a DuckDB statement over a table costs about half a millisecond).
/// Sessions whose mapping row waits staged with their rows count as mapped.
QHash<QString, std::int64_t> &knownSessionIds(Connection &connection)
{
    auto &known = connection.knownSessionIds();
    if (!known) {
        QHash<QString, std::int64_t> loaded;
        QueryResult rows =
            connection.query("SELECT sqlite_session_id, duckdb_session_id FROM session_mapping");
        for (DataChunk chunk = rows.nextChunk(); chunk.isValid(); chunk = rows.nextChunk()) {
            const ColumnView texts = chunk.column(0);
            const ColumnView storeIds = chunk.column(1);
            for (std::size_t row = 0; row < chunk.size(); ++row) {
                loaded.insert(QString::fromUtf8(texts.textAt(row)), storeIds.int64At(row));
            }
        }
        // Added after the table's rows, so a staged mapping wins if a text appears in both.
        for (const auto &[text, storeId] : connection.stagedRowsFile().pendingMappings()) {
            loaded.insert(text, storeId);
        }
        // Set only once both sources are read: if a query throws, the connection's hash stays
        // unset and the next call loads again.
        known = std::move(loaded);
    }
    return *known;
}

} // namespace

// Writes neither a mapping row nor a hash entry for a new id. With "A" mapped to 7 and "B"
// unknown, the result is {7, false} and {a fresh id, true}; a text given twice while unknown would
// take two different ids, hence the need for distinct input.
std::vector<StoreId> sessionStoreIdsForSave(Connection &connection, std::span<const QString> ids)
{
    QHash<QString, std::int64_t> &known = knownSessionIds(connection);
    std::vector<StoreId> result;
    result.reserve(ids.size());
    for (const QString &id : ids) {
        if (const auto found = known.constFind(id); found != known.cend()) {
            result.push_back({*found, false});
        } else {
            result.push_back({connection.stagedRowsFile().takeStoreIds(1), true});
        }
    }
    return result;
}

void rememberSessionIds(Connection &connection,
                        std::span<const QString> ids,
                        std::span<const StoreId> storeIds)
{
    auto &known = connection.knownSessionIds();
    // With nothing loaded there is nothing to update; the first use reads the mappings from the
    // table and the staged file.
    if (!known) {
        return;
    }
    for (std::size_t i = 0; i < ids.size() && i < storeIds.size(); ++i) {
        known->insert(ids[i], storeIds[i].value);
    }
}

std::vector<StoreId> findOrCreateDuckDbSessionIds(Connection &connection,
                                                  std::span<const QString> ids)
{
    std::vector<StoreId> result = sessionStoreIdsForSave(connection, ids);
    // Parallel lists: the two unnest calls below pair them by position, one row per new session.
    // For ids A, B, C with only B known, newTexts is A, C and newIds holds their two fresh ids.
    std::vector<std::int64_t> newIds;
    std::vector<QString> newTexts;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (result[i].isNew) {
            newIds.push_back(result[i].value);
            newTexts.push_back(ids[i]);
        }
    }
    // When every session is known, no statement runs.
    if (!newIds.empty()) {
        // Committed first: no later id repeats these, whatever becomes of this transaction.
        connection.stagedRowsFile().reserveStoreIds();
        connection
            .prepare("INSERT INTO session_mapping (duckdb_session_id, sqlite_session_id) "
                     "SELECT unnest(?::BIGINT[]), unnest(?::VARCHAR[])")
            .bindInt64List(1, newIds)
            .bindTextList(2, newTexts)
            .execute();
    }
    // Comes after the INSERT, so ids whose rows failed to be written do not enter the hash.
    rememberSessionIds(connection, ids, result);
    return result;
}

std::int64_t getOrCreateDuckDbSessionId(Connection &connection, const QString &sqliteSessionId)
{
    return findOrCreateDuckDbSessionId(connection, sqliteSessionId).value;
}

std::int64_t
getOrCreateDuckDbSleepId(Connection &connection, const QString &source, const QString &sleepId)
{
    // The source code is part of the key: the same sleep id from "oura" (1) and "garmin" (2) gets
    // two store ids.
    return getOrCreateStoreId(connection, sleepMappingTable, sleepId, sourceToInt(source));
}

std::int64_t getOrCreateDuckDbActivityId(Connection &connection,
                                         const QString &source,
                                         const QString &activityId)
{
    // Activities have their own table and sequence, so an activity and a sleep may share a number
    // without being related.
    return getOrCreateStoreId(connection, activityMappingTable, activityId, sourceToInt(source));
}

} // namespace tavrolo::samplestore
