#include "data/samplestore/training/staged_training_samples.h"

#include "common/sample_channels.h"
#include "config/app_directory.h"
#include "data/samplestore/migrations.h"
#include "data/samplestore/sample_store_error.h"
#include "data/samplestore/training/training_samples_writer.h"
#include "sample_store_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace tavrolo::samplestore {
namespace {

using common::DateTime;
using common::SampleChannel;
using logging::LogLevel;
using tavrolo::testing::awaitTask;
using ::testing::Contains;
using Scope = AbstractDuckDbService::JobScope;

constexpr const char *countStored = "SELECT count(*) FROM training_samples";
constexpr const char *countStaged = "SELECT count(*) FROM staged_training_rows";

/// A 1 Hz lap from `start`: heart rate and a cumulative effort score.
LapSamples ride(const DateTime &start, int seconds, double effortPerSecond = 0.01)
{
    LapSamples lap;
    for (int second = 0; second < seconds; ++second) {
        const DateTime at = start.add(std::chrono::seconds(second));
        lap.add(SampleChannel::Hr, at, 120 + second % 40);
        lap.add(SampleChannel::EffortScore, at, effortPerSecond * (second + 1));
    }
    return lap;
}

class StagedTrainingSamplesTest : public testing::SampleStoreTest
{
protected:
    /// Makes the side file refuse to delete rows while "refuse_deletes" holds a row.
    void refuseStagedDeletes()
    {
        stagedExecute(
            "CREATE TABLE refuse_deletes (x INTEGER); INSERT INTO refuse_deletes VALUES (1);"
            "CREATE TRIGGER keep_staged BEFORE DELETE ON staged_training_rows "
            "WHEN EXISTS (SELECT 1 FROM refuse_deletes) BEGIN SELECT RAISE(ABORT, 'kept'); END;");
    }

    void save(const QString &id, std::vector<LapSamples> laps)
    {
        awaitTask(saveTrainingSessionSamplesToDuckDB(store(), {id, std::move(laps)}));
    }

    /// A job that leaves staged rows where they are.
    std::optional<std::int64_t> queryApart(const char *sql)
    {
        return awaitTask(store()->executeWithConnection(
            [sql](Connection &connection) { return connection.query(sql).firstInt64(); },
            Scope::OtherThanTrainingSamples));
    }

    void executeApart(const char *sql)
    {
        awaitTask(store()->executeWithConnection(
            [sql](Connection &connection) { connection.execute(sql); },
            Scope::OtherThanTrainingSamples));
    }
};

TEST_F(StagedTrainingSamplesTest, ASavedSessionIsStagedUntilAJobOnTheSamplesNeedsIt)
{
    save(QStringLiteral("s1"), {ride(DateTime::utc(2025, 3, 1, 10), 100)});

    EXPECT_EQ(queryApart(countStored), 0);
    EXPECT_EQ(stagedQueryInt(countStaged), 1);
    EXPECT_EQ(queryInt(countStored), 100);
    EXPECT_EQ(stagedQueryInt(countStaged), 0);
}

TEST_F(StagedTrainingSamplesTest, StagedRowsReachingABulkMergeAreMergedByTheSave)
{
    // Each session less than a row group (so staged), the last of them reaching a bulk merge.
    const int perSession = static_cast<int>(directMergeRows) - 1;
    const int sessions = static_cast<int>(stagedRowsBeforeMerge / perSession) + 1;
    ASSERT_LT(std::int64_t{sessions - 1} * perSession, stagedRowsBeforeMerge);
    const auto start = [](int session) { return DateTime::utc(2025, 3, 1 + 2 * session, 6); };
    for (int i = 0; i + 1 < sessions; ++i) {
        save(QStringLiteral("s%1").arg(i), {ride(start(i), perSession)});
    }
    EXPECT_EQ(stagedQueryInt(countStaged), sessions - 1);
    // A re-save replaces the staged rows of its session instead of adding to them.
    save(QStringLiteral("s0"), {ride(start(0), perSession)});
    EXPECT_EQ(stagedQueryInt(countStaged), sessions - 1);

    save(QStringLiteral("s%1").arg(sessions - 1), {ride(start(sessions - 1), perSession)});

    EXPECT_EQ(stagedQueryInt(countStaged), 0);
    EXPECT_EQ(queryApart(countStored), std::int64_t{sessions} * perSession);
    EXPECT_EQ(queryApart("SELECT count(DISTINCT duckdb_session_id) FROM training_samples"),
              sessions);

    // Re-saved, shorter: the merge removes the stored rows before it appends the new ones.
    for (int i = 0; i < sessions; ++i) {
        save(QStringLiteral("s%1").arg(i), {ride(start(i), perSession - 1)});
    }
    EXPECT_EQ(stagedQueryInt(countStaged), 0);
    EXPECT_EQ(queryApart(countStored), std::int64_t{sessions} * (perSession - 1));
    const std::string lastBucket = "SELECT max(last_at) = make_timestamp("
                                   + std::to_string(start(sessions - 1).microsecondsSinceEpoch()
                                                    + std::int64_t{perSession - 2} * 1'000'000)
                                   + ") FROM training_effort_buckets";
    EXPECT_EQ(queryApart(lastBucket.c_str()), 1);
}

TEST_F(StagedTrainingSamplesTest, ASaveThatRequiresItsSamplesMergesThemOrFails)
{
    save(QStringLiteral("staged"), {ride(DateTime::utc(2025, 3, 1, 8), 20)});

    awaitTask(saveTrainingSessionSamplesToDuckDB(
        store(),
        {QStringLiteral("merged"), {ride(DateTime::utc(2025, 3, 1, 10), 40)}},
        TrainingSampleWrite::Merged));

    EXPECT_EQ(stagedQueryInt(countStaged), 0);
    EXPECT_EQ(queryApart(countStored), 60);

    save(QStringLiteral("staged again"), {ride(DateTime::utc(2025, 3, 2, 8), 20)});
    executeApart("ALTER TABLE training_samples RENAME COLUMN hr TO renamed");
    EXPECT_THROW(awaitTask(saveTrainingSessionSamplesToDuckDB(
                     store(),
                     {QStringLiteral("merged"), {ride(DateTime::utc(2025, 3, 1, 10), 10)}},
                     TrainingSampleWrite::Merged)),
                 SampleStoreError);
    EXPECT_EQ(stagedQueryInt(countStaged), 1);
    EXPECT_EQ(queryApart(countStored), 60);
}

TEST_F(StagedTrainingSamplesTest, AMergeThatFailsWhileItWritesLeavesTheStoreSettingsAsTheyWere)
{
    // Power 300 no longer fits the column: the insert fails after it has started writing, which
    // leaves its transaction refusing every statement until the rollback.
    executeApart("ALTER TABLE training_samples ALTER COLUMN power TYPE UTINYINT");
    LapSamples lap = ride(DateTime::utc(2025, 3, 1, 8), 10);
    lap.add(SampleChannel::Power, DateTime::utc(2025, 3, 1, 8), 300);

    EXPECT_THROW(awaitTask(saveTrainingSessionSamplesToDuckDB(
                     store(), {QStringLiteral("too strong"), {lap}}, TrainingSampleWrite::Merged)),
                 SampleStoreError);

    EXPECT_EQ(queryApart("SELECT current_setting('preserve_insertion_order')::INTEGER"), 1);
    EXPECT_EQ(queryApart(countStored), 0);
}

TEST_F(StagedTrainingSamplesTest, AFailedMergeFailsTheJobKeepsTheRowsAndARestartMergesThem)
{
    save(QStringLiteral("s1"), {ride(DateTime::utc(2025, 3, 1, 10), 50)});
    executeApart("ALTER TABLE training_samples RENAME COLUMN hr TO renamed");
    clearLog();

    EXPECT_THROW(queryInt(countStored), SampleStoreError);
    EXPECT_THAT(
        messages(LogLevel::Error),
        Contains(QStringLiteral("Failed to merge saved training samples into their table")));
    EXPECT_EQ(stagedQueryInt(countStaged), 1);

    // Closing cannot merge either; the rows stay staged in the file.
    awaitTask(store()->close());
    {
        const Database database(config::sampleStoreFilePath());
        Connection connection(database);
        connection.execute("ALTER TABLE training_samples RENAME COLUMN renamed TO hr");
    }
    awaitTask(store()->initialize());

    EXPECT_EQ(queryInt(countStored), 50);
    EXPECT_EQ(queryInt("SELECT sum(hr) FROM training_samples"), [] {
        std::int64_t sum = 0;
        for (int second = 0; second < 50; ++second) {
            sum += 120 + second % 40;
        }
        return sum;
    }());
}

TEST_F(StagedTrainingSamplesTest, AMergeThatFailedMergesOnTheOpenStoreOnceItsCauseIsGone)
{
    save(QStringLiteral("s1"), {ride(DateTime::utc(2025, 3, 1, 10), 50)});
    executeApart("ALTER TABLE training_samples RENAME COLUMN hr TO renamed");
    EXPECT_THROW(queryInt(countStored), SampleStoreError);

    executeApart("ALTER TABLE training_samples RENAME COLUMN renamed TO hr");

    EXPECT_EQ(queryInt(countStored), 50);
    EXPECT_EQ(stagedQueryInt(countStaged), 0);
}

TEST_F(StagedTrainingSamplesTest, ASessionSavedAgainAfterAMergeWhoseDeleteFailedReplacesItsRows)
{
    refuseStagedDeletes();
    save(QStringLiteral("s1"), {ride(DateTime::utc(2025, 3, 1, 10), 50)});
    ASSERT_EQ(queryInt(countStored), 50);
    ASSERT_EQ(stagedQueryInt(countStaged), 1);
    stagedExecute("DELETE FROM refuse_deletes");

    // Its mapping row and rows are stored: the rows saved again replace them there.
    save(QStringLiteral("s1"), {ride(DateTime::utc(2025, 3, 1, 10), 30)});

    EXPECT_EQ(queryInt(countStored), 30);
    EXPECT_EQ(queryInt("SELECT count(*) FROM session_mapping"), 1);
    EXPECT_EQ(stagedQueryInt(countStaged), 0);
}

TEST_F(StagedTrainingSamplesTest, ClosingMergesTheStagedRows)
{
    save(QStringLiteral("s1"), {ride(DateTime::utc(2025, 3, 1, 10), 30)});

    awaitTask(store()->close());
    awaitTask(store()->initialize());

    EXPECT_EQ(stagedQueryInt(countStaged), 0);
    EXPECT_EQ(queryApart(countStored), 30);
}

// The closing merge reports a failed delete of the merged rows through the close job's log, and
// the merge stands.
TEST_F(StagedTrainingSamplesTest, ClosingWhenTheMergedRowsCannotBeDeletedKeepsTheMerge)
{
    refuseStagedDeletes();
    save(QStringLiteral("s1"), {ride(DateTime::utc(2025, 3, 1, 10), 30)});

    awaitTask(store()->close());
    EXPECT_THAT(messages(logging::LogLevel::Warning),
                ::testing::Contains(QStringLiteral(
                    "Failed to delete merged training samples from their staging file")));
    StagedRowsFile(StagedRowsFile::pathBeside(config::sampleStoreFilePath()))
        .execute("DELETE FROM refuse_deletes");
    awaitTask(store()->initialize());

    EXPECT_EQ(queryApart(countStored), 30);
    EXPECT_EQ(stagedQueryInt(countStaged), 0);
}

TEST_F(StagedTrainingSamplesTest, AJobApartFromTheSamplesLeavesThemStaged)
{
    save(QStringLiteral("s1"), {ride(DateTime::utc(2025, 3, 1, 10), 30)});

    EXPECT_EQ(queryApart("SELECT count(*) FROM route_points"), 0);

    EXPECT_EQ(stagedQueryInt(countStaged), 1);
}

// The buckets a save keeps must be those the upgrade of an older store computes from its samples:
// sessions across bucket and day boundaries, laps whose scores restart, gaps without a score.
/// Rows of one session in a merge of several row groups: every second from `start` (a quarter
/// second later on odd seconds when `uneven`), heart rate and speed in each row, power on every
/// third, cadence only when asked for.
LapSamples mergedRide(const DateTime &start, int seconds, bool uneven, bool withCadence)
{
    LapSamples lap;
    for (int second = 0; second < seconds; ++second) {
        const DateTime at = start.add(std::chrono::milliseconds(
            std::int64_t{second} * 1000 + (uneven && second % 2 == 1 ? 250 : 0)));
        lap.add(SampleChannel::Hr, at, 100 + second % 50);
        lap.add(SampleChannel::Speed, at, (second % 100) * 0.25);
        if (second % 3 == 0) {
            lap.add(SampleChannel::Power, at, second % 1000);
        }
        if (withCadence) {
            lap.add(SampleChannel::Cadence, at, second % 120);
        }
    }
    return lap;
}

TEST_F(StagedTrainingSamplesTest, AMergeOfSeveralRowGroupsKeepsEveryValueInItsRow)
{
    // Sessions that start and end inside row groups and inside chunks, so that the rows of one
    // written piece come from two sessions, with columns that are sparse or absent in some.
    const int seconds = static_cast<int>(directMergeRows * 4 / 5) + 7;

    struct Ride
    {
        const char *id;
        DateTime start;
        bool uneven;
        bool withCadence;
    };

    const Ride rides[] = {{"even", DateTime::utc(2025, 3, 1, 6), false, false},
                          {"with cadence", DateTime::utc(2025, 3, 5, 6), false, true},
                          {"uneven", DateTime::utc(2025, 3, 9, 6), true, false}};
    std::vector<TrainingSessionSamples> batch;
    for (const Ride &ride : rides) {
        batch.push_back({QString::fromUtf8(ride.id),
                         {mergedRide(ride.start, seconds, ride.uneven, ride.withCadence)}});
    }
    awaitTask(saveTrainingSessionsSamplesToDuckDB(store(), std::move(batch)));
    ASSERT_EQ(stagedQueryInt(countStaged), 0);

    for (const Ride &ride : rides) {
        SCOPED_TRACE(ride.id);
        const std::string rows = "(SELECT ts.*, (epoch_us(timestamp) - "
                                 + std::to_string(ride.start.microsecondsSinceEpoch())
                                 + ") AS us, us // 1000000 AS second FROM training_samples ts "
                                   "JOIN session_mapping USING (duckdb_session_id) "
                                   "WHERE sqlite_session_id = '"
                                 + ride.id + "')";
        const std::string cadence = ride.withCadence ? "second % 120" : "NULL";
        const std::string quarter = ride.uneven ? "(second % 2) * 250000" : "0";
        const std::string wrong = "SELECT count(*) FILTER (WHERE hr IS DISTINCT FROM 100 + second "
                                  "% 50 OR speed IS DISTINCT FROM (second % 100) * 0.25 "
                                  "OR power IS DISTINCT FROM CASE WHEN second % 3 = 0 THEN "
                                  "second % 1000 END OR cadence IS DISTINCT FROM "
                                  + cadence + " OR us % 1000000 <> " + quarter + ") FROM " + rows;
        const std::string distinct = "SELECT count(DISTINCT second) FROM " + rows;
        EXPECT_EQ(queryApart(distinct.c_str()), seconds);
        EXPECT_EQ(queryApart(("SELECT count(*) FROM " + rows).c_str()), seconds);
        EXPECT_EQ(queryApart(wrong.c_str()), 0);
    }
}

TEST_F(StagedTrainingSamplesTest, TheSavedEffortBucketsAreThoseTheUpgradeComputes)
{
    const DateTime start = DateTime::utc(2025, 3, 1, 23, 40);
    LapSamples withGap = ride(start.add(std::chrono::minutes(50)), 600, 0.05);
    withGap.add(SampleChannel::Hr, start.add(std::chrono::minutes(49)), 130);
    save(QStringLiteral("night"),
         {ride(start, 1800), ride(start.add(std::chrono::minutes(30)), 900, 0.02), withGap});
    save(QStringLiteral("before 1970"), {ride(DateTime::utc(1969, 12, 31, 23, 50), 1200)});
    LapSamples oddValues;
    oddValues.add(SampleChannel::EffortScore, DateTime::utc(2025, 4, 1, 8), 3.0);
    oddValues.add(SampleChannel::EffortScore,
                  DateTime::utc(2025, 4, 1, 8, 0, 1),
                  std::numeric_limits<double>::quiet_NaN());
    oddValues.add(SampleChannel::EffortScore, DateTime::utc(2025, 4, 1, 8, 0, 2), 1.0);
    save(QStringLiteral("odd"), {oddValues});
    ASSERT_EQ(queryInt("SELECT count(*) FROM training_effort_buckets"), 8);

    execute("CREATE TABLE saved_buckets AS SELECT * FROM training_effort_buckets;"
            "DELETE FROM training_effort_buckets;");
    execute(fillEffortBucketsSql);

    EXPECT_EQ(queryInt("SELECT count(*) FROM training_effort_buckets"),
              queryInt("SELECT count(*) FROM saved_buckets"));
    EXPECT_EQ(queryInt("SELECT count(*) FROM saved_buckets s JOIN training_effort_buckets u "
                       "USING (duckdb_session_id, bucket_start, first_at, last_at) "
                       "WHERE s.previous_score IS NOT DISTINCT FROM u.previous_score "
                       "AND abs(s.effort - u.effort) < 1e-9"),
              queryInt("SELECT count(*) FROM saved_buckets"));
}

TEST_F(StagedTrainingSamplesTest, RowsMergedBeforeAKillLeftThemStagedAreNeitherLostNorRepeated)
{
    save(QStringLiteral("s1"), {ride(DateTime::utc(2025, 3, 1, 10), 40)});
    stagedExecute("CREATE TABLE kept AS SELECT * FROM staged_training_rows");
    ASSERT_EQ(queryInt(countStored), 40);
    // The side file as a process killed between the merge's commit and the delete leaves it.
    stagedExecute("INSERT INTO staged_training_rows SELECT * FROM kept; DROP TABLE kept");
    ASSERT_EQ(stagedQueryInt(countStaged), 1);

    EXPECT_EQ(queryInt(countStored), 40);
    awaitTask(store()->close());
    awaitTask(store()->initialize());

    EXPECT_EQ(stagedQueryInt(countStaged), 0);
    EXPECT_EQ(queryInt(countStored), 40);
    EXPECT_EQ(queryInt("SELECT count(*) FROM session_mapping"), 1);

    // A side file made anew numbers its rows after the last one merged, so that none of them is
    // taken for merged at the next opening.
    awaitTask(store()->close());
    const QString side = StagedRowsFile::pathBeside(config::sampleStoreFilePath());
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile::remove(side + suffix);
    }
    awaitTask(store()->initialize());
    save(QStringLiteral("s2"), {ride(DateTime::utc(2025, 3, 2, 10), 20)});
    EXPECT_GT(stagedQueryInt("SELECT min(seq) FROM staged_training_rows"),
              queryApart("SELECT merged_up_to FROM training_staging_mark"));
    EXPECT_EQ(queryInt("SELECT count(DISTINCT duckdb_session_id) FROM session_mapping"), 2);
    EXPECT_EQ(queryInt(countStored), 60);
}

TEST_F(StagedTrainingSamplesTest, RowsMergedAgainAfterAKillAddNone)
{
    // Merged, then the side file and the mark as a kill before either recorded the merge
    // would leave them: the rows are staged still, and the mark says nothing was merged.
    save(QStringLiteral("s1"), {ride(DateTime::utc(2025, 3, 1, 10), 40)});
    save(QStringLiteral("s2"), {ride(DateTime::utc(2025, 3, 2, 10), 30)});
    stagedExecute("CREATE TABLE kept AS SELECT * FROM staged_training_rows");
    ASSERT_EQ(queryInt(countStored), 70);
    stagedExecute("INSERT INTO staged_training_rows SELECT * FROM kept; DROP TABLE kept");
    executeApart("UPDATE training_staging_mark SET merged_up_to = 0");
    awaitTask(store()->close());
    awaitTask(store()->initialize());
    ASSERT_EQ(stagedQueryInt(countStaged), 2);

    EXPECT_EQ(queryInt(countStored), 70);
    EXPECT_EQ(queryInt("SELECT count(*) FROM session_mapping"), 2);
    EXPECT_EQ(queryInt("SELECT count(*) FROM training_effort_buckets"),
              queryApart("SELECT count(DISTINCT (duckdb_session_id, bucket_start)) FROM "
                         "training_effort_buckets"));
    EXPECT_EQ(stagedQueryInt(countStaged), 0);
    // Saved again afterwards, a session still replaces its rows.
    save(QStringLiteral("s1"), {ride(DateTime::utc(2025, 3, 1, 10), 25)});
    EXPECT_EQ(queryInt(countStored), 55);
}

TEST_F(StagedTrainingSamplesTest, AMergeStoppedAfterDeletingTheReplacedRowsAppendsThemLater)
{
    save(QStringLiteral("s1"), {ride(DateTime::utc(2025, 3, 1, 8), 10)});
    ASSERT_EQ(queryInt(countStored), 10);
    // The re-saved rows no longer fit the table: the merge's turn deletes and commits the
    // replaced rows, then fails to append, as a merge killed between its two commits would.
    executeApart("ALTER TABLE training_samples ALTER COLUMN power TYPE UTINYINT");
    LapSamples stronger = ride(DateTime::utc(2025, 3, 1, 8), 12);
    stronger.add(SampleChannel::Power, DateTime::utc(2025, 3, 1, 8), 300);
    save(QStringLiteral("s1"), {stronger});

    EXPECT_THROW(queryInt(countStored), SampleStoreError);
    EXPECT_EQ(queryApart(countStored), 0);
    EXPECT_EQ(stagedQueryInt(countStaged), 1);

    executeApart("ALTER TABLE training_samples ALTER COLUMN power TYPE USMALLINT");
    awaitTask(store()->close());
    awaitTask(store()->initialize());
    EXPECT_EQ(queryInt(countStored), 12);
    EXPECT_EQ(queryInt("SELECT max(power) FROM training_samples"), 300);
    EXPECT_EQ(stagedQueryInt(countStaged), 0);
}

// A side file that is no database, was cut short or has pages that do not check out would keep
// every stored sample out of reach: it is set aside beside itself (with its log), nothing
// deleted, and the store opens with an empty one, saying where the file went.
TEST_F(StagedTrainingSamplesTest, ADamagedSideFileIsSetAsideAndTheStoreOpensWithoutIt)
{
    const QString side = StagedRowsFile::pathBeside(config::sampleStoreFilePath());
    const auto notADatabase = [&side] {
        QFile::remove(side + QStringLiteral("-wal"));
        QFile::remove(side + QStringLiteral("-shm"));
        QFile file(side);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(4096, 'x'));
    };
    const auto cutShort = [&side] {
        QFile file(side);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 3 * 4096);
        ASSERT_TRUE(file.resize(file.size() / 2));
    };
    const auto damagedPages = [&side] {
        QFile file(side);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 3 * 4096);
        file.seek(file.size() - 2 * 4096);
        file.write(QByteArray(4096, '\xa5'));
    };
    const std::pair<const char *, std::function<void()>> cases[] = {
        {"not a database", notADatabase},
        {"cut short", cutShort},
        {"damaged pages", damagedPages},
    };
    for (const auto &[name, damage] : cases) {
        SCOPED_TRACE(name);
        save(QStringLiteral("merged"), {ride(DateTime::utc(2025, 3, 1, 10), 30)});
        awaitTask(store()->close());
        m_service.reset();
        // Rows left staged, as a process that was killed leaves them; their pages checkpointed
        // into the file.
        save(QStringLiteral("staged"), {ride(DateTime::utc(2025, 3, 2, 10), 5000)});
        stagedExecute("PRAGMA wal_checkpoint(TRUNCATE)");
        m_service.reset();
        damage();
        clearLog();

        ASSERT_NO_THROW(awaitTask(store()->initialize()));
        ASSERT_TRUE(store()->isInitialized());
        const std::optional<QString> setAside = store()->setAsideStagedRowsFile();
        ASSERT_TRUE(setAside.has_value());
        EXPECT_TRUE(setAside->startsWith(side + QStringLiteral(".damaged-")))
            << setAside->toStdString();
        EXPECT_TRUE(QFile::exists(*setAside)) << "nothing is deleted";
        EXPECT_EQ(queryInt(countStored), 30);
        EXPECT_EQ(stagedQueryInt(countStaged), 0);
        EXPECT_THAT(messages(LogLevel::Error),
                    Contains(QString(QStringLiteral("The staged training samples file could not "
                                                    "be read; it was set aside as ")
                                     + *setAside)));
        // The store works on: a save stages and merges into the file it opened with.
        save(QStringLiteral("after"), {ride(DateTime::utc(2025, 3, 3, 10), 10)});
        EXPECT_EQ(queryInt(countStored), 40);

        awaitTask(store()->close());
        awaitTask(store()->initialize());
        EXPECT_FALSE(store()->setAsideStagedRowsFile()) << "a whole file is never set aside";
        awaitTask(store()->close());
        m_service.reset();
        for (const QString &left :
             QDir(QFileInfo(side).absolutePath()).entryList({QFileInfo(side).fileName() + "*"}))
            QFile::remove(QFileInfo(side).absoluteDir().filePath(left));
        QFile::remove(config::sampleStoreFilePath());
        QFile::remove(config::sampleStoreFilePath() + QStringLiteral(".wal"));
    }
}

// A side file that cannot be opened for another reason than damage (here a folder in its
// place) fails the opening as before, and nothing is moved.
TEST_F(StagedTrainingSamplesTest, ASideFileThatCannotBeOpenedFailsTheOpeningAndIsLeftAlone)
{
    save(QStringLiteral("s1"), {ride(DateTime::utc(2025, 3, 1, 10), 30)});
    awaitTask(store()->close());
    const QString side = StagedRowsFile::pathBeside(config::sampleStoreFilePath());
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile::remove(side + suffix);
    }
    ASSERT_TRUE(QDir().mkpath(side));
    clearLog();

    try {
        awaitTask(store()->initialize());
        ADD_FAILURE() << "expected the opening to fail";
    } catch (const SampleStoreError &error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("staged training samples file"));
    }
    EXPECT_FALSE(store()->isInitialized());
    EXPECT_FALSE(store()->setAsideStagedRowsFile());
    EXPECT_TRUE(QFileInfo(side).isDir());
    EXPECT_TRUE(QDir(QFileInfo(side).absolutePath())
                    .entryList({QFileInfo(side).fileName() + ".damaged-*"})
                    .isEmpty());
    EXPECT_THAT(messages(LogLevel::Error), Contains(QStringLiteral("Failed to initialize DuckDB")));
    {
        const Database database(config::sampleStoreFilePath());
        Connection connection(database);
        EXPECT_EQ(connection.query(countStored).firstInt64(), 30);
    }

    QDir(side).removeRecursively();
    awaitTask(store()->initialize());
    EXPECT_EQ(queryInt(countStored), 30);
}

TEST_F(StagedTrainingSamplesTest, RowsStagedInsideAnOlderStoreFileAreMergedAfterTheUpgrade)
{
    awaitTask(store()->close());
    {
        WideRows rows = WideRows::withTimes({1'000'000, 2'000'000, 3'000'000}, trainingColumnCount);
        const auto hr = static_cast<std::size_t>(trainingColumn(SampleChannel::Hr));
        for (std::size_t row = 0; row < rows.times.size(); ++row) {
            rows.set(row, hr, 100.0 + static_cast<double>(row));
        }
        std::size_t rejected = 0;
        const std::vector<std::byte> encoded = encodeStagedRows(rows, rejected);
        const Database database(config::sampleStoreFilePath());
        Connection connection(database);
        connection.execute("INSERT INTO session_mapping VALUES (7, 'old')");
        connection
            .prepare("INSERT INTO training_samples_staged (duckdb_session_id, replaces, row_count, "
                     "rows) VALUES (7, 0, 3, ?)")
            .bindBlob(1, encoded)
            .execute();
    }

    awaitTask(store()->initialize());

    EXPECT_EQ(queryApart("SELECT count(*) FROM training_samples_staged"), 0);
    EXPECT_EQ(stagedQueryInt(countStaged), 1);
    EXPECT_EQ(queryInt("SELECT sum(hr) FROM training_samples WHERE duckdb_session_id = 7"), 303);
    // A new session gets an id after every mapped one.
    save(QStringLiteral("new"), {ride(DateTime::utc(2025, 3, 1, 10), 5)});
    EXPECT_EQ(queryInt("SELECT duckdb_session_id FROM session_mapping WHERE sqlite_session_id = "
                       "'new'"),
              8);
}

} // namespace
} // namespace tavrolo::samplestore
