/*
 * Exercises the side file that holds staged sessions until a merge has stored them. Each test
 * opens a file in its own temporary folder and stages sessions with a declared row count and a
 * dummy block of bytes, so large sessions cost nothing. One test lets nextMergeTurn pick sessions
 * from the file; the others mark entries merged up to a sequence number and check what stays in
 * the table and what still counts as staged.
 */
#include "data/duckdb/training/staged_rows_file.h"

#include "data/duckdb/training/staged_training_samples.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace tavrolo::samplestore {
namespace {

// Turn sizes in the cases are multiples of this: 2 * 122'880 = 245'760 rows.
constexpr std::int64_t rowGroup = 122'880;

struct TurnCase
{
    const char *name;
    std::vector<std::int64_t> sessionRows;
    std::int64_t turnRows;
    // When true, staged rows short of turnRows give no turn; when false, they give a turn of
    // whatever there is.
    bool wholeTurnsOnly;
    /// The sessions of the turn, first in staging order; none when no turn is due.
    std::optional<std::size_t> expectedSessions;
};

TEST(MergeTurnTest, ATurnTakesTheFirstStagedSessionsUpToATurnsWorthOfRows)
{
    // Sessions are taken whole until the turn holds 245'760 rows. 100'000 + 100'000 + 45'760
    // reaches that exactly, so the session of 10 rows stays out; with 60'000 as the third, the
    // turn holds 260'000. One session of 368'640 rows fills a turn alone.
    const TurnCase cases[] = {
        {"nothing staged", {}, 2 * rowGroup, false, std::nullopt},
        {"fewer rows than a turn, whole turns only",
         {50'000, 60'000},
         2 * rowGroup,
         true,
         std::nullopt},
        {"fewer rows than a turn, all asked for", {50'000, 60'000}, 2 * rowGroup, false, 2},
        {"up to the session that reaches the turn",
         {100'000, 100'000, 45'760, 10},
         2 * rowGroup,
         true,
         3},
        {"up to the session that passes the turn",
         {100'000, 100'000, 60'000, 10},
         2 * rowGroup,
         false,
         3},
        {"one session larger than a turn", {3 * rowGroup, 10}, 2 * rowGroup, true, 1},
    };
    for (const TurnCase &test : cases) {
        SCOPED_TRACE(test.name);
        QTemporaryDir folder;
        StagedRowsFile file(folder.filePath(QStringLiteral("staged.sqlite")));
        // Staging takes a pointer to these bytes, so they must outlive the stage() call. They do
        // not match the declared counts, and the expected turns follow from the counts alone.
        const std::vector<std::byte> rows(8, std::byte{1});
        std::vector<StagedRowsFile::Staging> staging;
        for (std::size_t i = 0; i < test.sessionRows.size(); ++i) {
            // Every second session replaces stored rows.
            staging.push_back({static_cast<std::int64_t>(i + 1),
                               std::nullopt,
                               i % 2 == 1,
                               test.sessionRows[i],
                               &rows});
        }
        file.stage(staging);

        const std::optional<StagedMergeTurn> turn =
            nextMergeTurn(file, test.turnRows, test.wholeTurnsOnly);

        // Stops the test on a mismatch, so the turn and the expected count can both be
        // dereferenced further down.
        ASSERT_EQ(turn.has_value(), test.expectedSessions.has_value());
        if (!turn) {
            continue;
        }
        ASSERT_EQ(turn->staged.size(), *test.expectedSessions);
        std::vector<std::int64_t> replaced;
        for (std::size_t i = 0; i < turn->staged.size(); ++i) {
            EXPECT_EQ(turn->staged[i].storeId, static_cast<std::int64_t>(i + 1));
            if (i % 2 == 1) {
                replaced.push_back(turn->staged[i].storeId);
            }
        }
        EXPECT_EQ(turn->replaced, replaced);
        // The last sequence number has to belong to the last session taken, not the last one
        // staged, since markMerged covers everything up to the number it gets.
        EXPECT_EQ(turn->lastSeq(), turn->staged.back().seq);
    }
}

/// The rows of a session in a test of the side file; their form is not read there.
const std::vector<std::byte> &someRows()
{
    // Static, because stagings hold a pointer to it after this function has returned.
    static const std::vector<std::byte> rows(8, std::byte{1});
    return rows;
}

struct CleanUpCase
{
    const char *name;
    /// Rows of the sessions merged, then of those staged after them.
    std::vector<std::int64_t> merged;
    std::vector<std::int64_t> stagedAfter;
    bool deleted;
};

TEST(StagedRowsFileTest, MergedRowsAreDeletedOnceFewRowsAreStagedAfterThemOrTooManyAreKept)
{
    // Both limits come from the class, so the cases stay on its edges: few - 1 rows staged
    // afterwards let the merged entries go, few rows keep them.
    constexpr std::int64_t few = StagedRowsFile::rowsLeftForCleanUp;
    constexpr std::int64_t bound = StagedRowsFile::mergedRowsKeptAtMost;
    const CleanUpCase cases[] = {
        {"nothing staged after them", {1'000, 2'000}, {}, true},
        {"fewer than a row group after them", {1'000}, {few - 1}, true},
        {"a row group after them", {1'000}, {few}, false},
        {"as many as the bound kept", {bound / 2, bound / 2}, {few}, true},
    };
    for (const CleanUpCase &test : cases) {
        SCOPED_TRACE(test.name);
        QTemporaryDir folder;
        StagedRowsFile file(folder.filePath(QStringLiteral("staged.sqlite")));
        std::vector<StagedRowsFile::Staging> staging;
        std::int64_t storeId = 0;
        for (const std::int64_t rows : test.merged) {
            staging.push_back({++storeId, std::nullopt, false, rows, &someRows()});
        }
        for (const std::int64_t rows : test.stagedAfter) {
            staging.push_back({++storeId, std::nullopt, false, rows, &someRows()});
        }
        file.stage(staging);
        // Read before markMerged, because sessions() no longer lists the merged sessions
        // afterwards.
        const std::int64_t lastMerged = file.sessions().at(test.merged.size() - 1).seq;

        file.markMerged(lastMerged);

        const auto left = static_cast<std::int64_t>(test.stagedAfter.size());
        // Counts entries, one for each session, not sample rows. Merged entries that are kept
        // still show up here, while sessions() and stagedRowCount() leave them out in every case.
        EXPECT_EQ(file.queryInt("SELECT count(*) FROM staged_training_rows"),
                  test.deleted ? left : left + static_cast<std::int64_t>(test.merged.size()));
        EXPECT_EQ(file.sessions().size(), test.stagedAfter.size());
        std::int64_t stagedRows = 0;
        for (const std::int64_t rows : test.stagedAfter) {
            stagedRows += rows;
        }
        EXPECT_EQ(file.stagedRowCount(), stagedRows);
    }
}

TEST(StagedRowsFileTest, ASessionStagedAgainAfterItsMergeReplacesItsStoredRows)
{
    QTemporaryDir folder;
    StagedRowsFile file(folder.filePath(QStringLiteral("staged.sqlite")));
    // A new session merged and kept in the file, as rows staged after it wait.
    file.stage({{1, QStringLiteral("ride"), false, 10, &someRows()},
                {2, std::nullopt, true, StagedRowsFile::rowsLeftForCleanUp, &someRows()}});
    file.markMerged(file.sessions().front().seq);
    // The merged entry must still be in the table, or staging the same store id again would not
    // meet it.
    ASSERT_EQ(file.queryInt("SELECT count(*) FROM staged_training_rows"), 2);

    // Its mapping row is stored now: saved again, it replaces the stored rows.
    file.stage({{1, std::nullopt, true, 5, &someRows()}});

    const std::vector<StagedRowsFile::Entry> entries =
        file.entriesUpTo(std::numeric_limits<std::int64_t>::max());
    // Three stagings leave two entries to merge: store id 2 and the later one of store id 1, which
    // comes last.
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries.back().storeId, 1);
    EXPECT_EQ(entries.back().newMappingId, std::nullopt);
    EXPECT_TRUE(entries.back().replaces);
    EXPECT_TRUE(file.pendingMappings().empty());
    // The 10 rows already merged no longer count; the 5 saved again do.
    EXPECT_EQ(file.stagedRowCount(), StagedRowsFile::rowsLeftForCleanUp + 5);
}

} // namespace
} // namespace tavrolo::samplestore
