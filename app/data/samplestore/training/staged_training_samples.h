#pragma once

#include "data/samplestore/training/staged_rows_form.h"
#include "data/samplestore/training/training_samples.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tavrolo::samplestore {

class Connection;

/// A save's training rows wait in "training_samples_staged" (one row per session, its rows
/// encoded) until this many have gathered or another job needs the table; then all of them are
/// merged into "training_samples" in one append. DuckDB writes an append of whole row groups
/// (122,880 rows) compressed into the file, while a smaller one goes row by row through its log
/// and into the table's open row group: several times the cost of the same rows in bulk.
inline constexpr std::int64_t stagedRowsBeforeMerge = 16 * 122'880;

/// A batch of this many rows or more is written straight into the table: alone it already fills
/// a row group, which DuckDB writes compressed.
inline constexpr std::int64_t directMergeRows = 122'880;

/// Width of the 15-minute "training_effort_buckets" (µs). Every zone offset and change in use is
/// a whole multiple of it, so a bucket lies within one local day.
inline constexpr std::int64_t effortBucketMicros = 15 * 60 * 1'000'000LL;

/// One session to write: its store id, its text id when its mapping row is still to be written,
/// whether rows of it may be stored already, and its rows in the staged form.
struct SessionRowsToWrite
{
    std::int64_t storeId = 0;
    std::optional<QString> newMappingId;
    bool replaces = false;
    std::vector<std::byte> rows;
};

/// Writes the sessions' rows and their mapping rows, outside any transaction of the caller: with
/// `mergeNow`, or when they are new sessions of directMergeRows rows or more, merged into the
/// tables together with every staged session in one DuckDB transaction; else staged in the side
/// file (StagedRowsFile) in one commit of its own, asking the connection for a merge
/// (mergeStagedTrainingSamples once the job is done) when the staged rows reach
/// stagedRowsBeforeMerge. A session listed here replaces its staged rows.
void writeTrainingSessionRows(Connection &connection,
                              std::vector<SessionRowsToWrite> sessions,
                              bool mergeNow = false);

/// Merges the staged sessions into "training_samples", "training_effort_buckets" and
/// "session_mapping" in turns of about stagedRowsBeforeMerge rows in staging order, each in
/// transactions of its own that also record the last staging order merged: all of them, or only
/// whole turns. A turn's rows stay staged when it fails (rethrown).
void mergeStagedTrainingSamples(Connection &connection, bool wholeTurnsOnly = false);

/// Moves rows staged inside the store file by an older version into the side file.
void moveStagedRowsToSideFile(Connection &connection);

/// One bucket of a session's effort: the effort made in it (each score's rise over the session's
/// previous score, a whole score after a drop), its first and last scored instants and the score
/// before it.
struct EffortBucket
{
    std::int64_t bucketStartUs = 0;
    std::int64_t firstUs = 0;
    std::int64_t lastUs = 0;
    bool hasPrevious = false;
    double previousScore = 0;
    double effort = 0;
};

/// The effort buckets of scores in ascending time (as stored: REAL values read as DOUBLE).
[[nodiscard]] std::vector<EffortBucket> effortBuckets(std::span<const std::int64_t> timesUs,
                                                      std::span<const double> scores);

} // namespace tavrolo::samplestore
