/*
 * Checks how training sessions are saved, by counting and summing the stored rows with SQL. A save
 * maps the session's text id to a store id, replaces the session's earlier rows and keeps one row
 * per instant. A small save is staged first and merged into training_samples when a job on that
 * table runs, while a bulk of new sessions goes straight in. The failure tests rename a column to
 * break one of these paths, then restore the name and check that the old rows are still there.
 * Values that do not fit their column become NULL.
 */
#include "data/samplestore/training/training_samples_writer.h"

#include "common/sample_channels.h"
#include "data/samplestore/sample_store_error.h"
#include "data/samplestore/training/staged_training_samples.h"
#include "sample_store_fixture.h"

#include <gmock/gmock.h>

#include <limits>
#include <string>
#include <vector>

namespace tavrolo::samplestore {
namespace {

using common::DateTime;
using common::SampleChannel;
using logging::LogLevel;
using tavrolo::testing::awaitTask;
using ::testing::Contains;

// The long session test passes seconds up to 10799, which must carry over into minutes and hours,
// here 12:59:59, for each sample to keep its own instant.
DateTime writtenAt(int second)
{
    return DateTime::utc(2025, 3, 1, 10, 0, second);
}

LapSamples hrLap(std::initializer_list<std::pair<int, double>> samples)
{
    LapSamples lap;
    for (const auto &[second, hr] : samples)
        lap.add(SampleChannel::Hr, writtenAt(second), hr);
    return lap;
}

class TrainingSamplesWriterTest : public testing::SampleStoreTest
{
protected:
    void save(TrainingSessionSamples session)
    {
        awaitTask(saveTrainingSessionSamplesToDuckDB(store(), std::move(session)));
    }

    std::optional<std::int64_t> query(const std::string &sql) { return queryInt(sql.c_str()); }

    /// SQL run as a job on tables other than the training samples: staged rows stay staged.
    void otherTablesExecute(const char *sql)
    {
        // The lambda copies the pointer and not the text, so the SQL must stay alive until the job
        // is done. Waiting for the job here ensures that.
        awaitTask(store()->executeWithConnection(
            [sql](Connection &connection) { connection.execute(sql); },
            AbstractDuckDbService::JobScope::OtherThanTrainingSamples));
    }

    std::optional<std::int64_t> otherTablesQueryInt(const char *sql)
    {
        return awaitTask(store()->executeWithConnection(
            [sql](Connection &connection) { return connection.query(sql).firstInt64(); },
            AbstractDuckDbService::JobScope::OtherThanTrainingSamples));
    }
};

TEST_F(TrainingSamplesWriterTest, SavingTwiceKeepsTheStoreIdAndDropsRemovedSamples)
{
    save({QStringLiteral("s1"), {hrLap({{0, 100}, {1, 101}, {2, 102}})}});
    save({QStringLiteral("other"), {hrLap({{0, 90}})}});
    const auto storeId =
        queryInt("SELECT duckdb_session_id FROM session_mapping WHERE sqlite_session_id = 's1'");

    // This save lacks second 1, so that row must go. What remains is 110 + 112 = 222 in two rows
    // under the same store id, and one row of the other session makes three.
    save({QStringLiteral("s1"), {hrLap({{0, 110}, {2, 112}})}});

    EXPECT_EQ(queryInt("SELECT count(*) FROM session_mapping"), 2);
    EXPECT_EQ(
        queryInt("SELECT duckdb_session_id FROM session_mapping WHERE sqlite_session_id = 's1'"),
        storeId);
    EXPECT_EQ(query("SELECT count(*) FROM training_samples WHERE duckdb_session_id = "
                    + std::to_string(*storeId)),
              2);
    EXPECT_EQ(query("SELECT sum(hr) FROM training_samples WHERE duckdb_session_id = "
                    + std::to_string(*storeId)),
              222);
    EXPECT_EQ(queryInt("SELECT count(*) FROM training_samples"), 3);
}

TEST_F(TrainingSamplesWriterTest, TimesAreStoredInUtc)
{
    // One time carries its own offset and the other uses the local zone. The SQL literals below
    // have no zone, so they match the stored UTC time: 12:00 at +02:00 is 10:00, and 12:00 in
    // summer is 09:00.
    const auto local = DateTime::tryParse(u"2025-03-01T12:00:00+02:00");
    ASSERT_TRUE(local.has_value());
    LapSamples lap;
    lap.add(SampleChannel::Power, *local, 250);
    lap.add(SampleChannel::Power, DateTime::local(2025, 7, 1, 12), 260); // summer: UTC+3

    save({QStringLiteral("s1"), {lap}});

    EXPECT_EQ(queryInt("SELECT power FROM training_samples "
                       "WHERE timestamp = TIMESTAMP '2025-03-01 10:00:00'"),
              250);
    EXPECT_EQ(queryInt("SELECT power FROM training_samples "
                       "WHERE timestamp = TIMESTAMP '2025-07-01 09:00:00'"),
              260);
}

TEST_F(TrainingSamplesWriterTest, IdWithQuotesIsStoredAsGiven)
{
    const QString id = QStringLiteral("it's'); DROP TABLE training_samples; --");
    save({id, {hrLap({{0, 100}})}});
    // The second save also has to find the id again. If the quotes went wrong there, a second
    // mapping row would appear; the single value 120 shows that the first row was replaced.
    save({id, {hrLap({{0, 120}})}});

    EXPECT_EQ(queryInt("SELECT count(*) FROM session_mapping "
                       "WHERE sqlite_session_id = 'it''s''); DROP TABLE training_samples; --'"),
              1);
    EXPECT_EQ(queryInt("SELECT hr FROM training_samples"), 120);
}

struct MergeCase
{
    const char *name;
    std::vector<LapSamples> laps;
    std::int64_t rows;
    const char *check; // gives 1 when the stored row is right
};

std::vector<MergeCase> mergeCases()
{
    LapSamples positionOnly;
    positionOnly.addPosition(writtenAt(0), 60.1, 24.9);
    // This lap shares its instant with the position-only lap before it. Its own position loses to
    // 60.1 and 24.9, but its heart rate fills the gap, because the first value is chosen column by
    // column and not for the whole row.
    LapSamples hrAndPosition = hrLap({{0, 130}});
    hrAndPosition.addPosition(writtenAt(0), 61.0, 25.0);
    LapSamples powerOnly;
    powerOnly.add(SampleChannel::Power, writtenAt(5), 300);
    return {
        {"the earlier lap wins",
         {hrLap({{0, 100}}), hrLap({{0, 150}})},
         1,
         "SELECT hr = 100 FROM training_samples"},
        {"an instant only in the power series",
         {hrLap({{0, 100}}), powerOnly},
         2,
         "SELECT power = 300 AND hr IS NULL AND latitude IS NULL AND speed IS NULL "
         "FROM training_samples WHERE timestamp = TIMESTAMP '2025-03-01 10:00:05'"},
        {"position of one lap, heart rate of the next",
         {positionOnly, hrAndPosition},
         1,
         "SELECT latitude = 60.1 AND longitude = 24.9 AND hr = 130 FROM training_samples"},
        {"laps of sub-sessions in order",
         {hrLap({{0, 100}, {1, 101}}), hrLap({{1, 180}, {2, 102}})},
         3,
         "SELECT string_agg(hr::VARCHAR, ',' ORDER BY timestamp) = '100,101,102' "
         "FROM training_samples"},
    };
}

TEST_F(TrainingSamplesWriterTest, OneRowPerInstantWithTheFirstLapsValuePerColumn)
{
    for (const MergeCase &c : mergeCases()) {
        SCOPED_TRACE(c.name);
        // The id is the same in each case, so a save replaces the rows of the case before and the
        // check sees only its own. The truth value of the check is read as 1.
        save({QStringLiteral("s1"), c.laps});
        EXPECT_EQ(queryInt("SELECT count(*) FROM training_samples"), c.rows);
        EXPECT_EQ(queryInt(c.check), 1);
    }
}

TEST_F(TrainingSamplesWriterTest, EveryColumnLandsInItsOwnStoredColumn)
{
    LapSamples lap;
    // Each column gets its own number, counting up from 10, so two columns stored in each other's
    // place would show. The numbers are small enough for the 8-bit columns.
    for (std::size_t column = 0; column < trainingColumnCount; ++column)
        lap.add(
            static_cast<TrainingColumn>(column), writtenAt(0), 10.0 + static_cast<double>(column));
    save({QStringLiteral("s1"), {lap}});

    for (std::size_t column = 0; column < trainingColumnCount; ++column) {
        const char *name = trainingColumnSpecs[column].name;
        SCOPED_TRACE(name);
        EXPECT_EQ(query(std::string("SELECT ") + name + " FROM training_samples"), 10 + column);
    }
    // The table has this column, but no training column fills it, so it stays NULL.
    EXPECT_EQ(queryInt("SELECT count(*) FROM training_samples WHERE rr_interval IS NULL"), 1);
}

TEST_F(TrainingSamplesWriterTest, EveryChannelHasItsStoredColumnWithItsType)
{
    const auto typeName = [](common::SampleSqlType type) -> std::string {
        switch (type) {
        case common::SampleSqlType::UTinyInt:
            return "UTINYINT";
        case common::SampleSqlType::USmallInt:
            return "USMALLINT";
        case common::SampleSqlType::Integer:
            return "INTEGER";
        // DuckDB's catalogue lists a REAL column under the name FLOAT.
        case common::SampleSqlType::Real:
            return "FLOAT";
        case common::SampleSqlType::Double:
            return "DOUBLE";
        }
        // Reached only by a type the switch does not name. The empty name matches no column, so
        // the count is 0 and the test fails.
        return {};
    };
    for (const common::SampleChannelColumn &column : common::storedSampleColumns) {
        SCOPED_TRACE(column.name);
        const std::string sql = std::string("SELECT count(*) FROM duckdb_columns() WHERE "
                                            "table_name = 'training_samples' AND column_name = '")
                                + column.name + "' AND data_type = '" + typeName(column.type) + "'";
        EXPECT_EQ(queryInt(sql.c_str()), 1);
    }
}

TEST_F(TrainingSamplesWriterTest, SessionWithoutSamplesRemovesStoredRows)
{
    save({QStringLiteral("s1"), {hrLap({{0, 100}})}});
    clearLog();

    // Laps without samples still count as a save that replaces. Skipping the save because there is
    // nothing to write would leave the old row with 100 in place.
    save({QStringLiteral("s1"), {LapSamples{}, LapSamples{}}});

    EXPECT_EQ(queryInt("SELECT count(*) FROM training_samples"), 0);
    EXPECT_THAT(messages(LogLevel::Debug),
                Contains(QStringLiteral("No samples to save for session s1")));
}

TEST_F(TrainingSamplesWriterTest, ValuesThatDoNotFitAreStoredAsNullAndCounted)
{
    // Heart rate has an 8-bit column, so 300 is over its limit of 255. Power is unsigned, so -5 is
    // too low, and the NaN speed is refused as well: three values. The row itself stays and keeps
    // its altitude.
    LapSamples lap = hrLap({{0, 300}, {1, 140}});
    lap.add(SampleChannel::Power, writtenAt(0), -5);
    lap.add(SampleChannel::Speed, writtenAt(0), std::numeric_limits<double>::quiet_NaN());
    lap.add(SampleChannel::Altitude, writtenAt(0), 12.5);

    save({QStringLiteral("s1"), {lap}});

    EXPECT_EQ(queryInt("SELECT count(*) FROM training_samples WHERE timestamp = TIMESTAMP "
                       "'2025-03-01 10:00:00' AND hr IS NULL AND power IS NULL AND speed IS NULL "
                       "AND altitude = 12.5"),
              1);
    EXPECT_EQ(queryInt("SELECT hr FROM training_samples WHERE timestamp = TIMESTAMP "
                       "'2025-03-01 10:00:01'"),
              140);
    EXPECT_THAT(messages(LogLevel::Debug),
                Contains(QStringLiteral("[SampleStore] Session s1: 3 values did not fit their "
                                        "columns and were stored as NULL")));
}

TEST_F(TrainingSamplesWriterTest, ValuesAtTheEdgesOfTheirColumnsAreRoundedOrStoredAsNull)
{
    struct EdgeCase
    {
        TrainingColumn column;
        double value;
        // A condition the stored row must meet. Comparing with NULL is never true in SQL, so a
        // value wrongly dropped gives a count of 0.
        const char *stored;
    };

    const auto column = [](SampleChannel channel) { return trainingColumn(channel); };
    const double infinity = std::numeric_limits<double>::infinity();
    // Whole-number columns round first and check the range after: 254.6 becomes 255 and fits,
    // 255.5 becomes 256 and does not, -0.4 becomes 0 and -0.6 becomes -1. Speed is single
    // precision with a largest value of about 3.4028e38, so 3.4e38 fits; it is compared loosely
    // because it is not held exactly. Latitude is a double, so 1e300 fits and infinity does not.
    const std::vector<EdgeCase> cases = {
        {column(SampleChannel::Hr), 254.6, "hr = 255"},
        {column(SampleChannel::Hr), 255.5, "hr IS NULL"},
        {column(SampleChannel::Hr), -0.4, "hr = 0"},
        {column(SampleChannel::Hr), -0.6, "hr IS NULL"},
        {column(SampleChannel::Power), 65535.4, "power = 65535"},
        {column(SampleChannel::Power), 65535.6, "power IS NULL"},
        {column(SampleChannel::Steps), -2147483648.4, "steps = -2147483648"},
        {column(SampleChannel::Steps), 2147483647.6, "steps IS NULL"},
        {column(SampleChannel::Speed), 3.4e38, "speed > 3.3e38"},
        {column(SampleChannel::Speed), 3.5e38, "speed IS NULL"},
        {column(SampleChannel::Speed), -infinity, "speed IS NULL"},
        {column(SampleChannel::Position), 1e300, "latitude = 1e300"},
        {column(SampleChannel::Position), infinity, "latitude IS NULL"},
    };
    for (const EdgeCase &c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " for " + std::to_string(c.value));
        LapSamples lap;
        // Adding by stored column sets the latitude alone, where addPosition would set both
        // coordinates.
        lap.add(c.column, writtenAt(0), c.value);
        save({QStringLiteral("s1"), {lap}});
        EXPECT_EQ(query(std::string("SELECT count(*) FROM training_samples WHERE ") + c.stored), 1);
    }
}

TEST_F(TrainingSamplesWriterTest, LongSessionsSpanManyChunks)
{
    LapSamples lap;
    // Three hours make 10800 rows, more than five times DuckDB's standard vector of 2048 rows, and
    // not a multiple of it, so the last chunk is only partly filled.
    constexpr int seconds = 3 * 3600;
    for (int second = 0; second < seconds; ++second) {
        lap.add(SampleChannel::Hr, writtenAt(second), 100 + second % 50);
        lap.add(SampleChannel::Distance, writtenAt(second), second * 3.0);
    }
    save({QStringLiteral("ride"), {lap}});

    EXPECT_EQ(queryInt("SELECT count(*) FROM training_samples"), seconds);
    // The last distance is 10799 * 3 = 32397; it would be missing if the final rows were lost.
    EXPECT_EQ(queryInt("SELECT max(distance)::BIGINT FROM training_samples"), (seconds - 1) * 3);
}

/// A save that fails where it writes: into the staged rows, or into the table itself (a bulk of
/// new sessions goes straight in).
struct FailingSaveCase
{
    const char *name;
    const char *breakStore;
    // The session saved while the store is broken. "s1" already has rows, while "bulk" is new, as
    // the direct way into the table requires.
    const char *sessionSaved;
    int secondsSaved;
};

TEST_F(TrainingSamplesWriterTest, FailedSaveKeepsThePreviousRows)
{
    // The second case renames a column that the saved heart rates do not fill; the save must fail
    // all the same. Its row count is the threshold for writing directly, so the failure happens in
    // the table and not in staging.
    const FailingSaveCase cases[] = {
        {"staged", "ALTER TABLE staged_training_rows RENAME COLUMN rows TO renamed", "s1", 1},
        {"merged",
         "ALTER TABLE training_samples RENAME COLUMN right_pedal_smoothness TO renamed",
         "bulk",
         static_cast<int>(directMergeRows)},
    };
    for (const FailingSaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        save({QStringLiteral("s1"), {hrLap({{0, 100}, {1, 101}})}});
        // Reading the table first moves the rows of s1 out of staging. They then sit in the table
        // before anything is broken, and the staged count at the end can be expected to be 0.
        queryInt("SELECT count(*) FROM training_samples"); // merged
        if (c.name == std::string("staged")) {
            stagedExecute(c.breakStore);
        } else {
            otherTablesExecute(c.breakStore);
        }
        clearLog();
        LapSamples lap;
        for (int second = 0; second < c.secondsSaved; ++second) {
            lap.add(SampleChannel::Hr, writtenAt(second), 150);
        }

        EXPECT_THROW(save({QString::fromUtf8(c.sessionSaved), {lap}}), SampleStoreError);

        const QStringList errors = messages(LogLevel::Error);
        EXPECT_THAT(errors, Contains(QStringLiteral("DuckDB transaction failed")));
        EXPECT_THAT(errors,
                    Contains(QStringLiteral("Failed to save training session samples to DuckDB")));
        // The name goes back before the checks, because their queries work on the same tables.
        if (c.name == std::string("staged")) {
            stagedExecute("ALTER TABLE staged_training_rows RENAME COLUMN renamed TO rows");
        } else {
            otherTablesExecute(
                "ALTER TABLE training_samples RENAME COLUMN renamed TO right_pedal_smoothness");
        }
        // The sum 100 + 101 = 201 shows both sides of the rollback: no 150 of the failed save got
        // in, and no earlier row was deleted.
        EXPECT_EQ(queryInt("SELECT count(*) FROM training_samples"), 2);
        EXPECT_EQ(queryInt("SELECT sum(hr) FROM training_samples"), 201);
        EXPECT_EQ(stagedQueryInt("SELECT count(*) FROM staged_training_rows"), 0);
        // The next case saves s1 afresh, so the table is emptied; the mapping row of s1 stays.
        execute("DELETE FROM training_samples");
    }
}

TEST_F(TrainingSamplesWriterTest, ASessionWhoseFirstSaveFailedIsMappedAgainByItsNextSave)
{
    save({QStringLiteral("s1"), {hrLap({{0, 100}})}});
    stagedExecute("ALTER TABLE staged_training_rows RENAME COLUMN rows TO renamed");
    // The failed save made a mapping row that its rollback took back.
    EXPECT_THROW(save({QStringLiteral("fresh"), {hrLap({{0, 140}})}}), SampleStoreError);
    stagedExecute("ALTER TABLE staged_training_rows RENAME COLUMN renamed TO rows");

    // This save must make a new mapping row. If it used a store id remembered from the failed one,
    // its samples would have no mapping and the join below would find nothing, instead of 141 +
    // 142 = 283.
    save({QStringLiteral("fresh"), {hrLap({{0, 141}, {1, 142}})}});

    EXPECT_EQ(queryInt("SELECT sum(hr) FROM training_samples JOIN session_mapping "
                       "USING (duckdb_session_id) WHERE sqlite_session_id = 'fresh'"),
              283);
    EXPECT_EQ(queryInt("SELECT count(*) FROM training_samples"), 3);
}

TEST_F(TrainingSamplesWriterTest, ABatchReplacesEachSessionAndARepeatedOneKeepsItsLastSamples)
{
    save({QStringLiteral("s1"), {hrLap({{0, 100}, {1, 101}, {2, 102}})}});
    std::vector<TrainingSessionSamples> batch;
    batch.push_back({QStringLiteral("s1"), {hrLap({{0, 110}})}});
    batch.push_back({QStringLiteral("s2"), {hrLap({{0, 90}, {1, 91}})}});
    batch.push_back({QStringLiteral("s3"), {LapSamples{}}});
    // The session comes up a second time in the same batch. This entry wins: 120 + 121 = 241, with
    // nothing left of the 110 from the first entry or of the three samples saved before the batch.
    batch.push_back({QStringLiteral("s1"), {hrLap({{0, 120}, {1, 121}})}});

    awaitTask(saveTrainingSessionsSamplesToDuckDB(store(), std::move(batch)));

    // The session without samples gets a mapping row too, which makes three, but it adds none to
    // the four sample rows.
    EXPECT_EQ(queryInt("SELECT count(*) FROM session_mapping"), 3);
    const auto sumOf = [this](const char *session) {
        return queryInt(("SELECT sum(hr) FROM training_samples t JOIN session_mapping m ON "
                         "t.duckdb_session_id = m.duckdb_session_id WHERE sqlite_session_id = '"
                         + std::string(session) + "'")
                            .c_str());
    };
    EXPECT_EQ(sumOf("s1"), 241);
    EXPECT_EQ(sumOf("s2"), 181);
    EXPECT_EQ(queryInt("SELECT count(*) FROM training_samples"), 4);
}

TEST_F(TrainingSamplesWriterTest, AFailedBatchChangesNoSession)
{
    save({QStringLiteral("s1"), {hrLap({{0, 100}, {1, 101}})}});
    stagedExecute("ALTER TABLE staged_training_rows RENAME COLUMN rows TO renamed");
    std::vector<TrainingSessionSamples> batch;
    batch.push_back({QStringLiteral("s2"), {hrLap({{0, 90}})}});
    // The batch is one unit: a new session and a replacement fail together. The 150 must not
    // appear, the old 100 and 101 must stay, and the mapping row for s2 must be gone, which leaves
    // one.
    batch.push_back({QStringLiteral("s1"), {hrLap({{5, 150}})}});

    EXPECT_THROW(awaitTask(saveTrainingSessionsSamplesToDuckDB(store(), std::move(batch))),
                 SampleStoreError);

    stagedExecute("ALTER TABLE staged_training_rows RENAME COLUMN renamed TO rows");
    EXPECT_EQ(queryInt("SELECT count(*) FROM training_samples"), 2);
    EXPECT_EQ(queryInt("SELECT sum(hr) FROM training_samples"), 201);
    EXPECT_EQ(queryInt("SELECT count(*) FROM session_mapping"), 1);
}

TEST_F(TrainingSamplesWriterTest, ClosedStoreIsRefused)
{
    const auto service = store();
    awaitTask(service->close());
    clearLog();

    try {
        awaitTask(saveTrainingSessionSamplesToDuckDB(service, {QStringLiteral("s1"), {}}));
        ADD_FAILURE() << "expected a state error";
    } catch (const SampleStoreStateError &error) {
        EXPECT_STREQ(error.what(), "DuckDB is not initialized");
    }
    // The closed store is noticed before the samples are looked at: the session has no laps, yet
    // the message about having no samples to save is not logged.
    EXPECT_TRUE(allMessages().isEmpty());
}

} // namespace
} // namespace tavrolo::samplestore
