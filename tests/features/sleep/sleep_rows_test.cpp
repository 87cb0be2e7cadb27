/*
 * Checks the flat rows that metric queries get from stored nights: which keys they hold, how
 * computed fields are worked out, which columns are read and in which order providers answer. Most
 * tests store nights through the fixture and call rows(), which runs getSleepForRangeMap() over
 * one fixed range. Others look at the column selection directly, count sample store jobs, or
 * compare a run on a worker pool with one without. A second group at the end needs no store and
 * sends small rows through the key conversions.
 */
#include "features/sleep/sleep_metric_definitions.h"
#include "features/sleep/sleep_range_map.h"
#include "runtime/worker_pool.h"
#include "tests/features/sleep/sleep_store_fixture.h"

#include <gtest/gtest.h>

namespace tavrolo::sleep {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;

using metric_query::Row;
using metric_query::Value;
using testing::appleHealthNight;
using testing::garminNight;
using testing::ouraNight;
using testing::polarNight;

// Wide enough for the nights of all tests here. Its end is the midnight that opens 10 March, and a
// night dated that day still counts.
const DateTime rangeStart = DateTime::local(2024, 3, 1);
const DateTime rangeEnd = DateTime::local(2024, 3, 10);

// Sorted, so that comparing keys does not depend on the order in which a row was filled.
QStringList keysOf(const Row &row)
{
    QStringList keys = row.keys();
    keys.sort();
    return keys;
}

class SleepRowsTest : public testing::SleepStoreTest
{
protected:
    // Options are taken by value and moved into the query, so a caller can pass the same options
    // again.
    std::vector<Row> rows(SleepRangeMapOptions options)
    {
        return awaitTask(getSleepForRangeMap(services(), rangeStart, rangeEnd, std::move(options)));
    }

    // One night per provider on consecutive dates, 5 to 8 March, so a row can be traced to its
    // provider by date as well as by id.
    void storeOneNightEach()
    {
        store(ouraNight(QStringLiteral("o1"),
                        QStringLiteral("2024-03-05"),
                        DateTime::local(2024, 3, 4, 22, 0),
                        DateTime::local(2024, 3, 5, 6, 30)));
        store(polarNight(QStringLiteral("2024-03-06"),
                         DateTime::local(2024, 3, 5, 23, 0),
                         DateTime::local(2024, 3, 6, 7, 0)));
        store(appleHealthNight(QStringLiteral("a1"),
                               QStringLiteral("2024-03-07"),
                               DateTime::local(2024, 3, 6, 23, 15),
                               DateTime::local(2024, 3, 7, 6, 45)));
        store(garminNight(QStringLiteral("g1"),
                          QStringLiteral("2024-03-08"),
                          DateTime::local(2024, 3, 7, 23, 0),
                          DateTime::local(2024, 3, 8, 7, 0)));
    }
};

TEST_F(SleepRowsTest, WithoutVariablesRowsHoldTheirBaseValuesAndProvider)
{
    storeOneNightEach();
    const std::vector<Row> all = rows({});
    // Rows are grouped by provider in a fixed order, not sorted by time: Garmin's night of the 8th
    // comes before Apple Health's of the 7th.
    ASSERT_EQ(all.size(), 4u);
    // Oura, Polar, Garmin, Apple Health.
    EXPECT_EQ(all[0].value(u"integration"), Value("oura"));
    EXPECT_EQ(all[1].value(u"integration"), Value("polar"));
    EXPECT_EQ(all[2].value(u"integration"), Value("garmin"));
    EXPECT_EQ(all[3].value(u"integration"), Value("apple_health"));

    // The full list of keys, so a field that slips in without being asked for fails the test. The
    // id, date and integration stay without a prefix, and the rest sit under "sleep.".
    EXPECT_EQ(keysOf(all[0]),
              (QStringList{"date",
                           "id",
                           "integration",
                           "sleep.calendar_date",
                           "sleep.end_time",
                           "sleep.provider_key",
                           "sleep.provider_label",
                           "sleep.start_time"}));
    EXPECT_EQ(all[0].value(u"sleep.start_time"), Value(DateTime::local(2024, 3, 4, 22, 0)));
    EXPECT_EQ(all[0].value(u"sleep.provider_key"), Value("integration:oura"));
    EXPECT_EQ(all[0].value(u"sleep.calendar_date"), Value("2024-03-05"));
    // A Polar night's id is its date; its date also under "sleep.date".
    EXPECT_EQ(all[1].value(u"id"), Value("2024-03-06"));
    EXPECT_EQ(all[1].value(u"sleep.date"), Value("2024-03-06"));
    // An Apple Health row is told apart by the source that recorded it, so key and label both
    // include "Watch". The source name serves to build them but is not passed on as a field, as
    // the check below shows.
    EXPECT_EQ(all[3].value(u"sleep.provider_key"), Value("apple_health:Watch"));
    EXPECT_EQ(all[3].value(u"sleep.provider_label"), Value("Apple Health / Watch"));
    EXPECT_FALSE(all[3].contains(u"sleep.source_name"));
    // A Garmin row is the whole night in its metric form.
    EXPECT_EQ(all[2].value(u"domainType"), Value("sleep"));
    // Its id sits under the prefix, so code that reads the bare "id" finds nothing in a Garmin
    // row.
    EXPECT_EQ(all[2].value(u"sleep.id"), Value("g1"));
    EXPECT_EQ(all[2].value(u"sleep.calendar_date"), Value("2024-03-08"));
    EXPECT_FALSE(all[2].contains(u"id"));
}

TEST_F(SleepRowsTest, ComputedFieldsComeFromTheNightsStartAndEnd)
{
    storeOneNightEach();
    // The store holds nights of four providers, but naming one integration limits the result to
    // its single row.
    const std::vector<Row> oura =
        rows({.integration = QStringLiteral("oura"),
              .variables = {QStringLiteral("sleep.duration"),
                            QStringLiteral("sleep.weekday_number"),
                            QStringLiteral("sleep.start_time_from_midnight_minutes"),
                            QStringLiteral("sleep.end_time_from_midnight_minutes")}});
    ASSERT_EQ(oura.size(), 1u);
    // 22:00 to 06:30, whatever the stored total sleep time.
    EXPECT_EQ(oura[0].value(u"sleep.duration"), Value(std::int64_t{30600}));
    // Minutes on the clock of each day: 22:00 is 22 × 60 = 1320 and 06:30 is 6 × 60 + 30 = 390.
    // The evening start is not counted as negative, so the start can be larger than the end.
    EXPECT_EQ(oura[0].value(u"sleep.start_time_from_midnight_minutes"), Value(1320));
    EXPECT_EQ(oura[0].value(u"sleep.end_time_from_midnight_minutes"), Value(390));
    // 5 March 2024 was a Tuesday.
    EXPECT_EQ(oura[0].value(u"sleep.weekday_number"), Value(2));

    // Begins on Saturday evening and is dated Sunday, which tests the top of the weekday range:
    // Monday is 1 and Sunday 7, not 0. It also ends seven hours after rangeEnd and must still be
    // found.
    store(ouraNight(QStringLiteral("sunday"),
                    QStringLiteral("2024-03-10"),
                    DateTime::local(2024, 3, 9, 23, 0),
                    DateTime::local(2024, 3, 10, 7, 0)));
    const auto sunday = rows({.integration = QStringLiteral("oura"),
                              .variables = {QStringLiteral("sleep.weekday_number")}});
    ASSERT_EQ(sunday.size(), 2u);
    // The later night comes first within a provider.
    EXPECT_EQ(sunday[0].value(u"sleep.weekday_number"), Value(7));

    // Apple Health's alias reaches its stored column, yet the duration stays the time in bed.
    const SleepQuerySelection alias =
        buildSleepQuerySelection({},
                                 {},
                                 appleHealthSleepMetricDefinitions(),
                                 QStringList{QStringLiteral("total_sleep_duration")});
    EXPECT_EQ(alias.columns, QStringList{QStringLiteral("total_sleep_duration")});
    const auto apple = rows({.integration = QStringLiteral("apple_health"),
                             .variables = {QStringLiteral("sleep.total_sleep_duration")}});
    ASSERT_EQ(apple.size(), 1u);
    // From 23:15 to 06:45 is 7 h 30 min, or 27000 s. The row has "sleep.duration" although the
    // query asked for another field.
    EXPECT_EQ(apple[0].value(u"sleep.duration"), Value(std::int64_t{27000}));
}

TEST_F(SleepRowsTest, OneSelectedColumnFillsEveryFieldThatReadsIt)
{
    storeOneNightEach();
    // For Polar, awake_duration and total_interruption_duration are two names that read the same
    // column. Asked for together, they must select that column once while both remain requested
    // fields. The unknown name leaves no trace in either list.
    const SleepQuerySelection selection =
        buildSleepQuerySelection({},
                                 {QStringLiteral("start_time")},
                                 polarSleepMetricDefinitions(),
                                 QStringList{QStringLiteral("awake_duration"),
                                             QStringLiteral("total_interruption_duration"),
                                             QStringLiteral("no_such_field")});
    // The base column start_time comes first and is kept, but it does not count as a requested
    // field below.
    EXPECT_EQ(
        selection.columns,
        (QStringList{QStringLiteral("start_time"), QStringLiteral("total_interruption_duration")}));
    EXPECT_EQ(selection.requestedFields,
              (QSet<QString>{QStringLiteral("awake_duration"),
                             QStringLiteral("total_interruption_duration")}));

    const auto polar = rows({.integration = QStringLiteral("polar"),
                             .variables = {QStringLiteral("sleep.awake_duration")}});
    ASSERT_EQ(polar.size(), 1u);
    // Just awake_duration was asked for, yet its twin is filled too, because the column both of
    // them read has been loaded.
    EXPECT_EQ(polar[0].value(u"sleep.awake_duration"), Value(std::int64_t{1200}));
    EXPECT_EQ(polar[0].value(u"sleep.total_interruption_duration"), Value(std::int64_t{1200}));
    // Only what was asked for is read.
    EXPECT_FALSE(polar[0].contains(u"sleep.sleep_score"));
}

TEST_F(SleepRowsTest, ProvidersAreAskedInTheirOrderOnce)
{
    storeOneNightEach();
    // The answer follows the order of the request, not the default order in which Oura comes
    // first. A provider named twice is read once, so there are two rows rather than three.
    const auto ordered =
        rows({.integrations = QStringList{
                  QStringLiteral("polar"), QStringLiteral("polar"), QStringLiteral("oura")}});
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered[0].value(u"integration"), Value("polar"));
    EXPECT_EQ(ordered[1].value(u"integration"), Value("oura"));
    // A provider without sleep nights gives no rows and no error, while leaving the integration
    // unset reads all four.
    EXPECT_TRUE(rows({.integration = QStringLiteral("intervals")}).empty());
    EXPECT_TRUE(rows({.integration = QString()}).empty());
}

TEST_F(SleepRowsTest, GarminHeartRateIsOneSampleReadOnlyForAHeartRateField)
{
    // Opened before any night is stored, so that reads of heart rate have a store to go to.
    openSampleStore();
    storeOneNightEach();
    // A second Garmin night makes a single read for the whole result distinguishable from one read
    // per night.
    store(garminNight(QStringLiteral("g2"),
                      QStringLiteral("2024-03-09"),
                      DateTime::local(2024, 3, 8, 23, 0),
                      DateTime::local(2024, 3, 9, 6, 0)));
    // Taken after the nights are stored, so jobs caused by setting up do not count.
    const int before = m_counting->jobs();
    const auto scores = rows({.integration = QStringLiteral("garmin"),
                              .variables = {QStringLiteral("sleep.sleep_score")}});
    // A query for the score alone must not touch the sample store.
    EXPECT_EQ(m_counting->jobs(), before);
    ASSERT_EQ(scores.size(), 2u);
    // The field is still present, with 0 as its value, when heart rate was not read.
    EXPECT_EQ(scores[0].value(u"sleep.hr_average"), Value(std::int64_t{0}));

    const auto heartRate = rows({.integration = QStringLiteral("garmin"),
                                 .variables = {QStringLiteral("sleep.hr_average")}});
    // One more job for two nights: their heart rate is fetched together.
    EXPECT_EQ(m_counting->jobs(), before + 1);
    EXPECT_EQ(heartRate.size(), 2u);
}

// The application maps the rows on its pool: the same rows in the same order as on one thread.
TEST_F(SleepRowsTest, ThePoolGivesTheRowsOfOneThread)
{
    storeOneNightEach();
    // Thirty Oura nights that differ by a minute each, from 22:00 to 06:00 up to 22:29 to 06:29.
    // The dates cycle through 1 to 9 March, since night % 9 adds at most 8, which keeps the day to
    // one digit after the "0" in the text. With many rows of one provider, a pool that mixed up
    // their order would be noticed.
    for (int night = 0; night < 30; ++night)
        store(ouraNight(QStringLiteral("o-") + QString::number(night),
                        QStringLiteral("2024-03-0") + QString::number(1 + night % 9),
                        DateTime::local(2024, 3, 1, 22, night),
                        DateTime::local(2024, 3, 2, 6, night)));
    // Two computed fields and one heart rate field, so the rows compared hold more than their base
    // values.
    const SleepRangeMapOptions options{.variables = {QStringLiteral("sleep.duration"),
                                                     QStringLiteral("sleep.hr_average"),
                                                     QStringLiteral("sleep.weekday")}};
    const std::vector<Row> oneThread = rows(options);
    auto pool = std::make_shared<runtime::WorkerPool>();
    SleepServices pooled = services();
    // The pool is the one difference between the two runs; the store and the options are the same.
    pooled.pool = pool;
    const std::vector<Row> onThePool =
        awaitTask(getSleepForRangeMap(pooled, rangeStart, rangeEnd, options));
    // Stops the workers before the checks, so an early return from the assertion cannot skip it.
    // The rows are already complete at this point.
    pool->shutdown();
    // Thirty nights from the loop and one from each of the four providers.
    ASSERT_EQ(oneThread.size(), 34u);
    // Compares values and order alike.
    EXPECT_EQ(onThePool, oneThread);
}

} // namespace
} // namespace tavrolo::sleep

namespace tavrolo::sleep {
namespace {

using metric_query::Row;
using metric_query::Value;
using Entries = std::vector<std::pair<QString, Value>>;

// Fills the row in the order listed, which matters in the cases where two keys end up the same.
Row rowOf(const Entries &entries)
{
    Row row;
    for (const auto &[key, value] : entries)
        row.set(key, value);
    return row;
}

// Reads the row in its own order, so comparing the result with a list checks positions as well as
// values.
Entries entriesOf(const Row &row)
{
    Entries entries;
    for (const metric_query::RowEntry &entry : row)
        entries.emplace_back(entry.key, entry.value);
    return entries;
}

// A renamed key that meets another one leaves one entry, the later value.
TEST(SleepRowKeysTest, PrefixesRenameInOrderAndMergeKeysThatMeet)
{
    const struct
    {
        // A function pointer lets both conversions share one table and one loop.
        Row (*convert)(const Row &);
        Entries in;
        // addSleepPrefix turns "hr" into "sleep.hr" but leaves id, date, integration, tags and
        // keys that already have the prefix as they are; tags passes even with a null value. If
        // the input holds both "hr" and "sleep.hr", the one set last wins, whichever of the two it
        // is.
        Entries out;
    } cases[] = {
        {&addSleepPrefix,
         {{"hr", Value(1)},
          {"id", Value("n")},
          {"date", Value("2024-03-05")},
          {"integration", Value("oura")},
          {"tags", Value()},
          {"sleep.score", Value(2)}},
         {{"sleep.hr", Value(1)},
          {"id", Value("n")},
          {"date", Value("2024-03-05")},
          {"integration", Value("oura")},
          {"tags", Value()},
          {"sleep.score", Value(2)}}},
        {&addSleepPrefix, {{"sleep.hr", Value(1)}, {"hr", Value(2)}}, {{"sleep.hr", Value(2)}}},
        {&addSleepPrefix, {{"hr", Value(1)}, {"sleep.hr", Value(2)}}, {{"sleep.hr", Value(2)}}},
        {&convertToDomainPrefixed,
         {{"training.sleep.hr", Value(1)},
          {"sleep.hr_average", Value(2)},
          {"a.b", Value(3)},
          {"x.sleep", Value(4)},
          {"x.sleep.y.z", Value(5)},
          {"x.sleepy.z", Value(6)}},
         {{"sleep.hr", Value(1)},
          {"sleep.hr_average", Value(2)},
          {"a.b", Value(3)},
          {"x.sleep", Value(4)},
          {"sleep.y.z", Value(5)},
          {"x.sleepy.z", Value(6)}}},
        {&convertToDomainPrefixed,
         {{"sleep.hr", Value(1)}, {"x.sleep.hr", Value(2)}},
         {{"sleep.hr", Value(2)}}},
        {&convertToDomainPrefixed,
         {{"x.sleep.hr", Value(1)}, {"sleep.hr", Value(2)}},
         {{"sleep.hr", Value(2)}}},
    };

    // convertToDomainPrefixed drops what stands before a "sleep" part that has something after it:
    // "training.sleep.hr" becomes "sleep.hr" and "x.sleep.y.z" becomes "sleep.y.z". "x.sleep"
    // stays because nothing follows, and "x.sleepy.z" because the part has to match in full. Keys
    // that meet keep the later value here too.
    for (const auto &c : cases) {
        // The expected entries are listed in input order, so a renamed key has to keep its place.
        // The number of input entries is printed on failure to help find the case.
        EXPECT_EQ(entriesOf(c.convert(rowOf(c.in))), c.out) << entriesOf(rowOf(c.in)).size();
    }
}

} // namespace
} // namespace tavrolo::sleep
