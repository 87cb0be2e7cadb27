/*
 * Writes rows to DuckDB in bulk by filling a data chunk in memory and handing it to an appender
 * whenever it is full. Rows go in cell by cell between beginRow and endRow, or by column through
 * reserveRows and commitRows; both ways share m_row, the next free row of the current chunk. The
 * raw data and validity pointers belong to that chunk and are renewed with it. A final finish() is
 * needed to write the last, partly filled chunk.
 */
#include "data/samplestore/chunk_appender.h"

#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/sample_store_error.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace tavrolo::samplestore {

namespace {

// The returned handles belong to the caller, who has to release them with destroyTypes.
std::vector<duckdb_logical_type> logicalTypes(std::span<const ColumnSpec> columns)
{
    std::vector<duckdb_logical_type> types;
    types.reserve(columns.size());
    for (const ColumnSpec &column : columns) {
        types.push_back(duckdb_create_logical_type(duckdbTypeOf(column.kind)));
    }
    return types;
}

void destroyTypes(std::vector<duckdb_logical_type> &types)
{
    for (duckdb_logical_type &type : types) {
        duckdb_destroy_logical_type(&type);
    }
}

} // namespace

std::optional<IntegerRange> integerRange(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::UTinyInt:
        return IntegerRange{0, 255};
    // The bounds are compared with rounded doubles, which represent limits of this size exactly.
    case ColumnKind::USmallInt:
        return IntegerRange{0, 65535};
    case ColumnKind::Integer:
        return IntegerRange{-2147483648.0, 2147483647.0};
    // The int64 maximum itself has no double: it converts to 2^63, one past the range, and casting
    // that back would be undefined.
    case ColumnKind::BigInt:
        // The largest doubles strictly inside the int64 range.
        return IntegerRange{-9223372036854774784.0, 9223372036854774784.0};
    default:
        return std::nullopt;
    }
}

// Follows the same checks as setNumber, so a change to one has to be made in both. For UTinyInt,
// 255.4 rounds to 255 and fits, while 256 does not.
bool valueFitsColumn(ColumnKind kind, double value)
{
    if (!std::isfinite(value)) {
        return false;
    }
    if (const auto range = integerRange(kind)) {
        const double rounded = std::nearbyint(value);
        return rounded >= range->min && rounded <= range->max;
    }
    if (kind == ColumnKind::Real) {
        return std::fabs(value) <= FLT_MAX;
    }
    // Timestamp and Varchar columns take no plain numbers, so the answer for them is false.
    return kind == ColumnKind::Double;
}

ChunkAppender::ChunkAppender(Connection &connection,
                             const char *table,
                             std::span<const ColumnSpec> columns)
{
    if (duckdb_appender_create(connection.handle(), nullptr, table, &m_appender) != DuckDBSuccess) {
        failConstruction();
    }
    // Naming the columns fixes their order: the column index passed to the setters is the position
    // in this list, not in the table.
    for (const ColumnSpec &column : columns) {
        if (duckdb_appender_add_column(m_appender, column.name) != DuckDBSuccess) {
            failConstruction();
        }
        m_kinds.push_back(column.kind);
    }
    createChunk();
}

ChunkAppender::ChunkAppender(Connection &connection,
                             std::span<const ColumnSpec> columns,
                             const char *query)
{
    std::vector<duckdb_logical_type> types = logicalTypes(columns);
    std::vector<const char *> names;
    for (const ColumnSpec &column : columns) {
        names.push_back(column.name);
        m_kinds.push_back(column.kind);
    }
    const duckdb_state state = duckdb_appender_create_query(
        connection.handle(), query, types.size(), types.data(), nullptr, names.data(), &m_appender);
    // Released before the state is checked, so that the handles are freed on the failing path as
    // well.
    destroyTypes(types);
    if (state != DuckDBSuccess) {
        failConstruction();
    }
    createChunk();
}

ChunkAppender::~ChunkAppender()
{
    // The chunk is owned by this object, not by the appender, and exists after finish() too,
    // because flushing creates a new one.
    if (m_chunk != nullptr) {
        duckdb_destroy_data_chunk(&m_chunk);
    }
    // An unfinished appender is dropped without writing its pending rows.
    if (m_appender != nullptr) {
        duckdb_appender_destroy(&m_appender);
    }
}

void ChunkAppender::throwAppenderError()
{
    // The message belongs to the appender, so it is copied into the exception while the appender
    // still exists.
    const char *error = m_appender != nullptr ? duckdb_appender_error(m_appender) : nullptr;
    throw SampleStoreError(error != nullptr ? std::string(error)
                                            : std::string("DuckDB appender failed"));
}

void ChunkAppender::failConstruction()
{
    // No destructor runs for a constructor that throws: the appender goes here.
    const char *error = m_appender != nullptr ? duckdb_appender_error(m_appender) : nullptr;
    // Copies the message before the appender that owns it is destroyed. No chunk has to be
    // released here, since both constructors create it as their last step.
    SampleStoreError failure(error != nullptr ? std::string(error)
                                              : std::string("DuckDB appender failed"));
    if (m_appender != nullptr) {
        duckdb_appender_destroy(&m_appender);
    }
    throw failure;
}

// Makes an empty chunk with one vector per column and caches the vectors' pointers. Pointers taken
// from columnData before this call are no longer valid.
void ChunkAppender::createChunk()
{
    std::vector<duckdb_logical_type> types;
    for (const ColumnKind kind : m_kinds) {
        types.push_back(duckdb_create_logical_type(duckdbTypeOf(kind)));
    }
    m_chunk = duckdb_create_data_chunk(types.data(), types.size());
    destroyTypes(types);
    m_capacity = duckdb_vector_size();
    m_data.assign(m_kinds.size(), nullptr);
    m_validity.assign(m_kinds.size(), nullptr);
    for (std::size_t column = 0; column < m_kinds.size(); ++column) {
        duckdb_vector vector = duckdb_data_chunk_get_vector(m_chunk, column);
        // Has to come before the validity pointer is fetched: DuckDB allocates the mask on demand,
        // and without it the pointer may be null.
        duckdb_vector_ensure_validity_writable(vector);
        m_data[column] = duckdb_vector_get_data(vector);
        m_validity[column] = duckdb_vector_get_validity(vector);
    }
    m_row = 0;
}

// With a capacity of 2048, writing 5000 rows flushes two full chunks and leaves 904 rows for
// finish(). The written count grows only after the append has succeeded.
void ChunkAppender::flushChunk()
{
    if (m_row == 0) {
        return;
    }
    // The chunk does not know how many rows were filled through the raw pointers; the appender
    // takes the number set here.
    duckdb_data_chunk_set_size(m_chunk, m_row);
    if (duckdb_append_data_chunk(m_appender, m_chunk) != DuckDBSuccess) {
        throwAppenderError();
    }
    m_rowsWritten += m_row;
    // A fresh chunk: string vectors of the old one may still be referenced by the appender.
    duckdb_destroy_data_chunk(&m_chunk);
    createChunk();
}

void ChunkAppender::beginRow()
{
    // A full chunk is written only when another row is needed, so the first setter call always has
    // a free row after beginRow.
    if (m_row == m_capacity) {
        flushChunk();
    }
    // Marks the cells NULL, so columns that are not set for this row need no further call.
    for (std::uint64_t *validity : m_validity) {
        duckdb_validity_set_row_invalid(validity, m_row);
    }
}

// May grant fewer rows than wanted, so callers loop. At row 2000 of 2048, a request for 100
// returns 48, and after those are committed the next call starts a new chunk. Fetch columnData
// only after this call, as a flush replaces the pointers.
std::size_t ChunkAppender::reserveRows(std::size_t wanted)
{
    if (m_row == m_capacity) {
        flushChunk();
    }
    const std::size_t count = std::min(wanted, m_capacity - m_row);
    for (std::uint64_t *validity : m_validity) {
        for (std::size_t row = m_row; row < m_row + count; ++row) {
            // One bit per row in 64-bit words, where a set bit means valid: row 70 is bit 6 of
            // word 1.
            validity[row / 64] &= ~(std::uint64_t{1} << (row % 64));
        }
    }
    return count;
}

void ChunkAppender::markValid(std::size_t column)
{
    duckdb_validity_set_row_valid(m_validity[column], m_row);
}

void ChunkAppender::setTimestamp(std::size_t column, std::int64_t microsSinceEpoch)
{
    static_cast<std::int64_t *>(m_data[column])[m_row] = microsSinceEpoch;
    markValid(column);
}

void ChunkAppender::setInteger(std::size_t column, std::int64_t value)
{
    // Goes through setNumber to share its range check and counting. The conversion to double is
    // exact for magnitudes up to 2^53.
    setNumber(column, static_cast<double>(value));
}

// Stores the value in the column's own width and marks the cell valid only at the end, so each
// early return leaves it NULL.
void ChunkAppender::setNumber(std::size_t column, double value)
{
    if (!std::isfinite(value)) {
        ++m_rejected;
        return;
    }
    void *data = m_data[column];
    const ColumnKind kind = m_kinds[column];
    if (const auto range = integerRange(kind)) {
        // The check uses the rounded value and comes before the casts, since casting an
        // out-of-range double to an integer is undefined.
        const double rounded = std::nearbyint(value);
        if (rounded < range->min || rounded > range->max) {
            ++m_rejected;
            return;
        }
        switch (kind) {
        case ColumnKind::UTinyInt:
            static_cast<std::uint8_t *>(data)[m_row] = static_cast<std::uint8_t>(rounded);
            break;
        case ColumnKind::USmallInt:
            static_cast<std::uint16_t *>(data)[m_row] = static_cast<std::uint16_t>(rounded);
            break;
        case ColumnKind::Integer:
            static_cast<std::int32_t *>(data)[m_row] = static_cast<std::int32_t>(rounded);
            break;
        // BigInt is the only kind left here, because integerRange gave a range for it and the
        // three cases above.
        default:
            static_cast<std::int64_t *>(data)[m_row] = static_cast<std::int64_t>(rounded);
            break;
        }
        markValid(column);
        return;
    }
    if (kind == ColumnKind::Real) {
        if (std::fabs(value) > FLT_MAX) {
            ++m_rejected;
            return;
        }
        static_cast<float *>(data)[m_row] = static_cast<float>(value);
    } else if (kind == ColumnKind::Double) {
        static_cast<double *>(data)[m_row] = value;
    } else {
        ++m_rejected;
        return;
    }
    markValid(column);
}

void ChunkAppender::setText(std::size_t column, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    duckdb_vector vector = duckdb_data_chunk_get_vector(m_chunk, column);
    // Text goes through the vector API because long strings need storage owned by the vector.
    // Passing the length keeps embedded zero characters.
    duckdb_vector_assign_string_element_len(vector, m_row, utf8.constData(), utf8.size());
    markValid(column);
}

void ChunkAppender::endRow()
{
    // Until this step the row is not counted, and another beginRow would clear and reuse it.
    ++m_row;
}

// Repeated calls do nothing once closing has succeeded. After an error the appender stays
// unfinished.
void ChunkAppender::finish()
{
    if (m_finished) {
        return;
    }
    flushChunk();
    if (duckdb_appender_close(m_appender) != DuckDBSuccess) {
        throwAppenderError();
    }
    m_finished = true;
}

duckdb_type duckdbTypeOf(ColumnKind kind)
{
    // The types must match the widths setNumber writes: Real, for example, maps to DuckDB's 4-byte
    // FLOAT and is stored as a C++ float.
    switch (kind) {
    case ColumnKind::UTinyInt:
        return DUCKDB_TYPE_UTINYINT;
    case ColumnKind::USmallInt:
        return DUCKDB_TYPE_USMALLINT;
    case ColumnKind::Integer:
        return DUCKDB_TYPE_INTEGER;
    case ColumnKind::BigInt:
        return DUCKDB_TYPE_BIGINT;
    case ColumnKind::Real:
        return DUCKDB_TYPE_FLOAT;
    case ColumnKind::Double:
        return DUCKDB_TYPE_DOUBLE;
    case ColumnKind::Timestamp:
        return DUCKDB_TYPE_TIMESTAMP;
    case ColumnKind::Varchar:
        return DUCKDB_TYPE_VARCHAR;
    }
    return DUCKDB_TYPE_INVALID;
}

} // namespace tavrolo::samplestore
