/*
 * Translates the text ids of sessions, sleeps and activities into the integer ids of the sample
 * store, adding a mapping row the first time an id is asked for. Sleep and activity ids take the
 * generic route: select with the table's own SQL, insert when nothing is found, select again.
 * Session ids take their own route even through the generic entry point, because it keeps the
 * connection's in-memory map of known ids in step with session_mapping. A request for a single
 * session loads that map; a batch queries the table and only adds to a map already loaded.
 */
#include "data/duckdb/mapping/id_mapping.h"

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/integration_codes.h"
#include "data/duckdb/sample_store_error.h"

#include <QHash>

namespace tavrolo::samplestore {

namespace {

// An empty result is what the callers take as "not mapped yet".
std::optional<std::int64_t> lookUp(Connection &connection,
                                   const char *sql,
                                   const QString &externalId,
                                   std::optional<int> sourceCode,
                                   bool keyedBySource)
{
    PreparedStatement statement = connection.prepare(sql);
    statement.bindText(1, externalId);
    // An absent source code is bound as 0 here and in the insert alike, so the lookup after an
    // insert searches with the same key.
    if (keyedBySource) {
        statement.bindInt64(2, sourceCode.value_or(0));
    }
    QueryResult result = statement.execute();
    return result.firstInt64();
}

} // namespace

// The id of a new row comes from the second lookup, as the insert's result is not read; the flag
// in StoreId tells whether this call added the row. The session table is recognised by its
// address, so a copy of sessionMappingTable would take the generic route and bypass the known ids.
StoreId findOrCreateStoreId(Connection &connection,
                            const IdMappingTable &table,
                            const QString &externalId,
                            std::optional<int> sourceCode)
{
    // Session ids go through the known ids, which must see every mapping row added.
    if (&table == &sessionMappingTable) {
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
    return findOrCreateDuckDbSessionIds(connection, std::span(&sqliteSessionId, 1)).front();
}

namespace {

/// Every mapped session, loaded once per connection and kept as rows are added: a save of one
/// session then runs no lookup (a DuckDB statement over a table costs about half a millisecond).
QHash<QString, std::int64_t> &knownSessionIds(Connection &connection)
{
    // The optional tells a map not loaded yet from a loaded empty one, so an empty table is read
    // only once too.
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
        // Assigned only after the last chunk: if reading throws, the map stays unloaded and the
        // next call starts over, instead of taking a partial map for the full one.
        known = std::move(loaded);
    }
    return *known;
}

} // namespace

// Returns one StoreId per given id, in the order given. With A, B and C asked for and only B
// mapped, to 7, the select yields B as 7 and not new, one insert covers A and C, and the result
// lists A, B, C with A and C marked new.
std::vector<StoreId> findOrCreateDuckDbSessionIds(Connection &connection,
                                                  std::span<const QString> ids)
{
    if (ids.size() == 1) {
        // The common save of one session: the known ids, or one insert kept prepared on the
        // connection.
        QHash<QString, std::int64_t> &known = knownSessionIds(connection);
        // A hit is returned without reading the table, and a miss leads straight to the insert.
        // Code that adds a row to session_mapping must therefore enter it in a loaded map too.
        if (const auto found = known.constFind(ids.front()); found != known.cend()) {
            return {StoreId{*found, false}};
        }
        if (const auto created =
                connection
                    .prepareCached("INSERT INTO session_mapping (duckdb_session_id, "
                                   "sqlite_session_id) VALUES (nextval('session_id_seq'), $1) "
                                   "RETURNING duckdb_session_id")
                    .bindText(1, ids.front())
                    .execute()
                    .firstInt64()) {
            // Recorded only once the insert has returned an id, so a failed insert leaves no entry
            // behind.
            known.insert(ids.front(), *created);
            return {StoreId{*created, true}};
        }
        throw SampleStoreError("Mapping row missing after insert");
    }
    QHash<QString, StoreId> found;
    // Both statements below return the text id in column 0 and the store id in column 1, so one
    // reader serves both.
    const auto collect = [&found](QueryResult &result, bool isNew) {
        for (DataChunk chunk = result.nextChunk(); chunk.isValid(); chunk = result.nextChunk()) {
            const ColumnView texts = chunk.column(0);
            const ColumnView storeIds = chunk.column(1);
            for (std::size_t row = 0; row < chunk.size(); ++row) {
                found.insert(QString::fromUtf8(texts.textAt(row)),
                             StoreId{storeIds.int64At(row), isNew});
            }
        }
    };
    QueryResult stored = connection
                             .prepare("SELECT sqlite_session_id, duckdb_session_id "
                                      "FROM session_mapping "
                                      "WHERE sqlite_session_id IN (SELECT unnest(?))")
                             .bindTextList(1, ids)
                             .execute();
    // Has to run before the missing ids are picked, since whatever is absent from the hash gets
    // inserted.
    collect(stored, false);
    std::vector<QString> missing;
    for (const QString &id : ids) {
        if (!found.contains(id)) {
            missing.push_back(id);
        }
    }
    if (!missing.empty()) {
        QueryResult created =
            connection
                .prepare("INSERT INTO session_mapping (duckdb_session_id, sqlite_session_id) "
                         "SELECT nextval('session_id_seq'), id FROM (SELECT unnest(?) AS id) "
                         "RETURNING sqlite_session_id, duckdb_session_id")
                .bindTextList(1, missing)
                .execute();
        collect(created, true);
    }
    // Built from the request, not from the rows, because SQL promises no row order without ORDER
    // BY.
    std::vector<StoreId> result;
    result.reserve(ids.size());
    for (const QString &id : ids) {
        const auto entry = found.constFind(id);
        if (entry == found.cend()) {
            throw SampleStoreError("Mapping row missing after insert");
        }
        result.push_back(*entry);
    }
    // A map not loaded yet stays that way: holding just these ids it would pass for complete, and
    // later single saves would insert sessions the table already has.
    if (auto &known = connection.knownSessionIds()) {
        for (const auto &[id, storeId] : found.asKeyValueRange()) {
            known->insert(id, storeId.value);
        }
    }
    return result;
}

std::int64_t getOrCreateDuckDbSessionId(Connection &connection, const QString &sqliteSessionId)
{
    return findOrCreateDuckDbSessionId(connection, sqliteSessionId).value;
}

std::int64_t
getOrCreateDuckDbSleepId(Connection &connection, const QString &source, const QString &sleepId)
{
    return getOrCreateStoreId(connection, sleepMappingTable, sleepId, sourceToInt(source));
}

std::int64_t getOrCreateDuckDbActivityId(Connection &connection,
                                         const QString &source,
                                         const QString &activityId)
{
    return getOrCreateStoreId(connection, activityMappingTable, activityId, sourceToInt(source));
}

} // namespace tavrolo::samplestore
