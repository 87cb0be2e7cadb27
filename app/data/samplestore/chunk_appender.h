#pragma once

#include "data/samplestore/column_spec.h"

#include <QString>

#include <duckdb.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavrolo::samplestore {

class Connection;

/// The DuckDB type of a column of that kind.
[[nodiscard]] duckdb_type duckdbTypeOf(ColumnKind kind);

/// The values an integer column holds; none for other kinds.
struct IntegerRange
{
    double min;
    double max;
};

[[nodiscard]] std::optional<IntegerRange> integerRange(ColumnKind kind);

/// Whether setNumber would store the value in a column of that kind (not NULL).
[[nodiscard]] bool valueFitsColumn(ColumnKind kind, double value);

/// Bulk writer of one table (or of an upsert query) through DuckDB's appender, in data
/// chunks of the vector size (2048 rows). A row starts with every cell NULL; a number that
/// does not fit its column (NaN, infinite, out of range) stays NULL and is counted, so one
/// bad sample does not fail a whole write.
class ChunkAppender final
{
public:
    /// Appends to the named columns of a table.
    ChunkAppender(Connection &connection, const char *table, std::span<const ColumnSpec> columns);
    /// Appends into a query (INSERT ... ON CONFLICT, MERGE) that reads the rows from the
    /// table "appended_data" with the given column names.
    ChunkAppender(Connection &connection, std::span<const ColumnSpec> columns, const char *query);
    ~ChunkAppender();
    ChunkAppender(const ChunkAppender &) = delete;
    ChunkAppender &operator=(const ChunkAppender &) = delete;

    void beginRow();
    void setTimestamp(std::size_t column, std::int64_t microsSinceEpoch);
    void setInteger(std::size_t column, std::int64_t value);
    /// Rounds to the nearest integer for integer columns.
    void setNumber(std::size_t column, double value);
    void setText(std::size_t column, const QString &value);
    void endRow();

    /// Columnar writing: room for up to `wanted` rows of the current chunk from firstFreeRow() on
    /// (a full chunk is written first), every cell NULL. The caller stores the values with
    /// columnData and setValid, then counts the rows in with commitRows.
    [[nodiscard]] std::size_t reserveRows(std::size_t wanted);

    [[nodiscard]] std::size_t firstFreeRow() const { return m_row; }

    template<typename T>
    [[nodiscard]] T *columnData(std::size_t column) const
    {
        return static_cast<T *>(m_data[column]);
    }

    void setValid(std::size_t column, std::size_t row)
    {
        m_validity[column][row / 64] |= std::uint64_t{1} << (row % 64);
    }

    void commitRows(std::size_t count) { m_row += count; }

    /// Writes the last chunk and closes the appender; throws SampleStoreError.
    void finish();

    /// Values written as NULL because they did not fit their column.
    [[nodiscard]] std::size_t rejectedValues() const { return m_rejected; }

    [[nodiscard]] std::size_t rowCount() const { return m_rowsWritten + m_row; }

private:
    void createChunk();
    void flushChunk();
    void markValid(std::size_t column);
    [[noreturn]] void throwAppenderError();
    [[noreturn]] void failConstruction();

    duckdb_appender m_appender = nullptr;
    std::vector<ColumnKind> m_kinds;
    duckdb_data_chunk m_chunk = nullptr;
    std::vector<void *> m_data;
    std::vector<std::uint64_t *> m_validity;
    std::size_t m_capacity = 0;
    std::size_t m_row = 0;
    std::size_t m_rowsWritten = 0;
    std::size_t m_rejected = 0;
    bool m_finished = false;
};

} // namespace tavrolo::samplestore
