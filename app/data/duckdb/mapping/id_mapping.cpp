#include "data/duckdb/mapping/id_mapping.h"

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/integration_codes.h"
#include "data/duckdb/sample_store_error.h"

namespace tavrolo::samplestore {

namespace {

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
    return findOrCreateStoreId(connection, sessionMappingTable, sqliteSessionId);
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
