/*
 * Checks that stored training samples come back as one series per requested column. Sessions are
 * saved through the writer, or inserted as raw rows, and then read by a list of ids and a set of
 * columns. The result has one entry per distinct id, in the order asked, and series that were not
 * asked for stay empty. The query label and row count are checked through standard output. The
 * remaining tests close or break the store: the reader reopens a closed one, fails when it cannot,
 * and logs and rethrows a failing query.
 */
#include "data/samplestore/training/training_samples_reader.h"

#include "config/app_directory.h"
#include "data/samplestore/sample_store_error.h"
#include "data/samplestore/training/training_samples_writer.h"
#include "sample_store_fixture.h"

#include <QFile>

#include <gmock/gmock.h>

namespace tavrolo::samplestore {
namespace {

using common::DateTime;
using common::SampleChannel;
using logging::LogLevel;
using tavrolo::testing::awaitTask;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr std::int64_t secondUs = 1'000'000;

DateTime at(int second)
{
    return DateTime::utc(2025, 3, 1, 10, 0, second);
}

/// Two seconds of a ride with every column the reader can return, and a few it drops.
TrainingSessionSamples ride(const QString &id)
{
    LapSamples lap;
    for (int second = 0; second < 2; ++second) {
        // All channels share the same two instants, so the session becomes two rows. Values that
        // change with the second reveal the order on reading, and the distance of 0 in the first
        // second shows that zero is kept as a value and not taken for a missing one.
        lap.add(SampleChannel::Hr, at(second), 120 + second);
        lap.add(SampleChannel::Altitude, at(second), 10.5 + second);
        lap.addPosition(at(second), 60.25, 24.5 + second);
        lap.add(SampleChannel::Distance, at(second), 100.0 * second);
        lap.add(SampleChannel::Speed, at(second), 4.5);
        lap.add(SampleChannel::Steps, at(second), 80);
        lap.add(SampleChannel::ActiveEnergy, at(second), 2.5);
        lap.add(SampleChannel::Cadence, at(second), 90);
        lap.add(SampleChannel::Power, at(second), 250 + second);
        lap.add(SampleChannel::EffortScore, at(second), 1.5);
    }
    return {id, {lap}};
}

class TrainingSamplesReaderTest : public testing::SampleStoreTest
{
protected:
    void save(TrainingSessionSamples session)
    {
        awaitTask(saveTrainingSessionSamplesToDuckDB(store(), std::move(session)));
    }

    std::vector<SessionSamples> read(const QStringList &ids, std::set<SampleColumn> columns)
    {
        return awaitTask(getSessionSamplesFromDuckDB(store(), ids, std::move(columns)));
    }
};

TEST_F(TrainingSamplesReaderTest, ReadsRequestedColumnsBackInTimeOrder)
{
    save(ride(QStringLiteral("s1")));
    const std::int64_t t0 = at(0).microsecondsSinceEpoch();

    const auto result = read({QStringLiteral("s1")},
                             {SampleColumn::Hr,
                              SampleColumn::Altitude,
                              SampleColumn::Position,
                              SampleColumn::Distance,
                              SampleColumn::Speed,
                              SampleColumn::Cadence,
                              SampleColumn::Power});

    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].sessionId, QStringLiteral("s1"));
    const LapSamplesData &data = result[0].samples;
    // Times are microseconds since the epoch, so samples one second apart differ by 1,000,000.
    EXPECT_THAT(data.hrSamples.timesUs, ElementsAre(t0, t0 + secondUs));
    EXPECT_THAT(data.hrSamples.values, ElementsAre(120, 121));
    EXPECT_THAT(data.altitudeSamples.values, ElementsAre(10.5, 11.5));
    EXPECT_THAT(data.positionSamples.values,
                ElementsAre(GeoPoint{60.25, 24.5}, GeoPoint{60.25, 25.5}));
    EXPECT_THAT(data.distanceSamples.values, ElementsAre(0.0, 100.0));
    EXPECT_THAT(data.speedSamples.values, ElementsAre(4.5, 4.5));
    EXPECT_THAT(data.cadenceSamples.values, ElementsAre(90.0, 90.0));
    EXPECT_THAT(data.powerSamples.values, ElementsAre(250.0, 251.0));
    EXPECT_EQ(data.hrSamples.timeAt(1), at(1));
    // Both were stored but not requested. They stay empty even when requested, as the last case of
    // the selection test shows.
    EXPECT_TRUE(data.stepSamples.empty());
    EXPECT_TRUE(data.activeEnergySamples.empty());
}

struct SelectionCase
{
    const char *name;
    std::set<SampleColumn> columns;
    // The expected label of the printed query. It counts stored columns, not requested ones:
    // Position alone gives 2, for latitude and longitude.
    const char *label;
    bool hasHr;
    bool hasPosition;
};

TEST_F(TrainingSamplesReaderTest, OnlyRequestedColumnsAreSelectedAndReturned)
{
    save(ride(QStringLiteral("s1")));
    const SelectionCase cases[] = {
        {"position only",
         {SampleColumn::Position},
         "[Multiple Session Samples (1 sessions, 2 columns)] Query: ",
         false,
         true},
        {"heart rate only",
         {SampleColumn::Hr},
         "[Multiple Session Samples (1 sessions, 1 columns)] Query: ",
         true,
         false},
        {"columns the result does not carry",
         {SampleColumn::Steps, SampleColumn::ActiveEnergy, SampleColumn::EffortScore},
         "[Multiple Session Samples (1 sessions, 3 columns)] Query: ",
         false,
         false},
    };
    for (const SelectionCase &c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStdout();
        // The label and the row count go to standard output, so the read has to run while the
        // capture is on.
        const auto result = read({QStringLiteral("s1")}, c.columns);
        const std::string printed = ::testing::internal::GetCapturedStdout();

        EXPECT_THAT(printed, HasSubstr(c.label));
        // The session's two rows are fetched in each case, even when the result has no place for
        // the requested columns. The session then still has its entry, with the series checked
        // below left empty.
        EXPECT_THAT(printed, HasSubstr("Rows: 2"));
        ASSERT_EQ(result.size(), 1u);
        const LapSamplesData &data = result[0].samples;
        EXPECT_EQ(data.hrSamples.size(), c.hasHr ? 2u : 0u);
        EXPECT_EQ(data.positionSamples.size(), c.hasPosition ? 2u : 0u);
        EXPECT_TRUE(data.powerSamples.empty());
        EXPECT_TRUE(data.stepSamples.empty());
        EXPECT_TRUE(data.activeEnergySamples.empty());
    }
}

TEST_F(TrainingSamplesReaderTest, EverySessionAsksGetsAnEntryInOrderOfFirstAppearance)
{
    const QString quoted = QStringLiteral("it's");
    save(ride(quoted));
    save(ride(QStringLiteral("other")));

    // The id that was never saved is asked for twice and gets one entry, at its first place, with
    // default samples. The apostrophe in the other id must not end the SQL text early. The session
    // "other" is stored but not asked for, so it must not appear.
    const auto result =
        read({QStringLiteral("empty"), quoted, QStringLiteral("empty")}, {SampleColumn::Hr});

    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].sessionId, QStringLiteral("empty"));
    EXPECT_EQ(result[0].samples, LapSamplesData{});
    EXPECT_EQ(result[1].sessionId, quoted);
    EXPECT_THAT(result[1].samples.hrSamples.values, ElementsAre(120, 121));
}

TEST_F(TrainingSamplesReaderTest, EmptyIdListSendsNoQuery)
{
    // Opens the store before the capture starts, so that nothing printed while opening can be
    // mistaken for a query.
    store();
    ::testing::internal::CaptureStdout();
    const auto result = read({}, {SampleColumn::Hr});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(result.empty());
}

TEST_F(TrainingSamplesReaderTest, PositionNeedsBothCoordinates)
{
    // Raw SQL stores the half positions, since addPosition takes both coordinates. Of the three
    // rows only the one at 10:00:02 is complete, so the values and the times must each hold one
    // element and stay aligned.
    execute("INSERT INTO session_mapping VALUES (7, 's7');"
            "INSERT INTO training_samples (duckdb_session_id, timestamp, latitude, longitude) "
            "VALUES (7, TIMESTAMP '2025-03-01 10:00:00', 60.0, NULL),"
            "       (7, TIMESTAMP '2025-03-01 10:00:01', NULL, 24.0),"
            "       (7, TIMESTAMP '2025-03-01 10:00:02', 60.5, 24.5);");

    const auto result = read({QStringLiteral("s7")}, {SampleColumn::Position});

    ASSERT_EQ(result.size(), 1u);
    EXPECT_THAT(result[0].samples.positionSamples.values, ElementsAre(GeoPoint{60.5, 24.5}));
    EXPECT_THAT(result[0].samples.positionSamples.timesUs,
                ElementsAre(at(2).microsecondsSinceEpoch()));
}

TEST_F(TrainingSamplesReaderTest, ClosedStoreIsReopenedOnce)
{
    save(ride(QStringLiteral("s1")));
    awaitTask(store()->close());
    // Drops what opening, saving and closing logged, so that the messages checked below come from
    // the read.
    clearLog();

    const auto result = read({QStringLiteral("s1")}, {SampleColumn::Power});

    EXPECT_TRUE(store()->isInitialized());
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].samples.powerSamples.size(), 2u);
    const QStringList debug = messages(LogLevel::Debug);
    EXPECT_THAT(debug,
                Contains(QStringLiteral("DuckDB not initialized, attempting to reinitialize...")));
    EXPECT_THAT(debug, Contains(QStringLiteral("DuckDB reinitialization successful")));
}

TEST_F(TrainingSamplesReaderTest, StoreThatCannotBeReopenedFailsTheRead)
{
    const auto service = store();
    // The folder changes only after the store was opened and closed, so the reopening is the step
    // that meets the bad path.
    awaitTask(service->close());
    // The application folder now lies below a plain file: nothing can be created there.
    QFile blocker(m_folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    config::setTavroloAppDirectoryOverride(m_folder.filePath(QStringLiteral("blocker/app")));
    clearLog();

    try {
        // The error is about the store, so it does not matter that the session was never saved and
        // no column is asked for.
        awaitTask(getSessionSamplesFromDuckDB(service, {QStringLiteral("s1")}, {}));
        ADD_FAILURE() << "expected a state error";
    } catch (const SampleStoreStateError &error) {
        EXPECT_STREQ(error.what(), "DuckDB is not initialized and failed to reinitialize");
    }
    EXPECT_THAT(messages(LogLevel::Error),
                Contains(QStringLiteral("Failed to reinitialize DuckDB")));
}

TEST_F(TrainingSamplesReaderTest, FailingQueryIsLoggedAndRethrown)
{
    execute("DROP TABLE training_samples");

    EXPECT_THROW(read({QStringLiteral("s1")}, {SampleColumn::Hr}), SampleStoreError);
    // The failure is logged twice, once as a failed operation and once as a failed read, before
    // the exception reaches the caller.
    const QStringList errors = messages(LogLevel::Error);
    EXPECT_THAT(errors, Contains(QStringLiteral("DuckDB operation failed")));
    EXPECT_THAT(errors,
                Contains(QStringLiteral("Failed to get multiple session samples from DuckDB")));
}

TEST(SampleColumnText, NamesFollowTheEnumeration)
{
    // The text is the type name, a dot and the enumerator with its first letter in lower case.
    // Inner capitals stay, as in rightPedalSmoothness.
    EXPECT_EQ(toString(SampleColumn::Hr), QStringLiteral("SampleColumn.hr"));
    EXPECT_EQ(toString(SampleColumn::ActiveEnergy), QStringLiteral("SampleColumn.activeEnergy"));
    EXPECT_EQ(toString(SampleColumn::RightPedalSmoothness),
              QStringLiteral("SampleColumn.rightPedalSmoothness"));
}

} // namespace
} // namespace tavrolo::samplestore
