#include "data/duckdb/training/background_merge.h"

#include "common/sample_channels.h"
#include "data/duckdb/sample_store_error.h"
#include "data/duckdb/training/staged_training_samples.h"
#include "data/duckdb/training/training_samples_writer.h"
#include "sample_store_fixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace tavrolo::samplestore {
namespace {

using common::DateTime;
using common::SampleChannel;
using logging::LogLevel;
using tavrolo::testing::awaitTask;
using ::testing::Contains;
using ::testing::Not;
using Scope = AbstractDuckDbService::JobScope;

constexpr const char *allStoredRows = "SELECT count(*) FROM training_samples";
constexpr const char *allStagedEntries = "SELECT count(*) FROM staged_training_rows";
constexpr const char *failedMerge = "Failed to merge saved training samples into their table";

// Sessions one row short of a row group are staged; the one that brings the staged rows to a
// merge's worth starts the merge beside the store's thread, and the saves after it go on while
// it writes (a merge of that many rows takes far longer than staging a short session).
constexpr int rowsPerSession = static_cast<int>(directMergeRows) - 1;
constexpr int sessionsToAMerge = static_cast<int>(stagedRowsBeforeMerge / rowsPerSession) + 1;

DateTime startOf(int session)
{
    return DateTime::utc(2025, 3, 1 + 2 * session, 6);
}

/// A 1 Hz lap from `start`: heart rate and a cumulative effort score.
LapSamples scoredRide(const DateTime &start, int seconds)
{
    LapSamples lap;
    for (int second = 0; second < seconds; ++second) {
        const DateTime at = start.add(std::chrono::seconds(second));
        lap.add(SampleChannel::Hr, at, 120 + second % 40);
        lap.add(SampleChannel::EffortScore, at, 0.01 * (second + 1));
    }
    return lap;
}

class BackgroundMergeTest : public testing::SampleStoreTest
{
protected:
    void save(const QString &id, int session, int seconds)
    {
        awaitTask(saveTrainingSessionSamplesToDuckDB(
            store(), {id, {scoredRide(startOf(session), seconds)}}));
    }

    /// Saves sessions "s0", "s1", ... until the last of them starts a merge.
    void saveUntilAMergeStarts(const std::function<void()> &beforeTheLast = {})
    {
        ASSERT_LT(std::int64_t{sessionsToAMerge - 1} * rowsPerSession, stagedRowsBeforeMerge);
        for (int i = 0; i < sessionsToAMerge; ++i) {
            if (i + 1 == sessionsToAMerge && beforeTheLast) {
                beforeTheLast();
            }
            save(QStringLiteral("s%1").arg(i), i, rowsPerSession);
        }
    }

    /// A job that leaves staged rows where they are.
    std::optional<std::int64_t> queryApart(const std::string &sql)
    {
        return awaitTask(store()->executeWithConnection(
            [sql](Connection &connection) { return connection.query(sql.c_str()).firstInt64(); },
            Scope::OtherThanTrainingSamples));
    }

    void executeApart(const char *sql)
    {
        awaitTask(store()->executeWithConnection(
            [sql](Connection &connection) { connection.execute(sql); },
            Scope::OtherThanTrainingSamples));
    }

    /// The stored rows of a session, by its text id.
    std::optional<std::int64_t> storedRowsOf(const char *id)
    {
        return queryApart("SELECT count(*) FROM training_samples JOIN session_mapping USING "
                          "(duckdb_session_id) WHERE sqlite_session_id = '"
                          + std::string(id) + "'");
    }
};

TEST_F(BackgroundMergeTest, SavesGoOnBesideAMergeAndAJobOnTheSamplesSeesEveryOneOfThem)
{
    saveUntilAMergeStarts();

    // Beside the merge: a new session, a re-save of one the merge writes and one of a session it
    // left staged.
    save(QStringLiteral("late"), sessionsToAMerge, 50);
    save(QStringLiteral("s0"), 0, rowsPerSession - 1);
    save(QStringLiteral("s%1").arg(sessionsToAMerge - 1), sessionsToAMerge - 1, rowsPerSession - 2);

    EXPECT_EQ(queryInt(allStoredRows),
              std::int64_t{sessionsToAMerge - 2} * rowsPerSession + (rowsPerSession - 1)
                  + (rowsPerSession - 2) + 50);
    EXPECT_EQ(stagedQueryInt(allStagedEntries), 0);
    EXPECT_EQ(queryApart("SELECT count(*) FROM session_mapping"), sessionsToAMerge + 1);
    EXPECT_EQ(storedRowsOf("s0"), rowsPerSession - 1);
    EXPECT_EQ(storedRowsOf("late"), 50);
    // The effort buckets follow the rows that replaced the merged ones.
    const std::string lastBucketOfS0 =
        "SELECT max(last_at) = make_timestamp("
        + std::to_string(startOf(0).microsecondsSinceEpoch()
                         + std::int64_t{rowsPerSession - 2} * 1'000'000)
        + ") FROM training_effort_buckets JOIN session_mapping USING (duckdb_session_id) "
          "WHERE sqlite_session_id = 's0'";
    EXPECT_EQ(queryApart(lastBucketOfS0), 1);
}

TEST_F(BackgroundMergeTest, AStoreEndedDuringAMergeKeepsEveryRowOnce)
{
    struct Ending
    {
        const char *name;
        std::function<void(std::shared_ptr<DuckDBService> &)> end;
    };

    const Ending endings[] = {
        {"closed", [](std::shared_ptr<DuckDBService> &service) { awaitTask(service->close()); }},
        // As a process that ends without closing: the mark in the store tells the next
        // opening whether the merge's rows are stored.
        {"dropped unclosed", [](std::shared_ptr<DuckDBService> &service) { service.reset(); }},
    };
    for (const Ending &ending : endings) {
        SCOPED_TRACE(ending.name);
        tavrolo::testing::TempAppFolder folder;
        m_service.reset();
        saveUntilAMergeStarts();

        clearLog();

        ending.end(m_service);
        // Closing waits for the merge instead of merging its rows a second time beside it.
        EXPECT_THAT(messages(LogLevel::Error), Not(Contains(QString::fromUtf8(failedMerge))));
        m_service = std::make_shared<DuckDBService>();
        awaitTask(m_service->initialize());

        EXPECT_EQ(queryInt(allStoredRows), std::int64_t{sessionsToAMerge} * rowsPerSession);
        EXPECT_EQ(queryInt("SELECT count(*) FROM session_mapping"), sessionsToAMerge);
        EXPECT_EQ(stagedQueryInt(allStagedEntries), 0);
        awaitTask(m_service->close());
        m_service.reset();
    }
}

TEST_F(BackgroundMergeTest, AFailedMergeFailsTheJobThatNeedsItAndKeepsTheRowsStaged)
{
    // The merge cannot write its rows into the renamed column.
    saveUntilAMergeStarts(
        [this] { executeApart("ALTER TABLE training_samples RENAME COLUMN hr TO renamed"); });
    // The save beside the failing merge stands.
    save(QStringLiteral("late"), sessionsToAMerge, 50);
    clearLog();

    EXPECT_THROW(queryInt(allStoredRows), SampleStoreError);
    EXPECT_THAT(messages(LogLevel::Error), Contains(QString::fromUtf8(failedMerge)));
    EXPECT_EQ(stagedQueryInt(allStagedEntries), sessionsToAMerge + 1);
    EXPECT_EQ(queryApart(allStoredRows), 0);

    executeApart("ALTER TABLE training_samples RENAME COLUMN renamed TO hr");
    EXPECT_EQ(queryInt(allStoredRows), std::int64_t{sessionsToAMerge} * rowsPerSession + 50);
    EXPECT_EQ(stagedQueryInt(allStagedEntries), 0);
}

} // namespace
} // namespace tavrolo::samplestore
