#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavrolo::samplestore {

class Connection;

/// A mapping table from the relational database's text ids to the store's compact integer
/// ids. The SQL is fixed per table; the ids (and the source code, where the table keys by
/// source) are bound.
struct IdMappingTable
{
    /// Parameters: the text id[, the source code]. Gives the store id.
    const char *selectSql;
    /// Parameters as above; takes the store id from the table's sequence.
    const char *insertSql;
    bool keyedBySource;
};

inline constexpr IdMappingTable sessionMappingTable{
    "SELECT duckdb_session_id FROM session_mapping WHERE sqlite_session_id = ?",
    "INSERT INTO session_mapping (duckdb_session_id, sqlite_session_id) "
    "VALUES (nextval('session_id_seq'), ?)",
    false};

inline constexpr IdMappingTable sleepMappingTable{
    "SELECT duckdb_sleep_id FROM sleep_mapping WHERE sqlite_sleep_id = ? AND source = ?",
    "INSERT INTO sleep_mapping (duckdb_sleep_id, sqlite_sleep_id, source) "
    "VALUES (nextval('sleep_id_seq'), ?, ?)",
    true};

inline constexpr IdMappingTable activityMappingTable{
    "SELECT duckdb_activity_id FROM activity_mapping WHERE sqlite_activity_id = ? AND source = ?",
    "INSERT INTO activity_mapping (duckdb_activity_id, sqlite_activity_id, source) "
    "VALUES (nextval('activity_id_seq'), ?, ?)",
    true};

/// A store id, and whether the call took it just now: session store ids come from the staged rows
/// file's counter (other ids from their table's sequence), which never gives one twice, so no
/// stored row can carry a new one.
struct StoreId
{
    std::int64_t value = 0;
    bool isNew = false;
};

/// The store id of an outside id, creating the mapping row when there is none. Runs on the
/// caller's connection (inside its transaction); throws SampleStoreError.
[[nodiscard]] StoreId findOrCreateStoreId(Connection &connection,
                                          const IdMappingTable &table,
                                          const QString &externalId,
                                          std::optional<int> sourceCode = std::nullopt);

/// findOrCreateStoreId's value.
[[nodiscard]] std::int64_t getOrCreateStoreId(Connection &connection,
                                              const IdMappingTable &table,
                                              const QString &externalId,
                                              std::optional<int> sourceCode = std::nullopt);

/// The store id of a training session of the relational database.
[[nodiscard]] StoreId findOrCreateDuckDbSessionId(Connection &connection,
                                                  const QString &sqliteSessionId);
/// The store ids of many sessions, in the order given (ids distinct), writing the mapping rows of
/// the missing ones in one statement.
[[nodiscard]] std::vector<StoreId> findOrCreateDuckDbSessionIds(Connection &connection,
                                                                std::span<const QString> ids);

/// The store ids of sessions about to be saved, in the order given (ids distinct): the mapped
/// one, or for a session new to the store one taken now (`isNew`) whose mapping row the save
/// writes with its rows. No statement runs once the mapping is loaded.
[[nodiscard]] std::vector<StoreId> sessionStoreIdsForSave(Connection &connection,
                                                          std::span<const QString> ids);
/// Adds the ids of saved sessions to the connection's loaded mapping.
void rememberSessionIds(Connection &connection,
                        std::span<const QString> ids,
                        std::span<const StoreId> storeIds);

[[nodiscard]] std::int64_t getOrCreateDuckDbSessionId(Connection &connection,
                                                      const QString &sqliteSessionId);

/// The store id of a provider's sleep ("oura", "garmin", ... and the provider's sleep id).
[[nodiscard]] std::int64_t
getOrCreateDuckDbSleepId(Connection &connection, const QString &source, const QString &sleepId);

/// The store id of a provider's daily-activity record.
[[nodiscard]] std::int64_t getOrCreateDuckDbActivityId(Connection &connection,
                                                       const QString &source,
                                                       const QString &activityId);

} // namespace tavrolo::samplestore
