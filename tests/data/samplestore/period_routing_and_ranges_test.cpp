// Generic-period routing, range bounds across daylight-saving days, the continuous heart-rate
// record's forms and rollback of failed sleep and activity writes.
#include "data/samplestore/activity/activity_samples_reader.h"
#include "data/samplestore/activity/activity_samples_writer.h"
#include "data/samplestore/json_object_entries.h"
#include "data/samplestore/period/continuous_hr_data.h"
#include "data/samplestore/period/generic_period.h"
#include "data/samplestore/period/hr_samples.h"
#include "data/samplestore/period/met_step_samples.h"
#include "data/samplestore/sample_store_error.h"
#include "data/samplestore/sleep/sleep_samples_reader.h"
#include "data/samplestore/sleep/sleep_samples_writer.h"
#include "sample_store_fixture.h"

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <limits>

namespace tavrolo::samplestore {
namespace {

using common::DateTime;
using logging::LogLevel;
using tavrolo::testing::awaitTask;
using ::testing::Contains;
using ::testing::ElementsAre;

using Type = GenericPeriodType;

/// Renames a table for the scope of a test, so any statement that touches it fails.
class HiddenTable final
{
public:
    HiddenTable(const char *table, std::function<void(const std::string &)> execute)
        : m_table(table)
        , m_execute(std::move(execute))
    {
        // Runs as soon as the guard is built. If the rename throws, the object never comes to
        // exist, so its destructor does not run and nothing is renamed back.
        m_execute("ALTER TABLE " + m_table + " RENAME TO " + m_table + "_hidden");
    }

    // Gives the table its name back when the test body ends, also when a failed ASSERT returns
    // early. The store is shared by the suite and the next SetUp deletes from the tables by name,
    // so a name left hidden would break the tests that follow.
    ~HiddenTable() { m_execute("ALTER TABLE " + m_table + "_hidden RENAME TO " + m_table); }

    // A copy would rename the table back a second time, when the hidden name no longer exists.
    // Declaring these also leaves the class without a move constructor.
    HiddenTable(const HiddenTable &) = delete;
    HiddenTable &operator=(const HiddenTable &) = delete;

private:
    std::string m_table;
    std::function<void(const std::string &)> m_execute;
};

// Works on the one store of the suite. SetUp empties the sample tables but undoes no schema
// change, so a test that renames a table or column, or creates a table, must put that back itself.
class SampleEdgeTest : public testing::SharedSampleStoreTest
{
protected:
    HiddenTable hide(const char *table)
    {
        // Returned as a temporary, which C++17 builds directly in the caller's variable; that is
        // why this compiles for a class that can be neither copied nor moved. The lambda calls the
        // static execute and captures nothing, so the guard does not depend on the fixture object.
        return HiddenTable(table, [](const std::string &sql) { execute(sql.c_str()); });
    }

    // Collects the first column of every row in the query's own order, so a caller that compares
    // sequences needs an ORDER BY. The lambda holds only the pointer to the SQL, which must stay
    // valid until the awaited job ends; a string literal does.
    static std::vector<int> storedIntegers(const char *sql)
    {
        return awaitTask(store()->executeWithConnection([sql](Connection &connection) {
            std::vector<int> values;
            QueryResult result = connection.query(sql);
            // A result arrives in chunks, and an invalid chunk marks its end. Reading just the
            // first chunk would cut off longer results.
            for (DataChunk chunk = result.nextChunk(); chunk.isValid();
                 chunk = result.nextChunk()) {
                for (std::size_t row = 0; row < chunk.size(); ++row) {
                    values.push_back(static_cast<int>(chunk.column(0).int64At(row)));
                }
            }
            return values;
        }));
    }
};

// --- generic-period routing -------------------------------------------------------------------

TEST_F(SampleEdgeTest, GenericPeriodSendsEachKindToItsTable)
{
    const DateTime morning = DateTime::local(2025, 3, 1, 8);
    const DateTime nextDay = DateTime::local(2025, 3, 2, 0, 30);
    // One batch mixes all three kinds. The heart rates of sources 2 and 1 share the morning
    // instant and must both survive, while the NaN reading has an instant of its own, one second
    // later, so keeping it would show as a fourth row rather than hide behind another.
    awaitTask(saveGenericPeriod(store(),
                                {{morning, 61.99, Type::HeartRate, 2},
                                 {nextDay, 70, Type::HeartRate, 2},
                                 {morning, 55, Type::HeartRate, 1},
                                 {morning, 1.5, Type::Met, 0},
                                 {morning, 57.8, Type::Steps, 0},
                                 {nextDay, 12, Type::Steps, 9},
                                 {morning.add(std::chrono::seconds(1)),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  Type::HeartRate,
                                  2}}));

    // Heart rate: UTC instants (08:00 in Helsinki winter is 06:00 UTC), truncated, both sources.
    EXPECT_EQ(queryInt("SELECT hr FROM hr_samples WHERE source = 2 AND hour(timestamp) = 6"), 61);
    EXPECT_EQ(queryInt("SELECT hr FROM hr_samples WHERE source = 1"), 55);
    EXPECT_EQ(queryInt("SELECT count(*) FROM hr_samples"), 3); // NaN dropped
    // 00:30 on 2 March in Helsinki is 22:30 UTC on 1 March, so the stored hour is 22 and the
    // stored day is the one before the local day.
    EXPECT_EQ(queryInt("SELECT hour(timestamp) FROM hr_samples WHERE hr = 70"), 22);
    // MET and steps: the wall-clock time they carry; code 9 is "unknown" (6).
    EXPECT_EQ(queryInt("SELECT hour(timestamp) FROM met_samples"), 8);
    // 57.8 is cut to 57, not rounded to 58.
    EXPECT_EQ(queryInt("SELECT steps FROM step_samples WHERE integration = 0"), 57);
    EXPECT_EQ(queryInt("SELECT steps FROM step_samples WHERE integration = 6"), 12);
}

TEST_F(SampleEdgeTest, GenericHeartRateKeepsTheLastReadingOfEachSourceAndInstant)
{
    // 01:00 in Helsinki on 2 March is 23:00 UTC on 1 March: the UTC reading of that instant
    // has another day than the local one, and still the later of the two wins.
    const DateTime local = DateTime::local(2025, 3, 2, 1);
    const DateTime utc = local.toUtc();
    // 22:00 local is 20:00 UTC on 1 March, and 00:30 on 3 March is 22:30 UTC on 2 March. In time
    // order the instants are therefore evening, local, nextNight.
    const DateTime evening = DateTime::local(2025, 3, 1, 22);
    const DateTime nextNight = DateTime::local(2025, 3, 3, 0, 30);

    struct Case
    {
        const char *name;
        std::vector<GenericPeriodEntity> readings;
        /// (source, seconds since the epoch, bpm) in time order, then source.
        std::vector<std::array<std::int64_t, 3>> stored;
    };

    // Builds an expected row in the column order of the SELECT below. Seconds since the epoch do
    // not depend on the zone a time is expressed in, so a row built from the local time also
    // stands for the UTC reading of that instant.
    const auto row = [](int source, const DateTime &time, int bpm) {
        return std::array<std::int64_t, 3>{source, time.secondsSinceEpoch(), bpm};
    };
    // In the first case evening is read twice for source 2 and 61 replaces 60, while nextNight
    // keeps both 55 and 70 because their sources differ. In the second, codes 9 and 6 both end up
    // as source 6, so they compete for one row and the later 51 stays. The last two swap the order
    // of the same two readings to show that position in the batch decides, not the zone.
    const std::vector<Case> cases{
        {"days and sources interleaved, an instant read again",
         {{nextNight, 70, Type::HeartRate, 2},
          {evening, 60, Type::HeartRate, 2},
          {nextNight, 55, Type::HeartRate, 1},
          {evening, 61, Type::HeartRate, 2},
          {local, 65, Type::HeartRate, 2}},
         {row(2, evening, 61), row(2, local, 65), row(1, nextNight, 55), row(2, nextNight, 70)}},
        {"codes without a name are one source",
         {{evening, 50, Type::HeartRate, 9}, {evening, 51, Type::HeartRate, 6}},
         {row(6, evening, 51)}},
        {"UTC then local",
         {{utc, 50, Type::HeartRate, 0}, {local, 60, Type::HeartRate, 0}},
         {row(0, local, 60)}},
        {"local then UTC",
         {{local, 60, Type::HeartRate, 0}, {utc, 50, Type::HeartRate, 0}},
         {row(0, local, 50)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp empties the tables once per test, not per loop pass, so each case clears the rows
        // of the one before.
        execute("DELETE FROM hr_samples");
        awaitTask(saveGenericPeriod(store(), c.readings));
        const auto stored = awaitTask(store()->executeWithConnection([](Connection &connection) {
            std::vector<std::array<std::int64_t, 3>> rows;
            // The cast gives int64At a 64-bit integer column. Sorting by source after time settles
            // ties: at nextNight, source 1 comes before source 2, as the expected rows list them.
            QueryResult result =
                connection.query("SELECT source, epoch(timestamp)::BIGINT, hr FROM hr_samples "
                                 "ORDER BY timestamp, source");
            for (DataChunk chunk = result.nextChunk(); chunk.isValid();
                 chunk = result.nextChunk()) {
                for (std::size_t i = 0; i < chunk.size(); ++i) {
                    rows.push_back({chunk.column(0).int64At(i),
                                    chunk.column(1).int64At(i),
                                    chunk.column(2).int64At(i)});
                }
            }
            return rows;
        }));
        EXPECT_EQ(stored, c.stored);
    }
}

TEST_F(SampleEdgeTest, GenericPeriodWithoutHeartRateNeverTouchesItsTable)
{
    // The guard needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, and the table would be back before the save runs.
    const auto hidden = hide("hr_samples");
    const DateTime t = DateTime::local(2025, 3, 1, 8);
    awaitTask(saveGenericPeriod(store(), {{t, 1.5, Type::Met, 0}, {t, 10, Type::Steps, 0}}));
    EXPECT_EQ(queryInt("SELECT count(*) FROM met_samples"), 1);
    EXPECT_EQ(queryInt("SELECT count(*) FROM step_samples"), 1);
    EXPECT_THAT(messages(LogLevel::Error), ::testing::IsEmpty());
}

TEST_F(SampleEdgeTest, FailedHeartRateStopsTheRoutingAndIsReported)
{
    const auto hidden = hide("hr_samples");
    const DateTime t = DateTime::local(2025, 3, 1, 8);
    // The MET reading stands first in the batch, yet the count below is 0: being listed before the
    // failing heart rate does not get a reading stored.
    EXPECT_THROW(awaitTask(saveGenericPeriod(
                     store(), {{t, 1.5, Type::Met, 0}, {t, 60, Type::HeartRate, 1}})),
                 SampleStoreError);
    EXPECT_EQ(queryInt("SELECT count(*) FROM met_samples"), 0);
    EXPECT_THAT(messages(LogLevel::Error),
                Contains(QStringLiteral("Failed to save generic period samples to DuckDB")));
}

TEST_F(SampleEdgeTest, EmptyGenericPeriodNeedsNoStore)
{
    // With nothing to save, a null store must cause neither an exception nor an error message. An
    // exception from the task would surface through awaitTask and fail the test.
    awaitTask(saveGenericPeriod(nullptr, {}));
    EXPECT_THAT(messages(LogLevel::Error), ::testing::IsEmpty());
}

// --- range bounds -------------------------------------------------------------------------------

// Europe/Helsinki: 30 Mar 2025 has 23 hours (03:00 → 04:00), 26 Oct 2025 has 25 (04:00 → 03:00).
struct DayCase
{
    const char *name;
    DateTime day;
    // Real length of the local day, used to reach its last hour by elapsed time.
    int hours;
};

const DayCase dstDays[] = {
    {"spring forward", DateTime::local(2025, 3, 30), 23},
    {"fall back", DateTime::local(2025, 10, 26), 25},
    {"ordinary", DateTime::local(2025, 6, 10), 24},
};

TEST_F(SampleEdgeTest, HeartRateRangeKeepsItsStartAndDropsItsEndOnAnyDay)
{
    for (const DayCase &c : dstDays) {
        SCOPED_TRACE(c.name);
        execute("DELETE FROM hr_samples");
        const DateTime start = c.day;
        // A calendar step lands on the next local midnight. Adding 24 hours instead would give
        // 01:00 on 31 March for the 23-hour day and 23:00 on 26 October for the 25-hour day.
        const DateTime end = c.day.addCalendarDays(1);
        // Falls on 23:00 local time on each day: midnight plus 22 hours on 30 March, when the
        // clock skips an hour, and plus 24 hours on 26 October, when one repeats.
        const DateTime lastHour = start.add(std::chrono::hours(c.hours - 1));
        // 50 lies one second before the range and 54 exactly on its end, so both must be left out;
        // 51 on the start and 53 one second before the end must stay.
        const std::map<DateTime, int> data = {{start.add(std::chrono::seconds(-1)), 50},
                                              {start, 51},
                                              {lastHour, 52},
                                              {end.add(std::chrono::seconds(-1)), 53},
                                              {end, 54}};
        // Both sources hold the same five readings, so a range read that ignored its source
        // argument would return every bpm twice.
        awaitTask(saveHrSamples(store(),
                                {ContinuousHrData(data, start, QStringLiteral("garmin")),
                                 ContinuousHrData(data, start, QStringLiteral("apple_health"))}));

        const auto range =
            awaitTask(getHrSamplesForRange(store(), start, end, QStringLiteral("garmin")));
        std::vector<int> bpm;
        for (const HrSample &sample : range) {
            // A sample without a heart rate turns into -1 and fails the comparison instead of
            // being skipped.
            bpm.push_back(sample.hr.value_or(-1));
            EXPECT_EQ(sample.source, QStringLiteral("garmin"));
        }
        EXPECT_THAT(bpm, ElementsAre(51, 52, 53));
        EXPECT_EQ(range.front().timestamp.microsecondsSinceEpoch(), start.microsecondsSinceEpoch());

        // The day of each sample is its local calendar day, whatever its length.
        const auto byDate = awaitTask(getHrSamplesByDate(store(), start, end));
        ASSERT_EQ(byDate.size(), 1u);
        EXPECT_EQ(byDate.begin()->first, start);
        // No source is named in this read. Six stored rows lie within the day, three from each
        // source, and three samples come back.
        EXPECT_EQ(byDate.begin()->second.size(), 3u);
    }
}

TEST_F(SampleEdgeTest, WallClockRangesUseTheFieldsOfTheirBounds)
{
    for (const DayCase &c : dstDays) {
        SCOPED_TRACE(c.name);
        // The mapping table is cleared along with the samples, so no case starts with a mapping
        // left by the previous one.
        execute("DELETE FROM step_samples; DELETE FROM met_samples;"
                "DELETE FROM activity_samples; DELETE FROM activity_mapping;");
        const DateTime start = c.day;
        const DateTime end = c.day.addCalendarDays(1);
        const QDate date = c.day.date();
        // Built from clock fields, because 1439 minutes after midnight is 23:59 only on a 24-hour
        // day: it would be 00:59 of the next day on 30 March and 22:59 on 26 October.
        const DateTime lastMinute = DateTime::local(date.year(), date.month(), date.day(), 23, 59);
        const QString polar = QStringLiteral("polar");
        // The values name the positions: 1 is 23:59:59 of the day before, 2 the start, 3 the last
        // minute and 4 the end. A read that keeps its start and drops its end gives 2 and 3.
        std::vector<PeriodSample> samples = {{polar, start.add(std::chrono::seconds(-1)), 1},
                                             {polar, start, 2},
                                             {polar, lastMinute, 3},
                                             {polar, end, 4}};
        awaitTask(saveStepSamples(store(), samples));
        awaitTask(saveMetSamples(store(), samples));

        // The two readers share a signature and were given the same samples, so one loop holds
        // steps and MET to the same bounds.
        for (const auto &read : {getStepSamplesForRange, getMetSamplesForRange}) {
            const auto range = awaitTask(read(store(), start, end));
            std::vector<double> values;
            for (const PeriodSample &sample : range) {
                values.push_back(sample.value);
            }
            EXPECT_THAT(values, ElementsAre(2, 3));
        }

        // Polar step items carry epoch milliseconds: stored at their local wall-clock time.
        QStringList steps;
        for (const auto &[time, count] : {std::pair{start.add(std::chrono::seconds(-1)), 1},
                                          std::pair{start, 2},
                                          std::pair{lastMinute, 3},
                                          std::pair{end, 4}}) {
            // Each item is "milliseconds;count", and the items are joined by commas. For 10 June
            // the start is 21:00 UTC on 9 June, which gives "1749502800000;2".
            steps << QStringLiteral("%1;%2").arg(time.millisecondsSinceEpoch()).arg(count);
        }
        // All four items are saved under one day, including those for the second before it and for
        // the next midnight. The read below must go by the time of each item, not by the day it
        // was saved with.
        awaitTask(savePolarActivitySamples(store(), {start, steps.join(u','), QString()}));
        const auto days = awaitTask(getActivitySamplesForRange(store(), start, end, polar));
        ASSERT_EQ(days.size(), 1u);
        EXPECT_EQ(days.begin()->first, start);
        std::vector<double> values;
        for (const ActivitySampleEntry &entry : days.begin()->second) {
            values.push_back(entry.value);
        }
        EXPECT_THAT(values, ElementsAre(2, 3));

        // The same rows read by a list of days instead of a range; the result is keyed by the
        // day's start, and at() throws if that day is missing.
        const auto many = awaitTask(getMultipleActivitySamplesFromDuckDB(store(), {start}, polar));
        EXPECT_THAT(many.at(start).stepSamples.values, ElementsAre(2, 3));
    }
}

// --- continuous heart-rate record -------------------------------------------------------------

TEST(ContinuousHrDataTest, FormsListEveryEntryInTimeOrder)
{
    const DateTime first = DateTime::utc(2025, 3, 1, 6);
    const DateTime second = DateTime::utc(2025, 3, 1, 6, 0, 5);
    const DateTime day = DateTime::utc(2025, 3, 1);
    // The later entry is given first, so the forms below show that the order comes from the times
    // and not from the way the record was filled.
    const ContinuousHrData data({{second, 62}, {first, 60}}, day, QStringLiteral("oura"));

    // Entry times appear as ISO text and the day as epoch milliseconds. Comparing the whole text
    // also fixes the order of the members.
    EXPECT_EQ(data.toJson(),
              R"({"data":{"2025-03-01T06:00:00.000Z":60,"2025-03-01T06:00:05.000Z":62},)"
              R"("date":1740787200000,"integration":"oura"})");
    const auto prefixed = data.toMapDomainPrefixed();
    ASSERT_EQ(prefixed.size(), 2u);
    // One object per entry, with the record's day left out. The time is that of the entry:
    // 1740787200000 for midnight plus 6 hours, or 21600000 ms, gives 1740808800000, and both time
    // members carry it.
    EXPECT_EQ(prefixed[0].dump(),
              R"({"continuous_hr.value":60,"continuous_hr.integration":"oura",)"
              R"("continuous_hr.timestamp":1740808800000,"continuous_hr.time":1740808800000})");
    EXPECT_EQ(prefixed[1]["continuous_hr.value"], 62);
    EXPECT_EQ(data.toString(),
              QStringLiteral("ContinuousHrData(data: {2025-03-01 06:00:00.000Z: 60, "
                             "2025-03-01 06:00:05.000Z: 62}, date: 2025-03-01 00:00:00.000Z, "
                             "integration: oura)"));
    // A record without entries still writes its day and source, with an empty object for the data.
    EXPECT_EQ(ContinuousHrData({}, day, QStringLiteral("oura")).toJson(),
              R"({"data":{},"date":1740787200000,"integration":"oura"})");
}

TEST(ContinuousHrDataTest, EqualityComparesEveryField)
{
    const DateTime t = DateTime::utc(2025, 3, 1, 6);
    const DateTime day = DateTime::utc(2025, 3, 1);
    const ContinuousHrData base({{t, 60}}, day, QStringLiteral("oura"));

    struct Case
    {
        const char *name;
        ContinuousHrData other;
        bool equal;
    };

    // Each unequal case changes one thing from the base, so a comparison that skipped that field
    // would fail under its own name. In "local day" the instant is the same and only the zone form
    // differs, which already makes the records unequal.
    const Case cases[] = {
        {"same", ContinuousHrData({{t, 60}}, day, QStringLiteral("oura")), true},
        {"other bpm", ContinuousHrData({{t, 61}}, day, QStringLiteral("oura")), false},
        {"other instant",
         ContinuousHrData({{t.add(std::chrono::seconds(1)), 60}}, day, QStringLiteral("oura")),
         false},
        {"other day",
         ContinuousHrData({{t, 60}}, day.addCalendarDays(1), QStringLiteral("oura")),
         false},
        {"other source", ContinuousHrData({{t, 60}}, day, QStringLiteral("polar")), false},
        {"local day", ContinuousHrData({{t, 60}}, day.toLocal(), QStringLiteral("oura")), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base == c.other, c.equal);
    }
}

// --- failed writes keep what was stored ------------------------------------------------------

TEST_F(SampleEdgeTest, FailingStatementInsideSleepWriteRollsEverythingBack)
{
    // The read needs the source as well as the night's id; the Oura writer below takes only the
    // id, and its rows are found under "oura".
    const SleepSampleKey key{QStringLiteral("oura"), QStringLiteral("n1")};
    const DateTime start = DateTime::utc(2025, 3, 1, 22);
    awaitTask(saveOuraSleepSamples(store(),
                                   {.sleepId = key.id,
                                    .heartRate = QStringLiteral("50,51,52"),
                                    .hrv = QStringLiteral("30,31"),
                                    .heartRateStart = start,
                                    .hrvStart = start,
                                    .heartRateInterval = 300,
                                    .hrvInterval = 300}));

    // The write clears and upserts heart rate, then its last statement (dropping empty rows)
    // names "movement", which fails while the column is renamed.
    execute("ALTER TABLE sleep_samples RENAME COLUMN movement TO moved");
    // This write brings a single heart rate and no HRV. If any of it survived the failure, the
    // read below would show 70 or have lost some of the three old heart rates.
    EXPECT_THROW(awaitTask(saveOuraSleepSamples(store(),
                                                {.sleepId = key.id,
                                                 .heartRate = QStringLiteral("70"),
                                                 .heartRateStart = start,
                                                 .heartRateInterval = 300})),
                 SampleStoreError);
    // The old column name must be back before the read below, and before later tests use the
    // shared store.
    execute("ALTER TABLE sleep_samples RENAME COLUMN moved TO movement");

    const SleepSamplesData data = awaitTask(getSleepSamplesFromDuckDB(store(), key));
    EXPECT_THAT(data.hrSamples.values, ElementsAre(50, 51, 52));
    EXPECT_THAT(data.hrvSamples.values, ElementsAre(30, 31));
    EXPECT_EQ(queryInt("SELECT count(*) FROM sleep_mapping"), 1);

    // A write of a new night that fails leaves no mapping row behind either.
    execute("ALTER TABLE sleep_samples RENAME COLUMN movement TO moved");
    EXPECT_THROW(awaitTask(saveOuraSleepSamples(store(),
                                                {.sleepId = QStringLiteral("n2"),
                                                 .heartRate = QStringLiteral("70"),
                                                 .heartRateStart = start,
                                                 .heartRateInterval = 300})),
                 SampleStoreError);
    execute("ALTER TABLE sleep_samples RENAME COLUMN moved TO movement");
    // Still 1, the row of night n1. The first failed write reused an id that was already mapped,
    // so only a new id such as n2 can show a mapping row left behind.
    EXPECT_EQ(queryInt("SELECT count(*) FROM sleep_mapping"), 1);
}

TEST_F(SampleEdgeTest, ActivityDayReplacementLeavesExactlyTheNewRows)
{
    const DateTime day = DateTime::local(2025, 3, 1);
    const auto save = [&](const QStringList &steps, const QString &zones) {
        awaitTask(savePolarActivitySamples(store(), {day, steps.join(u','), zones}));
    };
    const std::int64_t ms = day.millisecondsSinceEpoch();
    // The offset counts minutes from local midnight: at(1, 11) is the item for 00:01 with 11
    // steps.
    const auto at = [ms](int minute, int value) {
        return QStringLiteral("%1;%2").arg(ms + minute * 60'000).arg(value);
    };
    // Minutes 0, 1, 2 with steps; minute 1 also with a zone.
    save({at(0, 10), at(1, 11), at(2, 12)}, QStringLiteral("%1;3;60").arg(ms + 60'000));
    // Minute 0 gone, minute 1 changed and without its zone, minute 2 kept, minute 3 new.
    const QStringList second = {at(1, 21), at(2, 12), at(3, 13)};
    save(second, QString());

    EXPECT_THAT(storedIntegers("SELECT minute(timestamp) FROM activity_samples ORDER BY timestamp"),
                ElementsAre(1, 2, 3));
    EXPECT_THAT(storedIntegers("SELECT steps FROM activity_samples ORDER BY timestamp"),
                ElementsAre(21, 12, 13));
    // Minute 1 had a zone after the first save and comes without one in the second. A write that
    // updated only the steps of a matching row would leave the old zone there, and the count would
    // be 1.
    EXPECT_EQ(queryInt("SELECT count(*) FROM activity_samples WHERE zone_index IS NOT NULL"
                       " OR zone_duration IS NOT NULL"),
              0);

    // The same day again changes nothing; an empty day removes every row.
    save(second, QString());
    EXPECT_EQ(queryInt("SELECT count(*) FROM activity_samples"), 3);
    // An empty list joins to an empty text, so neither steps nor zones are given; the writer takes
    // this as a day without samples, not as nothing to do.
    save({}, QString());
    EXPECT_EQ(queryInt("SELECT count(*) FROM activity_samples"), 0);
}

TEST_F(SampleEdgeTest, RangeReadGivesEachDayInTimeOrderWhateverTheStoredOrder)
{
    // Three days saved newest first, and one day's rows written in reverse minute order: the
    // range read sorts in memory, not in the store.
    const DateTime first = DateTime::local(2025, 3, 28);
    // Each value encodes its place as 10 * day + minute, so 21 is minute 1 of the third day, and a
    // wrong order shows in the numbers themselves.
    for (int day = 2; day >= 0; --day) {
        const DateTime start = first.addCalendarDays(day);
        QStringList steps;
        for (int minute = 0; minute < 3; ++minute)
            steps << QStringLiteral("%1;%2")
                         .arg(start.millisecondsSinceEpoch() + minute * 60'000)
                         .arg(10 * day + minute);
        awaitTask(savePolarActivitySamples(store(), {start, steps.join(u','), QString()}));
    }
    // Copies the rows out newest first and puts them back in that order. A DuckDB temporary table
    // belongs to the connection that made it, so these statements must share one; the final drop
    // frees the name in the shared store.
    execute("CREATE TEMP TABLE reversed AS SELECT * FROM activity_samples ORDER BY timestamp DESC");
    execute("DELETE FROM activity_samples");
    execute("INSERT INTO activity_samples SELECT * FROM reversed");
    execute("DROP TABLE reversed");

    const auto days = awaitTask(getActivitySamplesForRange(
        store(), first, first.addCalendarDays(3), QStringLiteral("polar")));
    std::vector<DateTime> keys;
    std::vector<double> values;
    for (const auto &[day, entries] : days) {
        keys.push_back(day);
        for (const ActivitySampleEntry &entry : entries)
            values.push_back(entry.value);
    }
    EXPECT_THAT(keys, ElementsAre(first, first.addCalendarDays(1), first.addCalendarDays(2)));
    EXPECT_THAT(values, ElementsAre(0, 1, 2, 10, 11, 12, 20, 21, 22));

    // Long ranges are read half a year at a time: the last minute before a window's end and
    // the first of the next come once each.
    const DateTime lastOfWindow = first.addCalendarDays(182);
    const DateTime firstOfNext = first.addCalendarDays(183);
    awaitTask(savePolarActivitySamples(
        store(),
        {lastOfWindow,
         QStringLiteral("%1;7").arg(lastOfWindow.millisecondsSinceEpoch() + 1439 * 60'000),
         QString()}));
    awaitTask(
        savePolarActivitySamples(store(),
                                 {firstOfNext,
                                  QStringLiteral("%1;8").arg(firstOfNext.millisecondsSinceEpoch()),
                                  QString()}));
    const auto year = awaitTask(getActivitySamplesForRange(
        store(), first, first.addCalendarDays(365), QStringLiteral("polar")));
    // The three March days plus the two around the window boundary. Days without samples get no
    // entry.
    ASSERT_EQ(year.size(), 5u);
    ASSERT_EQ(year.at(lastOfWindow).size(), 1u);
    EXPECT_EQ(year.at(lastOfWindow)[0].value, 7);
    // If a window included its own end, midnight of 27 September would be read by both windows and
    // this day would hold two entries.
    ASSERT_EQ(year.at(firstOfNext).size(), 1u);
    EXPECT_EQ(year.at(firstOfNext)[0].value, 8);
}

// --- JSON series maps ---------------------------------------------------------------------------

TEST(JsonObjectEntriesTest, MembersComeInDocumentOrder)
{
    struct Case
    {
        const char *name;
        const char *text;
        std::vector<std::string> keys;
        const char *values; // the member values as one JSON array
    };

    // Keys that look like numbers keep their written order, "10" before "2". A repeated key keeps
    // its first place but takes its last value, giving a, b with 3, 2. Only top-level members are
    // listed, and the object nested under "a" comes back as an empty one.
    const Case cases[] = {
        {"numbers", R"({"10": 1, "2": 2.5, "x": "a"})", {"10", "2", "x"}, R"([1,2.5,"a"])"},
        {"repeated key", R"({"a": 1, "b": 2, "a": 3})", {"a", "b"}, "[3,2]"},
        {"nested values",
         R"({"a": {"b": [1, 2]}, "c": [], "d": null})",
         {"a", "c", "d"},
         "[{},[],null]"},
        {"empty", "{}", {}, "[]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto entries = decodeJsonObjectEntries(c.text);
        // Must hold before the entries are dereferenced; a failed ASSERT leaves the whole test, so
        // later cases do not run.
        ASSERT_TRUE(entries.isSuccess());
        std::vector<std::string> keys;
        nlohmann::ordered_json values = nlohmann::ordered_json::array();
        for (const auto &[key, value] : *entries) {
            keys.push_back(key);
            values.push_back(value);
        }
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(values.dump(), c.values);
    }
}

TEST(JsonObjectEntriesTest, OtherTextsAreRefused)
{
    using Kind = JsonObjectError::Kind;
    // The kind tells well-formed JSON whose top level is not an object from text that does not
    // parse: a missing brace, trailing characters or no text at all.
    const std::pair<const char *, Kind> cases[] = {
        {"[1, 2]", Kind::NotObject},
        {"42", Kind::NotObject},
        {R"({"a": 1)", Kind::NotJson},
        {R"({"a": 1} x)", Kind::NotJson},
        {"", Kind::NotJson},
    };
    for (const auto &[text, kind] : cases) {
        SCOPED_TRACE(text);
        const auto entries = decodeJsonObjectEntries(text);
        ASSERT_FALSE(entries.isSuccess());
        EXPECT_EQ(entries.error().kind, kind);
        // Checks both directions: a parse failure must carry a message, and a value of the wrong
        // type must carry none.
        EXPECT_EQ(entries.error().message.isEmpty(), kind == Kind::NotObject);
    }
}

} // namespace
} // namespace tavrolo::samplestore
