#pragma once

#include <QHash>
#include <QString>

#include <duckdb.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tavrolo::samplestore {

class JobLog;
class StagedRowsFile;

/// One vector (column) of a fetched chunk. Valid while its chunk lives.
class ColumnView final
{
public:
    explicit ColumnView(duckdb_vector vector);

    [[nodiscard]] bool isNull(std::size_t row) const
    {
        return m_validity != nullptr && !duckdb_validity_row_is_valid(m_validity, row);
    }

    [[nodiscard]] std::int64_t int64At(std::size_t row) const;
    /// Any numeric column as a double.
    [[nodiscard]] double numberAt(std::size_t row) const;

    /// TIMESTAMP columns: microseconds since the epoch (UTC).
    [[nodiscard]] std::int64_t timestampAt(std::size_t row) const
    {
        return static_cast<const std::int64_t *>(m_data)[row];
    }

    /// VARCHAR columns: the UTF-8 bytes, valid while the chunk lives.
    [[nodiscard]] std::string_view textAt(std::size_t row) const;
    /// BLOB columns: the bytes, valid while the chunk lives.
    [[nodiscard]] std::string_view blobAt(std::size_t row) const;

    [[nodiscard]] duckdb_type type() const { return m_type; }

    /// LIST columns: where the row's elements lie in listChild().
    [[nodiscard]] duckdb_list_entry listEntryAt(std::size_t row) const
    {
        return static_cast<const duckdb_list_entry *>(m_data)[row];
    }

    [[nodiscard]] ColumnView listChild() const;

private:
    duckdb_vector m_vector = nullptr;
    void *m_data = nullptr;
    std::uint64_t *m_validity = nullptr;
    duckdb_type m_type = DUCKDB_TYPE_INVALID;
};

/// A chunk of a query result (RAII over duckdb_data_chunk).
class DataChunk final
{
public:
    explicit DataChunk(duckdb_data_chunk chunk)
        : m_chunk(chunk)
    {}

    ~DataChunk();
    DataChunk(DataChunk &&other) noexcept;
    DataChunk &operator=(DataChunk &&other) noexcept;
    DataChunk(const DataChunk &) = delete;
    DataChunk &operator=(const DataChunk &) = delete;

    /// False once the result has no more chunks.
    [[nodiscard]] bool isValid() const { return m_chunk != nullptr; }

    [[nodiscard]] std::size_t size() const;
    [[nodiscard]] ColumnView column(std::size_t index) const;

private:
    duckdb_data_chunk m_chunk = nullptr;
};

/// A materialised query result, read chunk by chunk.
class QueryResult final
{
public:
    QueryResult() = default;
    ~QueryResult();
    QueryResult(QueryResult &&other) noexcept;
    QueryResult &operator=(QueryResult &&) = delete;
    QueryResult(const QueryResult &) = delete;
    QueryResult &operator=(const QueryResult &) = delete;

    [[nodiscard]] std::size_t columnCount();
    [[nodiscard]] DataChunk nextChunk();

    /// The first column of the first row as an integer, or no value.
    [[nodiscard]] std::optional<std::int64_t> firstInt64();

private:
    friend class Connection;
    friend class PreparedStatement;

    duckdb_result m_result{};
    bool m_owned = false;
};

/// A prepared statement; values are always bound, never pasted into the text.
/// Parameter indexes start at 1.
class PreparedStatement final
{
public:
    PreparedStatement(duckdb_connection connection, const char *sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    PreparedStatement &bindInt64(std::size_t index, std::int64_t value);
    PreparedStatement &bindDouble(std::size_t index, double value);
    PreparedStatement &bindText(std::size_t index, const QString &value);
    PreparedStatement &bindTimestamp(std::size_t index, std::int64_t microsSinceEpoch);
    PreparedStatement &bindNull(std::size_t index);
    PreparedStatement &bindBlob(std::size_t index, std::span<const std::byte> bytes);
    PreparedStatement &bindTextList(std::size_t index, std::span<const QString> values);
    PreparedStatement &bindInt64List(std::size_t index, std::span<const std::int64_t> values);
    PreparedStatement &bindTimestampList(std::size_t index, std::span<const std::int64_t> micros);

    QueryResult execute();

    /// Forgets every bound value.
    void clearBindings();

private:
    void check(duckdb_state state, std::size_t index);
    void bindValue(std::size_t index, duckdb_value value);

    duckdb_prepared_statement m_statement = nullptr;
};

/// An open database file (RAII over duckdb_database).
class Database final
{
public:
    /// Opens or creates the file with a default configuration; throws SampleStoreError.
    explicit Database(const QString &path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    [[nodiscard]] duckdb_database handle() const { return m_database; }

private:
    duckdb_database m_database = nullptr;
};

/// The one connection of the store. Used only on the store's own thread.
class Connection final
{
public:
    explicit Connection(const Database &database);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    /// Runs fixed SQL (one statement or a script); throws SampleStoreError with DuckDB's text.
    void execute(const char *sql);
    QueryResult query(const char *sql);
    [[nodiscard]] PreparedStatement prepare(const char *sql);
    /// The statement of a fixed SQL text, prepared once per connection (keyed by the text's
    /// address, so only for literals) and handed out with its bindings cleared: a statement run
    /// by every save skips DuckDB's parsing and planning.
    [[nodiscard]] PreparedStatement &prepareCached(const char *sql);

    [[nodiscard]] duckdb_connection handle() const { return m_connection; }

    /// Lines logged by the job that uses the connection now.
    [[nodiscard]] JobLog &log() const { return *m_log; }

    void setLog(JobLog *log) { m_log = log; }

    /// The side file of the staged training rows; throws SampleStoreStateError when the
    /// connection has none (one not opened by the store's service).
    [[nodiscard]] StagedRowsFile &stagedRowsFile() const;

    void setStagedRowsFile(StagedRowsFile *file) { m_stagedRowsFile = file; }

    /// Asks for the staged training rows to be merged once the running job has committed.
    void requestStagedMerge() { m_stagedMergeDue = true; }

    bool takeStagedMergeRequest() { return std::exchange(m_stagedMergeDue, false); }

    /// Asks for a checkpoint once the running job has committed.
    void requestCheckpoint() { m_checkpointDue = true; }

    bool takeCheckpointRequest() { return std::exchange(m_checkpointDue, false); }

    /// True the first time it is asked for a name: for a function registered once per connection.
    bool firstUseOf(const char *name) { return m_used.insert(name).second; }

    /// The store ids of "session_mapping" once loaded: its committed rows and those of the open
    /// transaction. Rolling a transaction back (or a failed commit) forgets them all, to be loaded
    /// again; only the mapping code adds to them, as it adds mapping rows.
    [[nodiscard]] std::optional<QHash<QString, std::int64_t>> &knownSessionIds()
    {
        return m_knownSessionIds;
    }

    /// A statement that puts back a setting changed for one statement of a transaction that then
    /// failed: a failed transaction refuses every statement until it is rolled back.
    void resetAfterRollback(const char *sql) { m_resetsAfterRollback.emplace_back(sql); }

    /// Rolls the open transaction back, then runs the resets asked for; throws only the rollback's
    /// error.
    void rollback();

private:
    duckdb_connection m_connection = nullptr;
    JobLog *m_log = nullptr;
    std::unordered_map<const char *, std::unique_ptr<PreparedStatement>> m_cached;
    StagedRowsFile *m_stagedRowsFile = nullptr;
    bool m_stagedMergeDue = false;
    bool m_checkpointDue = false;
    std::unordered_set<std::string> m_used;
    std::vector<std::string> m_resetsAfterRollback;
    std::optional<QHash<QString, std::int64_t>> m_knownSessionIds;
};

} // namespace tavrolo::samplestore
