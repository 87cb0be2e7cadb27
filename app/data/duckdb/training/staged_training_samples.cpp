/*
 * Packs a training session's samples into one compact blob, holds such blobs in
 * training_samples_staged, and merges them in batches into training_samples and
 * training_effort_buckets. encodeStagedRows writes the layout and StagedRows reads it back, so the
 * two must change together. writeTrainingSessionRows stages a batch or, when it is large or wanted
 * at once, merges it directly with whatever is already staged; mergeStagedTrainingSamples empties
 * the staged table turn by turn. Both rely on a count of staged rows cached on the Connection,
 * which becomes unknown when a transaction fails and is then recounted on demand. Within a merge,
 * replaced rows are deleted before new ones are appended.
 */
#include "data/duckdb/training/staged_training_samples.h"

#include "data/duckdb/chunk_appender.h"
#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/sample_store_error.h"
#include "data/duckdb/training/training_samples.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace tavrolo::samplestore {

namespace {

// The staged form: format, row count, mask of the columns present, mask of those with a value in
// every row, the instants (a first instant and a step when they are evenly spaced, else each
// one), then per present column a validity byte per row (left out for a full column) followed by
// one value per row in the column's stored type. Native byte order: the form lives only inside
// this store file.
constexpr std::uint32_t stagedFormat = 1;
// Four 32-bit fields at offsets 0, 4, 8 and 12, then the one-byte evenly-spaced flag at 16, so the
// instants start at byte 17.
constexpr std::size_t headerBytes = 4 * sizeof(std::uint32_t) + 1;
// Each column owns one bit in the two 32-bit masks, so a 33rd column would need a wider mask and a
// new format number.
static_assert(trainingColumnCount <= 32);

constexpr std::size_t effortColumn =
    static_cast<std::size_t>(trainingColumn(common::SampleChannel::EffortScore));

// Bytes per value in the blob. storeTyped must write exactly this many, and appendSamples copies
// whole runs with it straight into the appender's column memory.
std::size_t widthOf(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::UTinyInt:
        return 1;
    case ColumnKind::USmallInt:
        return 2;
    case ColumnKind::Integer:
    case ColumnKind::Real:
        return 4;
    // Among the training columns only the Double ones, latitude and longitude, get here.
    default:
        return 8;
    }
}

/// The value as the appender stores it (setNumber): integers rounded, reals narrowed.
void storeTyped(ColumnKind kind, double value, std::byte *out)
{
    // The type each case casts to decides how many bytes are copied, so it has to agree with
    // widthOf.
    const auto put = [out](auto typed) { std::memcpy(out, &typed, sizeof(typed)); };
    switch (kind) {
    case ColumnKind::UTinyInt:
        // Rounding comes before the cast because a bare cast truncates: 149.6 is stored as 150,
        // not 149. The value must already be in range for the type, which encodeStagedRows checks
        // with valueFitsColumn.
        put(static_cast<std::uint8_t>(std::nearbyint(value)));
        break;
    case ColumnKind::USmallInt:
        put(static_cast<std::uint16_t>(std::nearbyint(value)));
        break;
    case ColumnKind::Integer:
        put(static_cast<std::int32_t>(std::nearbyint(value)));
        break;
    case ColumnKind::Real:
        put(static_cast<float>(value));
        break;
    default:
        put(value);
        break;
    }
}

// Writes the raw bytes of T, so callers cast to the exact width the layout expects before they
// append.
template<typename T>
void append(std::vector<std::byte> &out, const T &value)
{
    const auto *bytes = reinterpret_cast<const std::byte *>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Copies instead of casting the pointer because fields are not aligned: the first instant sits at
// byte 17. The caller must make sure that offset + sizeof(T) lies inside the bytes.
template<typename T>
T readAt(std::string_view bytes, std::size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// Compares each step with the first one: 10, 20, 30 passes, while 10, 20, 40 fails at its second
// step. Fewer than three instants always pass, and the encoder handles the missing first instant
// or step itself.
bool evenlySpaced(const std::vector<std::int64_t> &times)
{
    for (std::size_t i = 2; i < times.size(); ++i) {
        if (times[i] - times[i - 1] != times[1] - times[0]) {
            return false;
        }
    }
    return true;
}

/// A session's rows in the staged form, checked against its length.
class StagedRows final
{
public:
    // Walks the blob in the order encodeStagedRows wrote it and records where each part begins,
    // without copying any samples. The accessors do no bounds checks of their own; they depend on
    // the length check at the end.
    explicit StagedRows(std::string_view bytes)
        : m_bytes(bytes)
    {
        // The size is tested first, so the format and the other header fields are read only when
        // all 17 bytes are there.
        if (bytes.size() < headerBytes || readAt<std::uint32_t>(bytes, 0) != stagedFormat) {
            throw SampleStoreError("Staged training rows have an unknown format");
        }
        m_rowCount = readAt<std::uint32_t>(bytes, 4);
        m_columnMask = readAt<std::uint32_t>(bytes, 8);
        m_denseMask = readAt<std::uint32_t>(bytes, 12);
        m_evenlySpaced = readAt<std::uint8_t>(bytes, 16) != 0;
        std::size_t offset = headerBytes;
        if (m_evenlySpaced) {
            // A blob too short for the two numbers yields 0 here instead of reading past the end.
            // The offset still advances by 16, so the length check below then throws.
            m_first = bytes.size() >= offset + 16 ? readAt<std::int64_t>(bytes, offset) : 0;
            m_step = bytes.size() >= offset + 16 ? readAt<std::int64_t>(bytes, offset + 8) : 0;
            offset += 2 * sizeof(std::int64_t);
        } else {
            m_timesAt = offset;
            offset += std::size_t{m_rowCount} * sizeof(std::int64_t);
        }
        for (std::size_t column = 0; column < trainingColumnCount; ++column) {
            if (!present(column)) {
                continue;
            }
            // For a dense column this equals the start of its values, since it has no validity
            // bytes; valid() tests the dense bit first and never uses it.
            m_validityAt[column] = offset;
            if (!dense(column)) {
                offset += m_rowCount;
            }
            m_valuesAt[column] = offset;
            offset += std::size_t{m_rowCount} * widthOf(trainingColumnSpecs[column].kind);
        }
        // The match must be exact, so surplus bytes are refused as well as missing ones.
        if (offset != bytes.size()) {
            throw SampleStoreError("Staged training rows do not match their length");
        }
    }

    [[nodiscard]] std::size_t rowCount() const { return m_rowCount; }

    [[nodiscard]] bool present(std::size_t column) const
    {
        return (m_columnMask & (std::uint32_t{1} << column)) != 0;
    }

    [[nodiscard]] bool dense(std::size_t column) const
    {
        return (m_denseMask & (std::uint32_t{1} << column)) != 0;
    }

    // Ask only about a present column. For an absent one m_validityAt stays 0, which would point
    // into the header.
    [[nodiscard]] bool valid(std::size_t column, std::size_t row) const
    {
        return dense(column) || m_bytes[m_validityAt[column] + row] != 0;
    }

    // With a first instant of 1000 and a step of 500, row 3 gives 1000 + 3 * 500 = 2500.
    [[nodiscard]] std::int64_t time(std::size_t row) const
    {
        return m_evenlySpaced
                   ? m_first + static_cast<std::int64_t>(row) * m_step
                   : readAt<std::int64_t>(m_bytes, m_timesAt + row * sizeof(std::int64_t));
    }

    /// Copies the instants of rows [first, first + count).
    void copyTimes(std::size_t first, std::size_t count, std::int64_t *out) const
    {
        // Listed instants lie next to each other in the blob, so a range is one copy; evenly
        // spaced ones have to be computed row by row.
        if (!m_evenlySpaced) {
            std::memcpy(out,
                        m_bytes.data() + m_timesAt + first * sizeof(std::int64_t),
                        count * sizeof(std::int64_t));
            return;
        }
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = time(first + i);
        }
    }

    // The pointer may be unaligned, so single values must be read with memcpy. Rows without a
    // value still take up their slot, filled with zero bytes, which keeps the index equal to the
    // row number.
    [[nodiscard]] const std::byte *values(std::size_t column) const
    {
        return reinterpret_cast<const std::byte *>(m_bytes.data() + m_valuesAt[column]);
    }

private:
    // A view only: the blob's owner, a DataChunk or a SessionRowsToWrite, must outlive this
    // object.
    std::string_view m_bytes;
    std::uint32_t m_rowCount = 0;
    std::uint32_t m_columnMask = 0;
    std::uint32_t m_denseMask = 0;
    bool m_evenlySpaced = false;
    std::int64_t m_first = 0;
    std::int64_t m_step = 0;
    std::size_t m_timesAt = 0;
    std::array<std::size_t, trainingColumnCount> m_validityAt{};
    std::array<std::size_t, trainingColumnCount> m_valuesAt{};
};

// Goes through the StagedRows constructor, so a malformed blob throws here instead of being
// counted.
std::uint32_t rowCountOf(const std::vector<std::byte> &rows)
{
    return StagedRows(std::string_view(reinterpret_cast<const char *>(rows.data()), rows.size()))
        .rowCount();
}

// The two key columns come first, so training column c sits at table column 2 + c; appendSamples
// counts on that shift.
std::vector<ColumnSpec> sampleColumns()
{
    std::vector<ColumnSpec> columns = {{"duckdb_session_id", ColumnKind::Integer},
                                       {"timestamp", ColumnKind::Timestamp}};
    columns.insert(columns.end(), trainingColumnSpecs.begin(), trainingColumnSpecs.end());
    return columns;
}

// appendBuckets addresses these columns by position, 0 to 5, so their order must match its calls.
constexpr ColumnSpec bucketColumns[] = {{"duckdb_session_id", ColumnKind::Integer},
                                        {"bucket_start", ColumnKind::Timestamp},
                                        {"first_at", ColumnKind::Timestamp},
                                        {"last_at", ColumnKind::Timestamp},
                                        {"previous_score", ColumnKind::Double},
                                        {"effort", ColumnKind::Double}};

/// Appends the rows column by column, a chunk's share at a time.
void appendSamples(ChunkAppender &appender, std::int64_t storeId, const StagedRows &rows)
{
    constexpr std::size_t firstValueColumn = 2;
    // The id column is an Integer, so the fill below has to write 4-byte values.
    const auto sessionId = static_cast<std::int32_t>(storeId);
    for (std::size_t done = 0; done < rows.rowCount();) {
        // The appender may grant fewer rows than asked for, hence the loop. If a chunk had room
        // for 2048 rows, 5000 rows would go in as 2048, 2048 and 904.
        const std::size_t count = appender.reserveRows(rows.rowCount() - done);
        // The chunk may already hold rows of an earlier session, so every write below is shifted
        // by this row.
        const std::size_t at = appender.firstFreeRow();
        std::fill_n(appender.columnData<std::int32_t>(0) + at, count, sessionId);
        rows.copyTimes(done, count, appender.columnData<std::int64_t>(1) + at);
        for (std::size_t row = at; row < at + count; ++row) {
            appender.setValid(0, row);
            appender.setValid(1, row);
        }
        for (std::size_t column = 0; column < trainingColumnCount; ++column) {
            // A column the session lacks gets neither data nor a valid mark.
            if (!rows.present(column)) {
                continue;
            }
            const std::size_t target = firstValueColumn + column;
            const std::size_t width = widthOf(trainingColumnSpecs[column].kind);
            // Copies the whole run, including the zero placeholders of rows without a value; the
            // loop below marks only the real values as valid.
            std::memcpy(appender.columnData<std::byte>(target) + at * width,
                        rows.values(column) + done * width,
                        count * width);
            for (std::size_t row = 0; row < count; ++row) {
                if (rows.valid(column, done + row)) {
                    appender.setValid(target, at + row);
                }
            }
        }
        // Committed only after every column of these rows is filled, because the next reservation
        // starts behind them.
        appender.commitRows(count);
        done += count;
    }
}

// Derives the buckets from the same blob as the sample rows, so both tables are filled from
// identical stored values. A session without effort scores gets no bucket rows.
void appendBuckets(ChunkAppender &appender, std::int64_t storeId, const StagedRows &rows)
{
    if (!rows.present(effortColumn)) {
        return;
    }
    // Kept parallel: effortBuckets pairs times[i] with scores[i]. Rows without a score are dropped
    // from both, so a rise across a gap counts at the next scored sample.
    std::vector<std::int64_t> times;
    std::vector<double> scores;
    const std::byte *values = rows.values(effortColumn);
    for (std::size_t row = 0; row < rows.rowCount(); ++row) {
        if (!rows.valid(effortColumn, row)) {
            continue;
        }
        // Effort scores are staged as Real, so the stride is 4 bytes and the buckets are computed
        // from the narrowed value, as a query on the stored column would see it.
        float score = 0;
        std::memcpy(&score, values + row * sizeof(float), sizeof(float));
        times.push_back(rows.time(row));
        scores.push_back(static_cast<double>(score));
    }
    for (const EffortBucket &bucket : effortBuckets(times, scores)) {
        appender.beginRow();
        appender.setInteger(0, storeId);
        appender.setTimestamp(1, bucket.bucketStartUs);
        appender.setTimestamp(2, bucket.firstUs);
        appender.setTimestamp(3, bucket.lastUs);
        // The session's first bucket has no earlier score. Leaving the cell unset keeps that apart
        // from an earlier score of 0.
        if (bucket.hasPrevious) {
            appender.setNumber(4, bucket.previousScore);
        }
        appender.setNumber(5, bucket.effort);
        appender.endRow();
    }
}

std::int64_t countStagedRows(Connection &connection)
{
    // The table is summed only while the count is unknown; the result is then cached on the
    // connection for later calls.
    if (const auto known = connection.stagedTrainingRows()) {
        return *known;
    }
    // The sum over an empty table is NULL, which coalesce turns into 0.
    const std::int64_t rows =
        connection.query("SELECT coalesce(sum(row_count), 0) FROM training_samples_staged")
            .firstInt64()
            .value_or(0);
    connection.setStagedTrainingRows(rows);
    return rows;
}

// Clears both tables together, since the buckets are derived from the samples and would otherwise
// describe rows that are gone.
void deleteRowsOf(Connection &connection, const std::vector<std::int64_t> &storeIds)
{
    if (storeIds.empty()) {
        return;
    }
    connection.prepare("DELETE FROM training_samples WHERE duckdb_session_id IN (SELECT unnest(?))")
        .bindInt64List(1, storeIds)
        .execute();
    connection
        .prepare(
            "DELETE FROM training_effort_buckets WHERE duckdb_session_id IN (SELECT unnest(?))")
        .bindInt64List(1, storeIds)
        .execute();
}

/// The staged sessions (those of `turn`, or all) and the given ones into the tables, in the
/// caller's transaction.
void mergeIntoTables(Connection &connection,
                     const std::vector<SessionRowsToWrite> &sessions,
                     const std::optional<std::vector<std::int64_t>> &turn = std::nullopt)
{
    QueryResult staged =
        turn ? connection
                   .prepare("SELECT duckdb_session_id, replaces, rows FROM training_samples_staged "
                            "WHERE duckdb_session_id IN (SELECT unnest(?)) ORDER BY rowid")
                   .bindInt64List(1, *turn)
                   .execute()
             : connection.query("SELECT duckdb_session_id, replaces, rows "
                                "FROM training_samples_staged ORDER BY rowid");
    // The result can be walked only once, but the rows are needed twice: first for the ids to
    // replace, then for the blobs. The chunks are therefore kept until the appends are done.
    std::vector<DataChunk> stagedChunks;
    std::vector<std::int64_t> replaced;
    for (DataChunk chunk = staged.nextChunk(); chunk.isValid(); chunk = staged.nextChunk()) {
        const ColumnView ids = chunk.column(0);
        const ColumnView replaces = chunk.column(1);
        for (std::size_t row = 0; row < chunk.size(); ++row) {
            if (replaces.int64At(row) != 0) {
                replaced.push_back(ids.int64At(row));
            }
        }
        stagedChunks.push_back(std::move(chunk));
    }
    for (const SessionRowsToWrite &session : sessions) {
        if (session.replaces) {
            replaced.push_back(session.storeId);
        }
    }
    // Must come before any append: the delete goes by session id and could not tell a session's
    // new rows from its old ones.
    deleteRowsOf(connection, replaced);
    const std::vector<ColumnSpec> columns = sampleColumns();
    ChunkAppender samples(connection, "training_samples", columns);
    ChunkAppender buckets(connection, "training_effort_buckets", bucketColumns);
    const auto write = [&samples, &buckets](std::int64_t storeId, std::string_view bytes) {
        const StagedRows rows(bytes);
        appendSamples(samples, storeId, rows);
        appendBuckets(buckets, storeId, rows);
    };
    for (const DataChunk &chunk : stagedChunks) {
        const ColumnView ids = chunk.column(0);
        const ColumnView rows = chunk.column(2);
        for (std::size_t row = 0; row < chunk.size(); ++row) {
            write(ids.int64At(row), rows.blobAt(row));
        }
    }
    for (const SessionRowsToWrite &session : sessions) {
        write(session.storeId,
              std::string_view(reinterpret_cast<const char *>(session.rows.data()),
                               session.rows.size()));
    }
    // Both appenders finish before the staged rows are deleted, so an error thrown here leaves
    // that delete unrun.
    samples.finish();
    buckets.finish();
    // A turn removes only its own sessions and leaves the cached count alone;
    // mergeStagedTrainingSamples subtracts the turn's rows afterwards.
    if (turn) {
        connection
            .prepare(
                "DELETE FROM training_samples_staged WHERE duckdb_session_id IN (SELECT unnest(?))")
            .bindInt64List(1, *turn)
            .execute();
        return;
    }
    if (!stagedChunks.empty()) {
        connection.execute("DELETE FROM training_samples_staged");
    }
    // Without a turn everything staged has been merged, so the count is known to be 0 without a
    // query.
    connection.setStagedTrainingRows(0);
}

// What is needed to plan a turn; the blob itself is left in the table until the merge reads it.
struct StagedSession
{
    std::int64_t storeId = 0;
    std::int64_t rows = 0;
    bool replaces = false;
};

// Follows rowid, so turns take the sessions in the order they were staged.
std::vector<StagedSession> stagedSessions(Connection &connection)
{
    std::vector<StagedSession> sessions;
    QueryResult result = connection.query("SELECT duckdb_session_id, row_count, replaces "
                                          "FROM training_samples_staged ORDER BY rowid");
    for (DataChunk chunk = result.nextChunk(); chunk.isValid(); chunk = result.nextChunk()) {
        for (std::size_t row = 0; row < chunk.size(); ++row) {
            sessions.push_back({chunk.column(0).int64At(row),
                                chunk.column(1).int64At(row),
                                chunk.column(2).int64At(row) != 0});
        }
    }
    return sessions;
}

// COMMIT is inside the try block, so a failing commit is rolled back and rethrown like a failure
// of the body. The body must not open a transaction of its own, as DuckDB does not nest them.
template<typename Body>
void inTransaction(Connection &connection, Body body)
{
    connection.execute("BEGIN TRANSACTION");
    try {
        body();
        connection.execute("COMMIT");
    } catch (...) {
        // The rollback may undo changes to the staged table, so the cached count is dropped and
        // the next countStagedRows asks the table.
        connection.setStagedTrainingRows(std::nullopt);
        try {
            connection.execute("ROLLBACK");
        } catch (...) {
            // The merge's own error is the one reported.
        }
        throw;
    }
}

/// One turn of a merge. The stored rows its sessions replace go first, in a transaction of their
/// own (their staged rows then stand alone) followed by a checkpoint: the row groups they emptied
/// are freed, and the append that follows takes their space instead of growing the file.
void mergeTurn(Connection &connection, const std::vector<StagedSession> &turn)
{
    std::vector<std::int64_t> ids;
    std::vector<std::int64_t> replaced;
    for (const StagedSession &session : turn) {
        ids.push_back(session.storeId);
        if (session.replaces) {
            replaced.push_back(session.storeId);
        }
    }
    if (!replaced.empty()) {
        inTransaction(connection, [&connection, &replaced] {
            deleteRowsOf(connection, replaced);
            // Belongs in the same transaction as the delete. With the flag cleared, the merge
            // below deletes nothing more for these sessions, and until it commits their staged
            // blobs are the only copy of their rows.
            connection
                .prepare("UPDATE training_samples_staged SET replaces = 0 "
                         "WHERE duckdb_session_id IN (SELECT unnest(?))")
                .bindInt64List(1, replaced)
                .execute();
        });
        try {
            connection.execute("CHECKPOINT");
        } catch (...) {
            // The rows are committed; DuckDB checkpoints later by itself.
        }
    }
    inTransaction(connection, [&connection, &ids] { mergeIntoTables(connection, {}, ids); });
}

} // namespace

// Collects each column's values first, because the masks in the header must be known before any
// column is written. Rejected values are added to the caller's counter, which is not reset here.
std::vector<std::byte> encodeStagedRows(const WideRows &rows, std::size_t &rejected)
{
    const std::size_t rowCount = rows.times.size();
    // Which values each column keeps, in its stored type; a value that does not fit is left out.
    std::vector<std::vector<std::byte>> columnValues(trainingColumnCount);
    std::vector<std::vector<std::byte>> columnValidity(trainingColumnCount);
    std::uint32_t mask = 0;
    std::uint32_t dense = 0;
    for (std::size_t column = 0; column < trainingColumnCount; ++column) {
        const ColumnKind kind = trainingColumnSpecs[column].kind;
        const std::size_t width = widthOf(kind);
        std::size_t kept = 0;
        for (std::size_t row = 0; row < rowCount; ++row) {
            if (!rows.isFilled(row, column)) {
                continue;
            }
            // Cells are stored row by row: with 22 columns, row 2, column 3 is cell 47.
            const double value = rows.cells[row * rows.columnCount + column];
            // Also protects the casts in storeTyped. A rejected value becomes a gap like an
            // unfilled cell, but only the rejected one is counted.
            if (!valueFitsColumn(kind, value)) {
                ++rejected;
                continue;
            }
            // Buffers are made at the first kept value, so a column without any costs nothing. The
            // zero fill marks every row as missing until a value is stored.
            if (kept == 0) {
                columnValues[column].assign(rowCount * width, std::byte{0});
                columnValidity[column].assign(rowCount, std::byte{0});
            }
            columnValidity[column][row] = std::byte{1};
            storeTyped(kind, value, columnValues[column].data() + row * width);
            ++kept;
        }
        if (kept > 0) {
            mask |= std::uint32_t{1} << column;
        }
        // Without the row count test a session with no rows would mark every column as dense,
        // though none is present.
        if (kept == rowCount && rowCount > 0) {
            dense |= std::uint32_t{1} << column;
        }
    }
    const bool even = evenlySpaced(rows.times);
    std::vector<std::byte> out;
    append(out, stagedFormat);
    append(out, static_cast<std::uint32_t>(rowCount));
    append(out, mask);
    append(out, dense);
    append(out, static_cast<std::uint8_t>(even ? 1 : 0));
    if (even) {
        // Both numbers are written even for zero or one row, because the reader always skips 16
        // bytes here. A session with no rows thus takes 17 + 16 = 33 bytes.
        append(out, rowCount > 0 ? rows.times[0] : std::int64_t{0});
        append(out, rowCount > 1 ? rows.times[1] - rows.times[0] : std::int64_t{0});
    } else {
        const auto *times = reinterpret_cast<const std::byte *>(rows.times.data());
        out.insert(out.end(), times, times + rowCount * sizeof(std::int64_t));
    }
    // Must keep the reader's order: ascending columns, validity before values. Three evenly spaced
    // rows with hr in all and altitude in two give mask 3, dense 1 and 17 + 16 + 3 + (3 + 12) = 51
    // bytes.
    for (std::size_t column = 0; column < trainingColumnCount; ++column) {
        if ((mask & (std::uint32_t{1} << column)) == 0) {
            continue;
        }
        if ((dense & (std::uint32_t{1} << column)) == 0) {
            out.insert(out.end(), columnValidity[column].begin(), columnValidity[column].end());
        }
        out.insert(out.end(), columnValues[column].begin(), columnValues[column].end());
    }
    return out;
}

void writeTrainingSessionRows(Connection &connection,
                              std::vector<SessionRowsToWrite> sessions,
                              bool mergeNow)
{
    // Read before the deletes below, which then subtract what they remove; a count taken after
    // them would subtract those rows twice.
    std::int64_t staged = countStagedRows(connection);
    std::int64_t incoming = 0;
    for (const SessionRowsToWrite &session : sessions) {
        incoming += rowCountOf(session.rows);
        // A new store id has nothing staged.
        if (session.replaces && staged > 0) {
            // The new blob supersedes a staged one of the same session. It is staged with replaces
            // set, so rows already in the tables still go at the merge.
            QueryResult removed =
                connection
                    .prepareCached(
                        "DELETE FROM training_samples_staged WHERE duckdb_session_id = ? "
                        "RETURNING row_count")
                    .bindInt64(1, session.storeId)
                    .execute();
            staged -= removed.firstInt64().value_or(0);
        }
    }
    // Known again only once the transaction commits.
    connection.setStagedTrainingRows(std::nullopt);
    const bool replacesAny = std::any_of(
        sessions.begin(), sessions.end(), [](const SessionRowsToWrite &s) { return s.replaces; });
    // Required rows go straight in, and so does a batch of a row group or more (an import), in
    // its one transaction; a checkpoint after it frees what it replaced.
    if (mergeNow || incoming >= directMergeRows) {
        // Given no turn, this also takes along every session already staged and leaves the staged
        // count at 0.
        mergeIntoTables(connection, sessions);
        if (replacesAny) {
            connection.requestCheckpoint();
        }
        return;
    }
    for (const SessionRowsToWrite &session : sessions) {
        // row_count is stored beside the blob so that counting and planning turns need not decode
        // it.
        connection
            .prepareCached("INSERT INTO training_samples_staged (duckdb_session_id, replaces, "
                           "row_count, rows) VALUES (?, ?, ?, ?)")
            .bindInt64(1, session.storeId)
            .bindInt64(2, session.replaces ? 1 : 0)
            .bindInt64(3, rowCountOf(session.rows))
            .bindBlob(4, session.rows)
            .execute();
    }
    connection.setStagedTrainingRows(staged + incoming);
    if (staged + incoming >= stagedRowsBeforeMerge) {
        connection.requestStagedMerge();
    }
}

// Repeats until nothing is staged or, with wholeTurnsOnly, until less than a full turn is left. If
// the limit were 100 and sessions of 60, 70 and 30 rows were staged, the first turn would take 130
// rows and the last 30 would stay staged under wholeTurnsOnly.
void mergeStagedTrainingSamples(Connection &connection, bool wholeTurnsOnly)
{
    for (;;) {
        const std::int64_t staged = countStagedRows(connection);
        if (staged == 0 || (wholeTurnsOnly && staged < stagedRowsBeforeMerge)) {
            return;
        }
        std::vector<StagedSession> turn;
        std::int64_t rows = 0;
        for (const StagedSession &session : stagedSessions(connection)) {
            // Tested before a session is added, so a turn may run over the limit by part of its
            // last session; sessions are never split.
            if (rows >= stagedRowsBeforeMerge) {
                break;
            }
            turn.push_back(session);
            rows += session.rows;
        }
        mergeTurn(connection, turn);
        connection.setStagedTrainingRows(std::max<std::int64_t>(0, staged - rows));
    }
}

// Expects ascending times, since only the last bucket is compared, and a score for each time. Adds
// the rise between neighbouring scores, or the whole score after a drop: 5, 8, 2 in one bucket
// adds 5 + 3 + 2 = 10.
std::vector<EffortBucket> effortBuckets(std::span<const std::int64_t> timesUs,
                                        std::span<const double> scores)
{
    std::vector<EffortBucket> buckets;
    std::optional<double> previous;
    for (std::size_t i = 0; i < timesUs.size(); ++i) {
        const std::int64_t time = timesUs[i];
        // Floor division: instants before 1970 fall into the bucket below them.
        std::int64_t start = time - time % effortBucketMicros;
        // The remainder takes the sign of the time. With a width of 100, -30 first gives 0 and is
        // moved down to -100, while -100 has remainder 0 and stays.
        if (time % effortBucketMicros < 0) {
            start -= effortBucketMicros;
        }
        if (buckets.empty() || buckets.back().bucketStartUs != start) {
            EffortBucket bucket;
            bucket.bucketStartUs = start;
            bucket.firstUs = time;
            // The last score before the bucket, whose first rise is measured from it: if the
            // previous bucket ended at 8 and this one opens with 11, it starts with an effort of
            // 3.
            bucket.hasPrevious = previous.has_value();
            bucket.previousScore = previous.value_or(0.0);
            buckets.push_back(bucket);
        }
        const double score = scores[i];
        // An equal score is no restart and adds 0.
        const bool restarted = !previous || score < *previous;
        buckets.back().effort += restarted ? score : score - *previous;
        buckets.back().lastUs = time;
        previous = score;
    }
    return buckets;
}

} // namespace tavrolo::samplestore
