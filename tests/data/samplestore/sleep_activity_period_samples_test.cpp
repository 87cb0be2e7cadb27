/*
 * Checks how vendor series texts for sleep and activity become timed samples, and how those
 * samples behave once saved to and read back from the sample store. The batch tests call the
 * parsers directly and compare maps from microseconds since the epoch to a value, so they need no
 * store. The stored tests save through the writers, then look at the result both through the
 * readers and through plain SQL, because a reader alone would not show leftover empty or duplicate
 * rows. Several of them save the same instants twice, so the order of the saves matters.
 */
#include "data/samplestore/activity/activity_samples_reader.h"
#include "data/samplestore/activity/activity_samples_writer.h"
#include "data/samplestore/period/hr_samples.h"
#include "data/samplestore/period/met_step_samples.h"
#include "data/samplestore/sample_store_error.h"
#include "data/samplestore/sleep/sleep_samples_reader.h"
#include "data/samplestore/sleep/sleep_samples_writer.h"
#include "sample_store_fixture.h"

#include <gmock/gmock.h>

namespace tavrolo::samplestore {
namespace {

using common::DateTime;
using logging::LogLevel;
using tavrolo::testing::awaitTask;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Pair;

constexpr std::int64_t periodSecondUs = 1'000'000;

// The instant is fixed in UTC so that s0 and the stored hour are the same in every time zone.
const DateTime sleepStart = DateTime::utc(2025, 3, 1, 22);
const std::int64_t s0 = sleepStart.microsecondsSinceEpoch();

// Parsing needs no store: the batches are checked directly.

TEST(SleepSampleBatchTest, SeriesTextsBecomeSamplesAtTheirInstants)
{
    // Values sit one interval apart by position, and a null or empty item still uses up its
    // position. With an interval of 5, 60 lands at 0 s and 62, the fourth item, at 15 s; nothing
    // is kept for 5 s and 10 s.
    OuraSleepSeries oura{.sleepId = QStringLiteral("n1"),
                         .heartRate = QStringLiteral("60,null,,62"),
                         .hrv = QStringLiteral("1,2,3,4"),
                         .heartRateStart = sleepStart,
                         .hrvStart = sleepStart,
                         .heartRateInterval = 5,
                         .hrvInterval = 2.5};
    const SleepSampleWriteBatch batch = ouraSleepSampleBatch(oura);
    EXPECT_THAT(batch.series(SleepSampleColumn::Hr),
                ElementsAre(Pair(s0, 60.0), Pair(s0 + 15 * periodSecondUs, 62.0)));
    // Fractional offsets are rounded to whole seconds, halves upwards: the second value falls at
    // 2.5 s and is found at 3 s, the fourth at 7.5 s and is found at 8 s.
    EXPECT_EQ(batch.series(SleepSampleColumn::Hrv).count(s0 + 3 * periodSecondUs), 1u);
    EXPECT_EQ(batch.series(SleepSampleColumn::Hrv).count(s0 + 8 * periodSecondUs), 1u);
    EXPECT_THAT(batch.columns(), ElementsAre(SleepSampleColumn::Hr, SleepSampleColumn::Hrv));

    // A key is either an offset in seconds from the start or, from 100000000000 upwards,
    // milliseconds since the epoch. The two large keys are neighbours on either side of that
    // limit. Values may be numbers or numeric strings, and fractions are cut off, so 56.9 gives
    // 56.
    GarminSleepSeries garmin{
        .summaryId = QStringLiteral("g1"),
        .heartRate = QStringLiteral(R"({"60": 55, "99999999999": 56.9, "100000000000": "57"})"),
        .sleepLevels = QStringLiteral(R"({"0": "REM", "60": 2})"),
        .start = sleepStart};
    const SleepSampleWriteBatch garminBatch = garminSleepSampleBatch(garmin);
    // The batch is ordered by instant and not by key: 100000000000 ms after the epoch lies in
    // 1973, before the sleep itself, so the largest key comes first.
    EXPECT_THAT(garminBatch.series(SleepSampleColumn::Hr),
                ElementsAre(Pair(100'000'000'000LL * 1000, 57.0),
                            Pair(s0 + 60 * periodSecondUs, 55.0),
                            Pair(s0 + 99'999'999'999LL * periodSecondUs, 56.0)));
    // A level may be given as a name or as a code, and both end up as the same kind of number:
    // "REM" becomes 3, as the code 3 would mean for Garmin.
    EXPECT_THAT(garminBatch.series(SleepSampleColumn::SleepPhase),
                ElementsAre(Pair(s0, 3.0), Pair(s0 + 60 * periodSecondUs, 2.0)));
}

TEST(SleepSampleBatchTest, MalformedSeriesFailWithTheirMessage)
{
    struct Case
    {
        const char *name;
        GarminSleepSeries garmin;
        const char *message;
    };

    // Each case fills a single series, so the message can only come from that one. The offending
    // key or value is part of the text, except for the list, which is refused as a whole.
    const Case cases[] = {
        {"level 4",
         {.summaryId = {}, .sleepLevels = QStringLiteral(R"({"0": 4})"), .start = sleepStart},
         "Invalid Garmin sleep phase: 4"},
        {"a list",
         {.summaryId = {}, .stress = QStringLiteral("[1]"), .start = sleepStart},
         "Garmin stress payload must be an object"},
        {"a bad key",
         {.summaryId = {}, .hrv = QStringLiteral(R"({"x": 1})"), .start = sleepStart},
         "Invalid Garmin timestamp: x"},
        {"a bad value",
         {.summaryId = {}, .spo2 = QStringLiteral(R"({"1": "high"})"), .start = sleepStart},
         "Invalid Garmin SpO2 value: high"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)garminSleepSampleBatch(c.garmin);
            // This failure is not fatal, so the remaining cases still run. An exception of another
            // type is not caught here and would end the test.
            ADD_FAILURE() << "expected a format error";
        } catch (const SleepSamplesFormatException &error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(SleepPhaseTest, CodesMapPerSource)
{
    EXPECT_EQ(sleepPhaseFromCode(QStringLiteral("garmin"), 3), SleepPhase::Rem);
    EXPECT_EQ(sleepPhaseFromCode(QStringLiteral("polar"), 3), SleepPhase::Rem);
    // The same number means different phases per source: 3 is REM for the two above but awake
    // here, so a code must never be read without its source.
    EXPECT_EQ(sleepPhaseFromCode(QStringLiteral("apple_health"), 3), SleepPhase::Awake);
    // Oura's documented hypnogram: 1 deep, 2 light, 3 REM, 4 awake.
    EXPECT_EQ(sleepPhaseFromCode(QStringLiteral("oura"), 1), SleepPhase::Deep);
    EXPECT_EQ(sleepPhaseFromCode(QStringLiteral("oura"), 3), SleepPhase::Rem);
    EXPECT_EQ(sleepPhaseFromCode(QStringLiteral("oura"), 4), SleepPhase::Awake);
    // A code outside 1 to 4 is read as awake instead of being refused, unlike a bad level in a
    // Garmin series.
    EXPECT_EQ(sleepPhaseFromCode(QStringLiteral("oura"), 7), SleepPhase::Awake);
}

TEST(ActivitySampleBatchTest, MalformedItemsAreDroppedAndClassesReadInBothForms)
{
    using Column = ActivitySampleColumn;
    const ActivitySampleWriteBatch garmin = garminActivitySampleBatch(
        {QStringLiteral("g"), QStringLiteral(R"({"0": 60, "15": 61.7, "x": 62, "45": 63})"), 0, 0});
    EXPECT_THAT(garmin[Column::Hr], ElementsAre(Pair(0, 60.0), Pair(15 * periodSecondUs, 61.0)));

    const DateTime start = DateTime::utc(2025, 3, 1);
    const std::int64_t t0 = start.microsecondsSinceEpoch();
    // Class digits are 300 s apart whatever the last field says; the 60 here does not move them.
    // The digit 0 becomes 5 and the others go down by one, so 0, 1, 5, 3 give 5, 0, 4, 2.
    const ActivitySampleWriteBatch digits = ouraActivitySampleBatch(
        {QStringLiteral("o"), QString(), QStringLiteral("0153"), start, 60});
    EXPECT_THAT(digits[Column::ActivityClass],
                ElementsAre(Pair(t0, 5.0),
                            Pair(t0 + 300 * periodSecondUs, 0.0),
                            Pair(t0 + 600 * periodSecondUs, 4.0),
                            Pair(t0 + 900 * periodSecondUs, 2.0)));

    // Items are separated by commas and their parts by semicolons. Both texts hold one item of two
    // parts and one of three, all at offset 0, and a single sample remains per column. For the
    // zones it is "0;2;60", hence the index 2.
    const ActivitySampleWriteBatch polar = polarActivitySampleBatch(
        {DateTime::local(2025, 3, 1), QStringLiteral("0;5,0;6;7"), QStringLiteral("0;1,0;2;60")});
    EXPECT_EQ(polar.recordId, QStringLiteral("2025-03-01T00:00:00.000"));
    EXPECT_EQ(polar[Column::Steps].size(), 1u);
    EXPECT_EQ(polar[Column::ZoneDuration].size(), 1u);
    EXPECT_EQ(polar[Column::ZoneIndex].begin()->second, 2.0);
}

// The tests on this fixture count rows over whole tables, so each relies on finding no rows left
// by another.
class StoredSamplesTest : public testing::SharedSampleStoreTest
{};

TEST_F(StoredSamplesTest, SavingHeartRateOnlyKeepsHrvAndDropsEmptyRows)
{
    const SleepSampleKey key{QStringLiteral("oura"), QStringLiteral("n1")};
    awaitTask(saveOuraSleepSamples(store(),
                                   {.sleepId = key.id,
                                    .heartRate = QStringLiteral("50,51,52"),
                                    .hrv = QStringLiteral("30"),
                                    .heartRateStart = sleepStart,
                                    .hrvStart = sleepStart,
                                    .heartRateInterval = 300,
                                    .hrvInterval = 300}));
    // The second save leaves hrv out, which means "not touched" and not "cleared". Heart rate is
    // replaced as a whole: 60 takes the place of 50, while 51 and 52 go. Their rows at 300 s and
    // 600 s then hold no value and are removed, which leaves the one row at 0 s with 60 and 30.
    awaitTask(saveOuraSleepSamples(store(),
                                   {.sleepId = key.id,
                                    .heartRate = QStringLiteral("60"),
                                    .heartRateStart = sleepStart,
                                    .heartRateInterval = 300}));

    const SleepSamplesData data = awaitTask(getSleepSamplesFromDuckDB(store(), key));
    EXPECT_THAT(data.hrSamples.values, ElementsAre(60));
    EXPECT_THAT(data.hrvSamples.values, ElementsAre(30));
    EXPECT_EQ(queryInt("SELECT count(*) FROM sleep_samples"), 1);
    // 23:30 in Helsinki winter (UTC+2) is stored as 21:30 and read back as 23:30 local.
    EXPECT_EQ(queryInt("SELECT hour(timestamp) FROM sleep_samples"), 22);
    // The table holds UTC, so the start keeps its hour 22 there, while the reader gives local
    // time, two hours later and past midnight. The expected 0 therefore depends on the time zone
    // the test runs in.
    EXPECT_EQ(data.hrSamples.localTimeAt(0).hour(), 0);
}

TEST_F(StoredSamplesTest, UnregisteredStoreRefusesSleepSeries)
{
    try {
        // A series field that is set counts as given even when its text is a null QString, so this
        // call needs a store. The last call sets no series and must return without one.
        awaitTask(
            saveOuraSleepSamples(nullptr, {.sleepId = QStringLiteral("n1"), .phases = QString()}));
        ADD_FAILURE() << "expected an unavailable store";
    } catch (const SleepSamplesStorageUnavailableException &error) {
        EXPECT_STREQ(error.what(), "DuckDB is not registered; sleep series cannot be stored");
    }
    EXPECT_THAT(
        allMessages(),
        Contains(QStringLiteral("DuckDB is not registered; sleep series cannot be stored")));
    // Nothing given: nothing to store, no store needed.
    awaitTask(saveOuraSleepSamples(nullptr, {.sleepId = QStringLiteral("n1")}));
}

TEST_F(StoredSamplesTest, ManySleepsReadInOneQueryWithDistinctKeys)
{
    awaitTask(saveGarminSleepSamples(store(),
                                     {.summaryId = QStringLiteral("g1"),
                                      .heartRate = QStringLiteral(R"({"0": 50})"),
                                      .sleepLevels = QStringLiteral(R"({"0": "deep"})"),
                                      .start = sleepStart}));
    const SleepSampleKey garmin{QStringLiteral("garmin"), QStringLiteral("g1")};
    // Same id, other source: it must not pick up the Garmin rows, since only source and id
    // together identify a sleep.
    const SleepSampleKey missing{QStringLiteral("oura"), QStringLiteral("g1")};
    const auto entries = awaitTask(getMultipleSleepSamplesFromDuckDB(
        store(), {garmin, missing, garmin}, {SleepSampleColumn::Hr}));

    // The repeated key is answered once, and the unknown one still gets an entry with empty
    // samples, in the order of the request. The count in the log message is also that of distinct
    // keys, found or not.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_THAT(entries[0].samples.hrSamples.values, ElementsAre(50));
    // A phase is stored for this sleep, but only the Hr column was asked for, so it stays out of
    // the result.
    EXPECT_TRUE(entries[0].samples.sleepPhaseSamples.empty());
    EXPECT_EQ(entries[1].samples, SleepSamplesData{});
    EXPECT_THAT(messages(LogLevel::Debug),
                Contains(QStringLiteral("Loaded samples for 2 sleeps from DuckDB")));
}

TEST_F(StoredSamplesTest, SavingAPeriodDayTwiceKeepsOneRowPerSourceAndInstant)
{
    const DateTime t = DateTime::local(2025, 3, 1, 12);
    // The second round writes the same instants again, so its values must replace those of the
    // first: 70 and 71 for heart rate. The two sources share an instant and must still keep a row
    // each.
    for (const int bpm : {60, 70}) {
        awaitTask(saveHrSamples(
            store(),
            {ContinuousHrData({{t, bpm}}, t.startOfDay(), QStringLiteral("oura")),
             ContinuousHrData({{t, bpm + 1}}, t.startOfDay(), QStringLiteral("garmin"))}));
        awaitTask(saveStepSamples(store(), {{QStringLiteral("polar"), t, bpm + 0.9}}));
        awaitTask(saveMetSamples(store(), {{QStringLiteral("polar"), t, bpm / 10.0}}));
    }
    EXPECT_EQ(queryInt("SELECT count(*) FROM hr_samples"), 2);
    EXPECT_EQ(queryInt("SELECT hr FROM hr_samples WHERE source = 1"), 70);
    // Steps are cut to whole numbers, not rounded: 70.9 is stored as 70.
    EXPECT_EQ(queryInt("SELECT steps FROM step_samples"), 70);
    const auto steps =
        awaitTask(getStepSamplesForRange(store(), t, t.add(std::chrono::seconds(1))));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].value, 70);
    // The range begins one second after the only sample, so nothing may be returned. The step
    // query above starts exactly on its sample and finds it, as the start of a range is inclusive.
    EXPECT_TRUE(awaitTask(getMetSamplesForRange(
                              store(), t.add(std::chrono::seconds(1)), t.addCalendarDays(1)))
                    .empty());
    const auto hr =
        awaitTask(getHrSamplesForRange(store(), t, t.addCalendarDays(1), QStringLiteral("garmin")));
    ASSERT_EQ(hr.size(), 1u);
    EXPECT_EQ(hr[0].hr, 71);
}

TEST_F(StoredSamplesTest, HeartRateWithoutStoreFailsOnlyWithRows)
{
    awaitTask(saveHrSamples(nullptr, {}));
    // This entry point tolerates a missing store even with rows to save, while saveHrSamples
    // throws for the same data below. Callers that must know about the loss need the latter.
    awaitTask(saveContinuousHrSamples(
        nullptr, {ContinuousHrData({{sleepStart, 60}}, sleepStart, QStringLiteral("oura"))}));
    try {
        awaitTask(saveHrSamples(
            nullptr, {ContinuousHrData({{sleepStart, 60}}, sleepStart, QStringLiteral("oura"))}));
        ADD_FAILURE() << "expected a state error";
    } catch (const SampleStoreStateError &error) {
        EXPECT_STREQ(error.what(), "DuckDB is unavailable; HR samples cannot be stored");
    }
}

TEST_F(StoredSamplesTest, ActivityDaysAreReadWithOneQueryOverTheirSpan)
{
    // The rows probe the day limits: 23:59 on the 3rd still belongs to that day, midnight on the
    // 4th does not. The row on the 2nd lies inside the queried span but on a day nobody asked for,
    // so it must be left out. Timestamps in this table are local wall time, unlike those of the
    // sleep samples.
    execute("INSERT INTO activity_mapping VALUES (1, 0, 'd');"
            "INSERT INTO activity_samples (duckdb_activity_id, timestamp, steps) VALUES "
            "(1, '2025-03-01 00:00:00', 1), (1, '2025-03-02 12:00:00', 2), "
            "(1, '2025-03-03 23:59:00', 3), (1, '2025-03-04 00:00:00', 4)");
    const auto days = awaitTask(getMultipleActivitySamplesFromDuckDB(
        store(),
        {DateTime::local(2025, 3, 3), DateTime::local(2025, 3, 1)},
        QStringLiteral("polar")));

    ASSERT_EQ(days.size(), 2u);
    EXPECT_THAT(days.at(DateTime::local(2025, 3, 1)).stepSamples.values, ElementsAre(1));
    EXPECT_THAT(days.at(DateTime::local(2025, 3, 3)).stepSamples.values, ElementsAre(3));
    EXPECT_EQ(
        messages(LogLevel::Debug).filter(QStringLiteral("[Multiple Activity Samples]")).size(), 1);
}

TEST_F(StoredSamplesTest, ActivityDayIsReplacedAndAFailedWriteKeepsIt)
{
    const DateTime start = DateTime::local(2025, 3, 1);
    // Only the MET text varies between saves. The two classes stay at 0 s and 300 s, so those
    // instants exist after every save.
    const auto save = [&](const char *met) {
        awaitTask(saveOuraActivitySamples(store(),
                                          {QStringLiteral("a1"),
                                           QString::fromUtf8(met),
                                           QStringLiteral(" High ,sleep"),
                                           start,
                                           90.5}));
    };
    // Valid MET values fall at 0 s, 181 s and 271.5 s, the last stored as 271 s, or 00:04:31; "x"
    // is skipped but keeps its position. With the class at 300 s that makes four rows, the one at
    // 0 s holding both a MET value and a class. " High " is trimmed and read without regard to
    // case as 4.
    save("1.2,x,0.9,2.0");
    EXPECT_EQ(queryInt("SELECT count(*) FROM activity_samples"), 4);
    EXPECT_EQ(
        queryInt(
            "SELECT activity_class FROM activity_samples WHERE timestamp = '2025-03-01 00:00:00'"),
        4);
    EXPECT_EQ(
        queryInt("SELECT count(*) FROM activity_samples WHERE timestamp = '2025-03-01 00:04:31'"),
        1);
    // The new text has a value at 0 s only, so the rows at 181 s and 271 s must go and those at 0
    // s and 300 s remain.
    save("1.0");
    EXPECT_EQ(queryInt("SELECT count(*) FROM activity_samples"), 2);

    // Back to four instants; then a save whose deletion of the two instants that are gone
    // succeeds but whose update of the kept ones fails: none of it stays.
    save("1.2,x,0.9,2.0");
    execute("ALTER TABLE activity_samples RENAME COLUMN zone_duration TO renamed");
    // The failure does not reach the caller: the save returns normally and leaves only the warning
    // checked below. The column gets its name back afterwards.
    save("1.0");
    execute("ALTER TABLE activity_samples RENAME COLUMN renamed TO zone_duration");
    EXPECT_EQ(queryInt("SELECT count(*) FROM activity_samples"), 4);
    EXPECT_EQ(
        queryInt("SELECT count(*) FROM activity_samples WHERE timestamp = '2025-03-01 00:04:31'"),
        1);
    EXPECT_EQ(
        messages(LogLevel::Warning).filter(QStringLiteral("Failed to write Oura samples")).size(),
        1);
}

} // namespace
} // namespace tavrolo::samplestore
