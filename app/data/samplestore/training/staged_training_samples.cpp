#include "data/samplestore/training/staged_training_samples.h"

#include "data/samplestore/chunk_appender.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/sample_store_error.h"
#include "data/samplestore/training/staged_rows_file.h"
#include "data/samplestore/training/staged_rows_form.h"
#include "data/samplestore/training/training_samples.h"
#include "runtime/crash_point.h"
#include "runtime/tasks.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace tavrolo::samplestore {

namespace {

constexpr std::size_t effortColumn =
    static_cast<std::size_t>(trainingColumn(common::SampleChannel::EffortScore));

constexpr ColumnSpec bucketColumns[] = {{"duckdb_session_id", ColumnKind::Integer},
                                        {"bucket_start", ColumnKind::Timestamp},
                                        {"first_at", ColumnKind::Timestamp},
                                        {"last_at", ColumnKind::Timestamp},
                                        {"previous_score", ColumnKind::Double},
                                        {"effort", ColumnKind::Double}};

// The merge's rows reach "training_samples" through one INSERT … SELECT from a table function
// that decodes the staged form, so that DuckDB compresses and writes the row groups on all of its
// threads (an appender does that on one). Each thread takes whole units of one row group of rows
// in order, so every row group holds consecutive sessions as a single append would have.

/// The sessions of one merge in order, cut into units of one row group.
struct MergeInput
{
    struct Piece
    {
        std::size_t session = 0;
        std::size_t firstRow = 0;
        std::size_t rowCount = 0;
    };

    std::vector<std::int32_t> storeIds;
    std::vector<StagedRows> rows;
    std::vector<std::vector<Piece>> units;

    void add(std::int64_t storeId, std::string_view bytes)
    {
        storeIds.push_back(static_cast<std::int32_t>(storeId));
        rows.emplace_back(bytes);
    }

    void cutUnits()
    {
        std::size_t free = 0;
        for (std::size_t session = 0; session < rows.size(); ++session) {
            for (std::size_t done = 0; done < rows[session].rowCount();) {
                if (free == 0) {
                    units.emplace_back();
                    free = rowGroupRows;
                }
                const std::size_t count = std::min(free, rows[session].rowCount() - done);
                units.back().push_back({session, done, count});
                done += count;
                free -= count;
            }
        }
    }

    static constexpr std::size_t rowGroupRows = 122'880;
};

/// The merges running now, by the token their statement names (the statement text carries no
/// address).
class MergeInputs final
{
public:
    static std::int64_t add(const MergeInput *input)
    {
        const std::lock_guard lock(mutex());
        const std::int64_t token = ++next();
        inputs().emplace(token, input);
        return token;
    }

    static void remove(std::int64_t token)
    {
        const std::lock_guard lock(mutex());
        inputs().erase(token);
    }

    static const MergeInput *find(std::int64_t token)
    {
        const std::lock_guard lock(mutex());
        const auto found = inputs().find(token);
        return found != inputs().end() ? found->second : nullptr;
    }

private:
    static std::mutex &mutex()
    {
        static std::mutex instance;
        return instance;
    }

    static std::int64_t &next()
    {
        static std::int64_t instance = 0;
        return instance;
    }

    static std::unordered_map<std::int64_t, const MergeInput *> &inputs()
    {
        static std::unordered_map<std::int64_t, const MergeInput *> instance;
        return instance;
    }
};

constexpr const char *stagedRowsFunction = "tavrolo_staged_training_rows";

void addResultColumn(duckdb_bind_info info, const char *name, ColumnKind kind)
{
    duckdb_logical_type type = duckdb_create_logical_type(duckdbTypeOf(kind));
    duckdb_bind_add_result_column(info, name, type);
    duckdb_destroy_logical_type(&type);
}

void bindStagedRows(duckdb_bind_info info)
{
    duckdb_value token = duckdb_bind_get_parameter(info, 0);
    const MergeInput *input = MergeInputs::find(duckdb_get_int64(token));
    duckdb_destroy_value(&token);
    if (input == nullptr) {
        duckdb_bind_set_error(info, "No merge of staged training rows is running");
        return;
    }
    addResultColumn(info, "duckdb_session_id", ColumnKind::Integer);
    addResultColumn(info, "timestamp", ColumnKind::Timestamp);
    for (const ColumnSpec &column : trainingColumnSpecs) {
        addResultColumn(info, column.name, column.kind);
    }
    duckdb_bind_set_bind_data(info, const_cast<MergeInput *>(input), nullptr);
}

/// The next unit not yet taken by a thread.
struct UnitQueue
{
    std::atomic<std::size_t> next{0};
};

/// A thread's place: its unit, the piece in it and the rows of that piece already written.
struct UnitCursor
{
    std::size_t unit = 0;
    std::size_t piece = 0;
    std::size_t row = 0;
    bool holdsUnit = false;
};

void initStagedRows(duckdb_init_info info)
{
    const auto *input = static_cast<const MergeInput *>(duckdb_init_get_bind_data(info));
    duckdb_init_set_init_data(
        info, new UnitQueue, [](void *queue) { delete static_cast<UnitQueue *>(queue); });
    duckdb_init_set_max_threads(info, std::max<std::size_t>(1, input->units.size()));
}

void initStagedRowsCursor(duckdb_init_info info)
{
    duckdb_init_set_init_data(
        info, new UnitCursor, [](void *cursor) { delete static_cast<UnitCursor *>(cursor); });
}

std::uint64_t *writableValidity(duckdb_vector vector)
{
    duckdb_vector_ensure_validity_writable(vector);
    return duckdb_vector_get_validity(vector);
}

void setNull(std::uint64_t *validity, std::size_t row)
{
    validity[row / 64] &= ~(std::uint64_t{1} << (row % 64));
}

/// Writes the rows of `piece` [first, first + count) at `at` of the output.
void writePiece(duckdb_data_chunk output,
                const MergeInput &input,
                const MergeInput::Piece &piece,
                std::size_t first,
                std::size_t count,
                std::size_t at)
{
    constexpr std::size_t firstValueColumn = 2;
    const StagedRows &rows = input.rows[piece.session];
    auto *ids = static_cast<std::int32_t *>(
        duckdb_vector_get_data(duckdb_data_chunk_get_vector(output, 0)));
    std::fill_n(ids + at, count, input.storeIds[piece.session]);
    rows.copyTimes(
        first,
        count,
        static_cast<std::int64_t *>(duckdb_vector_get_data(duckdb_data_chunk_get_vector(output, 1)))
            + at);
    for (std::size_t column = 0; column < trainingColumnCount; ++column) {
        duckdb_vector vector = duckdb_data_chunk_get_vector(output, firstValueColumn + column);
        if (!rows.present(column)) {
            std::uint64_t *validity = writableValidity(vector);
            for (std::size_t row = at; row < at + count; ++row) {
                setNull(validity, row);
            }
            continue;
        }
        const std::size_t width = widthOf(trainingColumnSpecs[column].kind);
        std::memcpy(static_cast<std::byte *>(duckdb_vector_get_data(vector)) + at * width,
                    rows.values(column) + first * width,
                    count * width);
        if (rows.dense(column)) {
            continue;
        }
        std::uint64_t *validity = writableValidity(vector);
        for (std::size_t row = 0; row < count; ++row) {
            if (!rows.valid(column, first + row)) {
                setNull(validity, at + row);
            }
        }
    }
}

void scanStagedRows(duckdb_function_info info, duckdb_data_chunk output)
{
    const auto &input = *static_cast<const MergeInput *>(duckdb_function_get_bind_data(info));
    auto &queue = *static_cast<UnitQueue *>(duckdb_function_get_init_data(info));
    auto &cursor = *static_cast<UnitCursor *>(duckdb_function_get_local_init_data(info));
    const std::size_t capacity = duckdb_vector_size();
    std::size_t filled = 0;
    while (filled < capacity) {
        if (!cursor.holdsUnit) {
            // A chunk never spans two units: a thread's row groups end where its units do.
            if (filled > 0) {
                break;
            }
            cursor = {queue.next.fetch_add(1), 0, 0, true};
            if (cursor.unit >= input.units.size()) {
                cursor.holdsUnit = false;
                break;
            }
        }
        const std::vector<MergeInput::Piece> &unit = input.units[cursor.unit];
        const MergeInput::Piece &piece = unit[cursor.piece];
        const std::size_t count = std::min(capacity - filled, piece.rowCount - cursor.row);
        writePiece(output, input, piece, piece.firstRow + cursor.row, count, filled);
        filled += count;
        cursor.row += count;
        if (cursor.row == piece.rowCount) {
            cursor.row = 0;
            if (++cursor.piece == unit.size()) {
                cursor.holdsUnit = false;
            }
        }
    }
    duckdb_data_chunk_set_size(output, filled);
}

// Called outside the merge's transaction: a function registered inside one is gone with its
// rollback, and the connection would not register it again.
void registerStagedRowsFunction(Connection &connection)
{
    if (!connection.firstUseOf(stagedRowsFunction)) {
        return;
    }
    duckdb_table_function function = duckdb_create_table_function();
    duckdb_table_function_set_name(function, stagedRowsFunction);
    duckdb_logical_type tokenType = duckdb_create_logical_type(DUCKDB_TYPE_BIGINT);
    duckdb_table_function_add_parameter(function, tokenType);
    duckdb_destroy_logical_type(&tokenType);
    duckdb_table_function_set_bind(function, bindStagedRows);
    duckdb_table_function_set_init(function, initStagedRows);
    duckdb_table_function_set_local_init(function, initStagedRowsCursor);
    duckdb_table_function_set_function(function, scanStagedRows);
    // Registered once per database: a later connection to it finds the function there already.
    duckdb_register_table_function(connection.handle(), function);
    duckdb_destroy_table_function(&function);
}

/// The statement that inserts a merge's rows, its columns named.
std::string insertStagedRowsSql(std::int64_t token)
{
    std::string columns = "duckdb_session_id, timestamp";
    for (const ColumnSpec &column : trainingColumnSpecs) {
        columns += std::string(", ") + column.name;
    }
    return "INSERT INTO training_samples (" + columns + ") SELECT * FROM " + stagedRowsFunction
           + "(" + std::to_string(token) + ")";
}

/// Inserts the rows of the input into "training_samples" on every thread of the store.
void insertSamples(Connection &connection, MergeInput &input)
{
    if (input.rows.empty()) {
        return;
    }
    input.cutUnits();
    const std::int64_t token = MergeInputs::add(&input);
    constexpr const char *resetOrder = "RESET preserve_insertion_order";
    bool changed = false;
    try {
        // Without it DuckDB writes a source that cannot number its chunks on one thread.
        connection.execute("SET preserve_insertion_order = false");
        changed = true;
        connection.execute(insertStagedRowsSql(token).c_str());
        connection.execute(resetOrder);
        changed = false;
    } catch (...) {
        MergeInputs::remove(token);
        if (changed) {
            connection.resetAfterRollback(resetOrder);
        }
        throw;
    }
    MergeInputs::remove(token);
}

void appendBuckets(ChunkAppender &appender, std::int64_t storeId, const StagedRows &rows)
{
    if (!rows.present(effortColumn)) {
        return;
    }
    std::vector<std::int64_t> times;
    std::vector<double> scores;
    const std::byte *values = rows.values(effortColumn);
    for (std::size_t row = 0; row < rows.rowCount(); ++row) {
        if (!rows.valid(effortColumn, row)) {
            continue;
        }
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
        if (bucket.hasPrevious) {
            appender.setNumber(4, bucket.previousScore);
        }
        appender.setNumber(5, bucket.effort);
        appender.endRow();
    }
}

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

void insertMappings(Connection &connection,
                    const std::vector<std::int64_t> &storeIds,
                    const std::vector<QString> &texts)
{
    if (storeIds.empty()) {
        return;
    }
    connection
        .prepare("INSERT OR IGNORE INTO session_mapping (duckdb_session_id, sqlite_session_id) "
                 "SELECT unnest(?::BIGINT[]), unnest(?::VARCHAR[])")
        .bindInt64List(1, storeIds)
        .bindTextList(2, texts)
        .execute();
}

/// What one merge writes: staged entries of the side file and sessions handed in.
struct MergeSources
{
    std::vector<StagedRowsFile::Entry> staged;
    /// The last staging order the merge covers (staged entries it leaves out included).
    std::optional<std::int64_t> lastSeq;
    const std::vector<SessionRowsToWrite> *sessions = nullptr;
    /// Whether the stored rows the sources replace were deleted already.
    bool replacedDeleted = false;
};

/// Writes the sources into the tables in the caller's transaction: the mapping rows still to be
/// written, the replaced rows deleted, the rows and their effort buckets appended and, for
/// staged entries, the mark of the last one merged (the caller deletes them from the side file
/// once the transaction commits).
void mergeIntoTables(Connection &connection, const MergeSources &sources)
{
    std::vector<std::int64_t> replaced;
    std::vector<std::int64_t> mappedIds;
    std::vector<QString> mappedTexts;
    const auto note =
        [&](std::int64_t storeId, bool replaces, const std::optional<QString> &newMappingId) {
            if (replaces) {
                replaced.push_back(storeId);
            }
            if (newMappingId) {
                mappedIds.push_back(storeId);
                mappedTexts.push_back(*newMappingId);
            }
        };
    for (const StagedRowsFile::Entry &entry : sources.staged) {
        note(entry.storeId, entry.replaces, entry.newMappingId);
    }
    if (sources.sessions != nullptr) {
        for (const SessionRowsToWrite &session : *sources.sessions) {
            note(session.storeId, session.replaces, session.newMappingId);
        }
    }
    // A merge is idempotent: rows staged before this opening may have been merged already by a
    // process killed before the side file forgot them, so their mapping rows are kept as found
    // and their stored rows go before they are appended again.
    insertMappings(connection, mappedIds, mappedTexts);
    std::vector<std::int64_t> mergedBefore;
    const std::int64_t lastSeqAtOpening = connection.stagedRowsFile().lastSeqAtOpening();
    for (const StagedRowsFile::Entry &entry : sources.staged) {
        if (entry.seq <= lastSeqAtOpening && (!entry.replaces || !sources.replacedDeleted)) {
            mergedBefore.push_back(entry.storeId);
        }
    }
    if (!sources.replacedDeleted) {
        for (const std::int64_t storeId : replaced) {
            if (std::find(mergedBefore.begin(), mergedBefore.end(), storeId)
                == mergedBefore.end()) {
                mergedBefore.push_back(storeId);
            }
        }
    }
    deleteRowsOf(connection, mergedBefore);
    MergeInput input;
    ChunkAppender buckets(connection, "training_effort_buckets", bucketColumns);
    const auto write = [&input, &buckets](std::int64_t storeId,
                                          const std::vector<std::byte> &rows) {
        input.add(storeId,
                  std::string_view(reinterpret_cast<const char *>(rows.data()), rows.size()));
        appendBuckets(buckets, storeId, input.rows.back());
    };
    for (const StagedRowsFile::Entry &entry : sources.staged) {
        write(entry.storeId, entry.rows);
    }
    if (sources.sessions != nullptr) {
        for (const SessionRowsToWrite &session : *sources.sessions) {
            write(session.storeId, session.rows);
        }
    }
    buckets.finish();
    insertSamples(connection, input);
    if (sources.lastSeq) {
        connection.prepareCached("UPDATE training_staging_mark SET merged_up_to = ?")
            .bindInt64(1, *sources.lastSeq)
            .execute();
    }
    runtime::crashPoint("merge.before-commit");
}

template<typename Body>
void inTransaction(Connection &connection, Body body)
{
    connection.execute("BEGIN TRANSACTION");
    try {
        body();
        connection.execute("COMMIT");
    } catch (...) {
        try {
            connection.rollback();
        } catch (...) {
            // The merge's own error is the one reported.
        }
        throw;
    }
}

/// Deletes merged entries from the side file. The merge stands when that fails: the entries are
/// skipped from now on, and the mark in the store has them deleted at the next opening.
void forgetMerged(Connection &connection, std::int64_t seq)
{
    try {
        connection.stagedRowsFile().markMerged(seq);
    } catch (...) {
        connection.log().warning(
            QStringLiteral("Failed to delete merged training samples from their staging file"),
            runtime::describeError(std::current_exception()).message);
    }
}

void checkpoint(Connection &connection)
{
    try {
        connection.execute("CHECKPOINT");
    } catch (...) {
        // What came before is committed; DuckDB checkpoints later by itself.
    }
}

/// One turn of a merge: the staged sessions of `turn`, first in staging order. The stored rows
/// they replace go first, in a transaction of their own followed by a checkpoint, so that the
/// row groups they emptied are freed and the append that follows takes their space instead of
/// growing the file. Killed in between, the rows stay staged and are merged again.
void mergeTurn(Connection &connection, const std::vector<StagedRowsFile::Session> &turn)
{
    std::vector<std::int64_t> replaced;
    for (const StagedRowsFile::Session &session : turn) {
        if (session.replaces) {
            replaced.push_back(session.storeId);
        }
    }
    if (!replaced.empty()) {
        inTransaction(connection, [&connection, &replaced] { deleteRowsOf(connection, replaced); });
        runtime::crashPoint("merge.replaced-deleted");
        checkpoint(connection);
        runtime::crashPoint("merge.replaced-checkpointed");
    }
    MergeSources sources;
    sources.staged = connection.stagedRowsFile().entriesUpTo(turn.back().seq);
    sources.replacedDeleted = true;
    if (sources.staged.empty()) {
        return;
    }
    sources.lastSeq = sources.staged.back().seq;
    registerStagedRowsFunction(connection);
    inTransaction(connection, [&connection, &sources] { mergeIntoTables(connection, sources); });
    runtime::crashPoint("merge.committed");
    forgetMerged(connection, *sources.lastSeq);
    runtime::crashPoint("merge.forgotten");
}

} // namespace

void writeTrainingSessionRows(Connection &connection,
                              std::vector<SessionRowsToWrite> sessions,
                              bool mergeNow)
{
    StagedRowsFile &file = connection.stagedRowsFile();
    std::int64_t incoming = 0;
    for (const SessionRowsToWrite &session : sessions) {
        incoming += rowCountOf(session.rows);
    }
    const bool replacesAny = std::any_of(
        sessions.begin(), sessions.end(), [](const SessionRowsToWrite &s) { return s.replaces; });
    // Required rows go straight in together with every staged session, and so does a batch of
    // new sessions of a row group or more (an import), in one transaction.
    if (mergeNow || (incoming >= directMergeRows && !replacesAny)) {
        file.reserveStoreIds();
        MergeSources sources;
        for (StagedRowsFile::Entry &entry :
             file.entriesUpTo(std::numeric_limits<std::int64_t>::max())) {
            sources.lastSeq = entry.seq;
            const auto same = std::find_if(
                sessions.begin(), sessions.end(), [&entry](const SessionRowsToWrite &session) {
                    return session.storeId == entry.storeId;
                });
            if (same == sessions.end()) {
                sources.staged.push_back(std::move(entry));
                continue;
            }
            // Saved again: its staged rows give way, a mapping row still to be written stays.
            if (entry.newMappingId) {
                same->newMappingId = std::move(entry.newMappingId);
                same->replaces = entry.replaces;
            }
        }
        sources.sessions = &sessions;
        registerStagedRowsFunction(connection);
        inTransaction(connection,
                      [&connection, &sources] { mergeIntoTables(connection, sources); });
        runtime::crashPoint("merge.direct-committed");
        if (sources.lastSeq) {
            forgetMerged(connection, *sources.lastSeq);
        }
        if (replacesAny) {
            connection.requestCheckpoint();
        }
        return;
    }
    // Everything else is staged in the side file in one commit; a batch that replaces stored
    // rows is merged in turns from there, so that the file never holds its old and new rows at
    // once.
    std::vector<StagedRowsFile::Staging> staging;
    staging.reserve(sessions.size());
    for (const SessionRowsToWrite &session : sessions) {
        staging.push_back({session.storeId,
                           session.newMappingId,
                           session.replaces,
                           rowCountOf(session.rows),
                           &session.rows});
    }
    file.stage(staging);
    if (file.stagedRowCount() >= stagedRowsBeforeMerge) {
        connection.requestStagedMerge();
    }
}

void mergeStagedTrainingSamples(Connection &connection, bool wholeTurnsOnly)
{
    StagedRowsFile &file = connection.stagedRowsFile();
    for (;;) {
        const std::int64_t staged = file.stagedRowCount();
        if (staged == 0 || (wholeTurnsOnly && staged < stagedRowsBeforeMerge)) {
            return;
        }
        std::vector<StagedRowsFile::Session> turn;
        std::int64_t rows = 0;
        for (const StagedRowsFile::Session &session : file.sessions()) {
            if (rows >= stagedRowsBeforeMerge) {
                break;
            }
            turn.push_back(session);
            rows += session.rowCount;
        }
        if (turn.empty()) {
            return;
        }
        mergeTurn(connection, turn);
        runtime::crashPoint("merge.turn-done");
        // The threads of a merge each leave a partly filled block, and a block freed when they
        // are joined is reused only after a checkpoint: without one the free blocks of every
        // turn stay in the file.
        checkpoint(connection);
    }
}

void moveStagedRowsToSideFile(Connection &connection)
{
    if (connection.query("SELECT count(*) FROM training_samples_staged").firstInt64().value_or(0)
        == 0) {
        return;
    }
    QueryResult result = connection.query(
        "SELECT duckdb_session_id, replaces, row_count, rows FROM training_samples_staged "
        "ORDER BY rowid");
    std::vector<std::vector<std::byte>> rows;
    std::vector<StagedRowsFile::Staging> staging;
    for (DataChunk chunk = result.nextChunk(); chunk.isValid(); chunk = result.nextChunk()) {
        for (std::size_t row = 0; row < chunk.size(); ++row) {
            const std::string_view bytes = chunk.column(3).blobAt(row);
            const auto *data = reinterpret_cast<const std::byte *>(bytes.data());
            rows.emplace_back(data, data + bytes.size());
            staging.push_back({chunk.column(0).int64At(row),
                               std::nullopt,
                               chunk.column(1).int64At(row) != 0,
                               chunk.column(2).int64At(row),
                               nullptr});
        }
    }
    for (std::size_t i = 0; i < staging.size(); ++i) {
        staging[i].rows = &rows[i];
    }
    connection.stagedRowsFile().stageIfAbsent(staging);
    // Killed before this, the next opening moves them again and keeps what was moved.
    connection.execute("DELETE FROM training_samples_staged");
}

std::vector<EffortBucket> effortBuckets(std::span<const std::int64_t> timesUs,
                                        std::span<const double> scores)
{
    std::vector<EffortBucket> buckets;
    std::optional<double> previous;
    for (std::size_t i = 0; i < timesUs.size(); ++i) {
        const std::int64_t time = timesUs[i];
        // Floor division: instants before 1970 fall into the bucket below them.
        std::int64_t start = time - time % effortBucketMicros;
        if (time % effortBucketMicros < 0) {
            start -= effortBucketMicros;
        }
        if (buckets.empty() || buckets.back().bucketStartUs != start) {
            EffortBucket bucket;
            bucket.bucketStartUs = start;
            bucket.firstUs = time;
            bucket.hasPrevious = previous.has_value();
            bucket.previousScore = previous.value_or(0.0);
            buckets.push_back(bucket);
        }
        const double score = scores[i];
        const bool restarted = !previous || score < *previous;
        buckets.back().effort += restarted ? score : score - *previous;
        buckets.back().lastUs = time;
        previous = score;
    }
    return buckets;
}

} // namespace tavrolo::samplestore
