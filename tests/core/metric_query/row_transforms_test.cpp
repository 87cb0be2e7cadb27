/*
 * Checks three steps that reshape query rows: merging rows of one day, rolling values up into time
 * buckets, and unfolding nested sample lists into rows of their own. Merging and rollup both take
 * a row's date from its fields and set the result's date to the start of its day or bucket. Both
 * return a result that can hold an error, so the tests assert success before they read rows,
 * whereas expanding samples returns rows directly.
 */
#include "core/metric_query/row_transforms.h"

#include <gtest/gtest.h>

namespace tavrolo::metric_query {
namespace {

using common::DateTime;

TEST(CombineRowsPerDayTest, MergesTheRowsOfADayIntoOneAtLocalMidnight)
{
    // The rows cover the cases of a merge: two times on one day, a row without a date, another
    // day, and a late row whose date is text under the key time.
    Rows rows = {Row{{"date", DateTime::local(2024, 5, 5, 9)}, {"sleep.hr_average", 50}},
                 Row{{"date", DateTime::local(2024, 5, 5, 12)},
                     {"sleep.hr_average", 52},
                     {"training.distance", 5000}},
                 Row{{"training.distance", 7}},
                 Row{{"date", DateTime::local(2024, 5, 6, 1)}, {"sleep.hr_average", 40}},
                 Row{{"time", "2024-05-05T18:00:00"}, {"sleep.hr_average", 55}}};
    const auto combined = combineRowsPerDay(rows);
    ASSERT_TRUE(combined);
    // Five rows give two days. The dateless row opens no group of its own, and the last row joins
    // 5 May although a row of 6 May stands in between.
    ASSERT_EQ(combined->size(), 2U);
    const Row &may5 = (*combined)[0];
    // The merged date follows the first row's other field, and fields seen later are appended. The
    // time key stays as an ordinary field even though it supplied the date.
    EXPECT_EQ(may5.keys(),
              QStringList({QStringLiteral("sleep.hr_average"),
                           QStringLiteral("date"),
                           QStringLiteral("training.distance"),
                           QStringLiteral("time")}));
    EXPECT_EQ(may5.value(u"date"), Value(DateTime::local(2024, 5, 5)));
    // The last value of the day wins: 50, then 52, then 55. No average is taken.
    EXPECT_EQ(may5.value(u"sleep.hr_average"), Value(55));
    // The 7 comes later than the 5000 but belongs to the row without a date, so it must not
    // overwrite it.
    EXPECT_EQ(may5.value(u"training.distance"), Value(5000));
    EXPECT_EQ((*combined)[1].value(u"date"), Value(DateTime::local(2024, 5, 6)));
}

// A key that names a date but holds unreadable text fails the whole merge, and the message quotes
// the text so the bad row can be found.
TEST(CombineRowsPerDayTest, UnreadableDateTextIsAnError)
{
    const auto combined = combineRowsPerDay({Row{{"date", "yesterday"}}});
    ASSERT_FALSE(combined);
    EXPECT_TRUE(combined.error().message.contains(u"yesterday"));
}

TEST(CombineRowsPerDayTest, KeysNamingDatesAndMillisecondsAreRead)
{
    // The first two rows are read from milliseconds and from a prefixed start_time key. The keys
    // weekday and sleep.timestamp do not count as dates, so their text causes no error and their
    // row is dropped. In a zone two hours ahead, 22:30 UTC is already 2 March, and a conversion to
    // local time would yield a second day.
    const Rows rows = {
        Row{{"sleep.start_time", DateTime::local(2024, 3, 1, 23).millisecondsSinceEpoch()}},
        Row{{"garmin.training.start_time", DateTime::utc(2024, 3, 1, 22, 30)}},
        Row{{"weekday", "not a date"}, {"sleep.timestamp", "not a date either"}}};
    const auto combined = combineRowsPerDay(rows);
    ASSERT_TRUE(combined);
    ASSERT_EQ(combined->size(), 1U);
    // A UTC date-time gives its UTC calendar day.
    EXPECT_EQ((*combined)[0].value(u"date"), Value(DateTime::local(2024, 3, 1)));
}

// One rollup input and the bucket start expected for it.
struct BucketCase
{
    RollupTimeframe timeframe;
    DateTime date;
    DateTime bucket;
};

TEST(ApplyRollupTest, BucketStartsPerTimeframe)
{
    const DateTime t = DateTime::local(2025, 1, 1, 13, 47, 38); // a Wednesday
    // Buckets are cut downwards: 13:47:38 falls to 13:47:35 for five seconds and to 13:45 for five
    // minutes. Weeks start on Monday, so Sunday 12 May goes back to 6 May while Monday 13 May is
    // its own start. Going from 31 March to 1 March must use calendar fields: where the clock
    // changed in between, subtracting 30 days and 12 hours of elapsed time would land an hour
    // early, in February.
    const BucketCase cases[] = {
        {RollupTimeframe::Second, t, t},
        {RollupTimeframe::FiveSecond, t, DateTime::local(2025, 1, 1, 13, 47, 35)},
        {RollupTimeframe::Min, t, DateTime::local(2025, 1, 1, 13, 47)},
        {RollupTimeframe::FiveMin, t, DateTime::local(2025, 1, 1, 13, 45)},
        {RollupTimeframe::Hour, t, DateTime::local(2025, 1, 1, 13)},
        {RollupTimeframe::Day, t, DateTime::local(2025, 1, 1)},
        {RollupTimeframe::Week, t, DateTime::local(2024, 12, 30)},
        {RollupTimeframe::Week, DateTime::local(2024, 5, 12, 10), DateTime::local(2024, 5, 6)},
        {RollupTimeframe::Week, DateTime::local(2024, 5, 13, 10), DateTime::local(2024, 5, 13)},
        {RollupTimeframe::Month, t, DateTime::local(2025, 1, 1)},
        {RollupTimeframe::Month, DateTime::local(2024, 3, 31, 12), DateTime::local(2024, 3, 1)},
        {RollupTimeframe::Year, DateTime::local(2024, 3, 31, 12), DateTime::local(2024, 1, 1)},
        // DST starts in Helsinki on 31 March 2024: midnight stays midnight.
        {RollupTimeframe::Day, DateTime::local(2024, 3, 31, 23, 30), DateTime::local(2024, 3, 31)},
        {RollupTimeframe::Week, DateTime::local(2024, 4, 2, 8), DateTime::local(2024, 4, 1)},
    };
    for (const BucketCase &c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString() + " "
                     + rollupTimeframeText(c.timeframe).toStdString());
        // With a single row, the value plays no part and only the bucket date is under test.
        const auto rolled =
            applyRollup({Row{{"date", c.date}, {"v", 1}}}, RollupType::Sum, c.timeframe);
        ASSERT_TRUE(rolled);
        ASSERT_EQ(rolled->size(), 1U);
        EXPECT_EQ((*rolled)[0].value(u"date"), Value(c.bucket));
    }
}

// Both days lie in 2025, yet their week begins on 30 December 2024, so the bucket carries a date
// of the previous year.
TEST(ApplyRollupTest, WeekOfNewYearGivesOneRowOnTheMondayBefore)
{
    const Rows rows = {Row{{"date", DateTime::local(2025, 1, 1)}, {"v", 1}},
                       Row{{"date", DateTime::local(2025, 1, 2)}, {"v", 2}}};
    // From the values 1 and 2, the average is 1.5 and the count is 2, the number of values and not
    // their sum.
    const std::pair<RollupType, Value> cases[] = {
        {RollupType::Avg, Value(1.5)},
        {RollupType::Max, Value(2)},
        {RollupType::Min, Value(1)},
        {RollupType::Sum, Value(3)},
        {RollupType::Count, Value(2)},
    };
    for (const auto &[type, expected] : cases) {
        SCOPED_TRACE(rollupTypeName(type).toStdString());
        const auto rolled = applyRollup(rows, type, RollupTimeframe::Week);
        ASSERT_TRUE(rolled);
        ASSERT_EQ(rolled->size(), 1U);
        EXPECT_EQ((*rolled)[0].value(u"date"), Value(DateTime::local(2024, 12, 30)));
        EXPECT_EQ((*rolled)[0].value(u"v"), expected);
    }
}

// Four rows of one day fall into one bucket even though their domainType differs. Fields may be
// missing from some rows, and a field first seen in a later row, such as sleep.hr, must still
// reach the result.
TEST(ApplyRollupTest, MixedNumbersTextsAndKeysOfLaterRows)
{
    const Rows rows = {
        Row{{"domainType", "training"},
            {"date", DateTime::local(2024, 5, 5, 8)},
            {"type", "run"},
            {"d", 1}},
        Row{{"domainType", "training"},
            {"date", DateTime::local(2024, 5, 5, 9)},
            {"type", "ride"},
            {"d", 2.5}},
        Row{{"domainType", "sleep"}, {"date", DateTime::local(2024, 5, 5, 1)}, {"sleep.hr", 50}},
        Row{{"domainType", "training"},
            {"date", DateTime::local(2024, 5, 5, 18)},
            {"d", std::int64_t(9'223'372'036'854'775'807)}}};
    const auto sum = applyRollup(rows, RollupType::Sum, RollupTimeframe::Day);
    ASSERT_TRUE(sum);
    ASSERT_EQ(sum->size(), 1U);
    const Row &day = (*sum)[0];
    // Text cannot be summed, so the first text of the bucket is kept: training and run.
    EXPECT_EQ(day.value(u"domainType"), Value("training"));
    EXPECT_EQ(day.value(u"type"), Value("run"));
    EXPECT_TRUE(day.value(u"d").isDouble()) << "an overflowing integer sum becomes a real";
    EXPECT_EQ(day.value(u"sleep.hr"), Value(50));

    const auto count = applyRollup(rows, RollupType::Count, RollupTimeframe::Day);
    ASSERT_TRUE(count);
    // Count looks at each field by itself: d occurs in three rows, type in two and sleep.hr in
    // one.
    EXPECT_EQ((*count)[0].value(u"d"), Value(3));
    EXPECT_EQ((*count)[0].value(u"type"), Value(2));
    EXPECT_EQ((*count)[0].value(u"sleep.hr"), Value(1));
    // The domainType is kept as a label and is not counted, although all four rows have it.
    EXPECT_EQ((*count)[0].value(u"domainType"), Value("training"));
}

TEST(ApplyRollupTest, SingleRowStillRollsUpAndRecordKeepsRows)
{
    const Rows one = {Row{{"date", DateTime::local(2024, 5, 5, 8)}, {"v", 4}, {"t", "x"}}};
    const auto count = applyRollup(one, RollupType::Count, RollupTimeframe::Day);
    ASSERT_TRUE(count);
    // A lone row takes the same path as many: the count of v is 1, not its value 4, and the date
    // still moves to midnight.
    EXPECT_EQ((*count)[0].value(u"v"), Value(1));
    EXPECT_EQ((*count)[0].value(u"t"), Value(1));
    EXPECT_EQ((*count)[0].value(u"date"), Value(DateTime::local(2024, 5, 5)));

    const Rows two = {one[0], Row{{"v", 5}}};
    // The Record timeframe returns the rows untouched, including the one without a date that a
    // bucketed rollup would drop.
    EXPECT_EQ(*applyRollup(two, RollupType::Sum, RollupTimeframe::Record), two);
    EXPECT_TRUE(applyRollup({}, RollupType::Sum, RollupTimeframe::Day)->empty());
}

TEST(ApplyRollupTest, RowsWithoutDateAreDroppedAndCountsOfFourRows)
{
    Rows rows;
    for (int hour : {1, 5, 9, 20})
        rows.push_back(Row{{"domainType", "activity"},
                           {"date", DateTime::local(2024, 2, 2, hour)},
                           {"activity.steps", hour * 100},
                           {"activity.kind", "walk"}});
    // This row has a value but no date, so the count must stay at 4 rather than reach 5.
    rows.push_back(Row{{"activity.steps", 99}});
    const auto rolled = applyRollup(rows, RollupType::Count, RollupTimeframe::Day);
    ASSERT_TRUE(rolled);
    ASSERT_EQ(rolled->size(), 1U);
    EXPECT_EQ((*rolled)[0].value(u"activity.steps"), Value(4));
    EXPECT_EQ((*rolled)[0].value(u"activity.kind"), Value(4));
    EXPECT_EQ((*rolled)[0].value(u"domainType"), Value("activity"));
}

// Sample rows come before the row they were taken from. Their domainType is the part of the key
// before the dot, which replaces any value the sample brought along, so x becomes activity.
TEST(ExpandSampleResponseTest, SamplesBecomeRowsBeforeTheirRow)
{
    const Rows rows = {Row{{"id", "s1"},
                           {"activity.hr_samples",
                            ValueList{Row{{"time", "t1"}, {"domainType", "x"}, {"hr", 60}},
                                      Row{{"time", "t2"}, {"hr", 61}}}},
                           {"activity.steps", 10},
                           {"activity.met_samples", nullptr},
                           {"activity.step_samples", ValueList{1, 2}}}};
    const Rows expanded = expandSampleResponse(rows);
    ASSERT_EQ(expanded.size(), 3U);
    EXPECT_EQ(expanded[0], (Row{{"time", "t1"}, {"domainType", "activity"}, {"hr", 60}}));
    EXPECT_EQ(expanded[1], (Row{{"time", "t2"}, {"hr", 61}, {"domainType", "activity"}}));
    // The sample keys are removed even when they yield no rows, as with null or a list of plain
    // numbers. The remaining row gains no domainType.
    EXPECT_EQ(expanded[2], (Row{{"id", "s1"}, {"activity.steps", 10}}));
}

} // namespace
} // namespace tavrolo::metric_query
