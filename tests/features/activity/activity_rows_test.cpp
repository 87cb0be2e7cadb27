/*
 * Turns stored Oura, Polar and Garmin days into the rows the metric query engine works with, and
 * checks which providers appear, in what order, with which columns and when samples are read.
 * Small builders make one stored day per provider, SetUp saves four of them over two days, and
 * most tests then read them back through one helper with differing options. The last test goes
 * through the domain source instead, to see that a request's range, variables and providers arrive
 * unchanged. Step counts differ by provider (8000, 7000, 6000), so a value also shows where it
 * came from.
 */
#include "features/activity/activity_rows.h"

#include "data/database/garmin_daily_activity_entities_table.h"
#include "data/database/oura_activity_summary_table.h"
#include "data/database/polar_activity_summary_table.h"
#include "data/samplestore/activity/activity_samples_writer.h"
#include "features/activity/activity_domain_source.h"
#include "support/texts_of.h"
#include "tests/features/activity/health_store_fixture.h"

#include <gtest/gtest.h>

namespace tavrolo::activity {
namespace {

using common::DateTime;
using metric_query::Row;
using metric_query::Value;
using tavrolo::testing::awaitTask;

// The three activity times add up to 4,259 seconds, which is 70 minutes and 59 seconds. The 59 is
// there so that rounding up instead of cutting to whole minutes would show as 71.
database::OuraActivity ouraDay(const QString &id, DateTime day)
{
    database::OuraActivity row;
    row.id = id;
    row.day = day;
    row.steps = 8000;
    row.totalCalories = 2500;
    row.lowActivityTime = 3000;
    row.mediumActivityTime = 1200;
    row.highActivityTime = 59;
    row.metSampleTimeStamp = day;
    return row;
}

// The duration is ISO 8601 text such as "PT1H30M". It is a parameter because one stored day needs
// a real duration and the other an empty one.
database::PolarActivity polarDay(std::int64_t id, DateTime day, const QString &duration)
{
    database::PolarActivity row;
    row.id = id;
    row.date = day;
    row.created = day;
    row.activeSteps = 7000;
    row.calories = 2300;
    row.duration = duration;
    return row;
}

// Calories come as an active part and a BMR part, with no total. The active time of 3,659 seconds
// is one second short of 61 minutes, so it must read as 60.
database::GarminDailyActivity garminDay(const QString &id, DateTime day)
{
    database::GarminDailyActivity row;
    row.summaryId = id;
    row.day = day;
    row.steps = 6000;
    row.activeKilocalories = 500;
    row.bmrKilocalories = 1700;
    row.activeTimeInSeconds = 3659;
    // An empty JSON object: the day has no heart rate samples.
    row.timeOffsetHeartRateSamples = QStringLiteral("{}");
    return row;
}

// Holds an Oura and a Polar day on 6 May, and a Polar and a Garmin day on 7 May. The second Polar
// day has an empty duration.
class ActivityRowsTest : public tavrolo::testing::HealthStoreTest
{
protected:
    void SetUp() override
    {
        store(ouraDay(QStringLiteral("o-1"), DateTime::local(2024, 5, 6)));
        store(polarDay(1, DateTime::local(2024, 5, 6), QStringLiteral("PT1H30M")));
        store(polarDay(2, DateTime::local(2024, 5, 7), QString()));
        store(garminDay(QStringLiteral("g-1"), DateTime::local(2024, 5, 7)));
    }

    // Queries both stored days. The end is the midnight that starts 7 May, which still takes in
    // the rows stamped with that midnight. The sample store passed in counts its jobs, so a test
    // can tell whether a query touched it.
    std::vector<Row> rows(ActivityRowsOptions options)
    {
        return awaitTask(
            getActivitySummariesForRangeMap({.database = m_database, .sampleStore = m_counting},
                                            DateTime::local(2024, 5, 6),
                                            DateTime::local(2024, 5, 7),
                                            std::move(options)));
    }

    // Gives one name per row in result order, repeats included, so a comparison checks both the
    // order and the number of rows.
    static QStringList integrationsOf(const std::vector<Row> &rows)
    {
        return tavrolo::testing::textsOf(
            rows, [](const Row &row) { return row.value(u"integration").toText(); });
    }
};

TEST_F(ActivityRowsTest, ProvidersComeInFixedOrderAndGarminOnlyWhenNamed)
{
    // With no providers named, the Garmin day is left out although it lies in the range. "polar"
    // appears twice because two Polar days are stored.
    EXPECT_EQ(integrationsOf(rows({.getSamples = false})), (QStringList{"oura", "polar", "polar"}));
    // The list names Garmin before Polar, yet Polar comes first: the list selects providers and
    // does not order them. "apple_health" has no rows here and adds none.
    EXPECT_EQ(integrationsOf(rows({.getSamples = false,
                                   .integrations = QStringList{"garmin", "polar", "apple_health"},
                                   .variables = QStringList{"activity.steps"}})),
              (QStringList{"polar", "polar", "garmin"}));
}

TEST_F(ActivityRowsTest, VariablesSelectTheirProviderColumnsOnly)
{
    // A variable that starts with a provider's name fills the column for that provider alone, and
    // the column drops the prefix. The other providers still return their rows, but without the
    // column.
    const auto steps = rows({.getSamples = false,
                             .integrations = QStringList{"oura", "polar", "garmin"},
                             .variables = QStringList{"oura.activity.steps"}});
    ASSERT_EQ(steps.size(), 4U);
    EXPECT_EQ(steps[0].value(u"activity.steps"), Value(8000));
    // Checks that the column is absent, which is stricter than finding it empty.
    for (std::size_t i = 1; i < steps.size(); ++i)
        EXPECT_FALSE(steps[i].contains(u"activity.steps")) << i;

    // Garmin has no total column: "calories_total" reads its BMR under its own name.
    const auto calories = rows({.getSamples = false,
                                .integrations = QStringList{"garmin"},
                                .variables = QStringList{"activity.calories_total"}});
    ASSERT_EQ(calories.size(), 1U);
    EXPECT_EQ(calories[0].value(u"activity.calories_bmr"), Value(1700));
    EXPECT_FALSE(calories[0].contains(u"activity.calories_total"));
    // The domain and the day were not among the variables asked for; they come with the row
    // anyway.
    EXPECT_EQ(calories[0].value(u"domainType"), Value("activity"));
    EXPECT_EQ(calories[0].value(u"activity.date"), Value(DateTime::local(2024, 5, 7)));
}

TEST_F(ActivityRowsTest, ActiveMinutesOfEachProvider)
{
    // Expected values follow the fixed provider order, so the two Polar days sit between Oura and
    // Garmin. An empty duration gives 0 and not a missing column.
    const auto all = rows({.getSamples = false,
                           .integrations = QStringList{"oura", "polar", "garmin"},
                           .variables = QStringList{"activity.active_time_minutes"}});
    ASSERT_EQ(all.size(), 4U);
    const std::int64_t expected[] = {
        70, // Oura (3,000 + 1,200 + 59) s
        90, // Polar "PT1H30M"
        0,  // Polar empty duration
        60, // Garmin 3,659 s
    };
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].value(u"activity.active_time_minutes"), Value(expected[i])) << i;
        // Polar's minutes are worked out from its duration, but nobody asked for that column, so
        // it must not turn up in the result.
        EXPECT_FALSE(all[i].contains(u"activity.duration")) << i;
    }
}

TEST_F(ActivityRowsTest, AnEmptyVariableListSelectsIdAndDayAndNoSamples)
{
    openSampleStore();
    awaitTask(samplestore::saveOuraActivitySamples(m_counting,
                                                   {.id = QStringLiteral("o-1"),
                                                    .met = QStringLiteral("[1.0, 2.0]"),
                                                    .activityClasses = QStringLiteral("12"),
                                                    .start = DateTime::local(2024, 5, 6)}));
    // Taken after the samples are saved, so that the writing does not count and a change can come
    // only from the query below.
    const int jobsBefore = m_counting->jobs();
    // An empty variable list is not the same as none given: it asks for no activity columns at
    // all. Samples are then skipped even though they are requested, and the job count stays as it
    // was.
    const auto bare = rows({.getSamples = true, .variables = QStringList{}});
    EXPECT_EQ(m_counting->jobs(), jobsBefore);
    ASSERT_EQ(bare.size(), 3U);
    // List equality also fixes the order of the keys, not just which ones are present.
    EXPECT_EQ(bare[0].keys(),
              (QStringList{"activity.id", "activity.date", "domainType", "integration"}));

    // Asked for samples, the Oura row carries its day's stored records.
    const auto withSamples = rows({.getSamples = true,
                                   .integrations = QStringList{"oura"},
                                   .variables = QStringList{"activity.steps"}});
    ASSERT_EQ(withSamples.size(), 1U);
    const Value &samples = withSamples[0].value(u"activity.duckdb_samples");
    ASSERT_TRUE(samples.isList());
    // Must hold before the first record is read, as front() on an empty list is undefined.
    EXPECT_FALSE(samples.toList().empty());
    EXPECT_EQ(samples.toList().front().toMap().keys(),
              (QStringList{"timestamp", "metric", "value"}));
}

TEST_F(ActivityRowsTest, TheDomainSourcePassesTheEngineRequestOn)
{
    // Only the database is given; this request reads no samples.
    ActivityDomainSource source({.database = m_database});
    const auto items =
        awaitTask(source.fetch({.domain = QStringLiteral("activity"),
                                .range = {DateTime::local(2024, 5, 6), DateTime::local(2024, 5, 6)},
                                .fetchVariables = QStringList{"activity.steps"},
                                .integrations = QStringList{"polar"}}));
    // The range takes in the row stamped at the next midnight too.
    ASSERT_EQ(items.size(), 2U);
    // An item can hold something other than a row, and std::get throws if it does, which fails the
    // test.
    EXPECT_EQ(std::get<Row>(items[0]).value(u"activity.steps"), Value(7000));
    EXPECT_EQ(std::get<Row>(items[0]).value(u"integration"), Value("polar"));
}

} // namespace
} // namespace tavrolo::activity
