/*
 * Pins the step that turns raw rows into the points of one chart series. Rows are dated by the
 * axis entry, gathered into buckets, reduced by the series' calculation and trimmed to the chart's
 * range; cumulative series first get running totals, which are also written into the raw rows of
 * the result. Period-over-period comparison moves dates to other years and restarts the totals.
 * The last test holds the background run to the same result as the direct call.
 */
#include "runtime/worker_pool.h"
#include "series_test_support.h"
#include "support/await_task.h"
#include "support/scoped_time.h"

namespace tavrolo::chart_core::series_test {
namespace {

DateTime day(int year, int month, int dayOfMonth)
{
    return DateTime::local(year, month, dayOfMonth);
}

TEST(SeriesDataProcessorTest, EpochMillisecondsReadAsTheirLocalMoment)
{
    const auto result = processed(inputOf(
        XAxisType::Minute, seriesOf("v"), {Row{{"time", std::int64_t{1717113600000}}, {"v", 4}}}));
    ASSERT_EQ(result.seriesData.size(), 1u);
    // The comparison is made in UTC, so the expected moment does not depend on the time zone of
    // the machine.
    EXPECT_EQ(bucketOf(result.seriesData[0], "time").toUtc(), DateTime::utc(2024, 5, 31));
    // The reduced value is stored under the variable's key with the calculation as suffix.
    EXPECT_EQ(result.seriesData[0]["v.sum"], 4);
}

TEST(SeriesDataProcessorTest, AnUnreadableDateLeavesTheSeriesEmpty)
{
    const auto result = processed(inputOf(XAxisType::Date,
                                          seriesOf("v"),
                                          {Row{{"date", "05.03.2024"}, {"v", 4}}},
                                          std::nullopt,
                                          true));
    // A date that is not ISO text takes its row out of the points and the statistics, but the raw
    // row itself is still handed back.
    EXPECT_TRUE(result.seriesData.empty());
    EXPECT_EQ(result.statistics, widget_spec::MetricStatistics::empty());
    EXPECT_EQ(result.data.size(), 1u);
}

// One table entry: the buckets and the values run in parallel, so the first value belongs to the
// first bucket.
struct BucketCase
{
    const char *what;
    XAxisType axis;
    CalculationType calculation;
    Rows rows;
    std::optional<widget_spec::TavroloTimeRange> range;
    const char *bucketKey;
    std::vector<DateTime> buckets;
    std::vector<Json> values;
};

// The range is tested against buckets, and the rule depends on their size. A week or month that
// merely overlaps the start stays whole: with a start on 2 May the week's minimum is still the 1
// from 1 May, and a month keeps 3 + 1 + 5 = 9 although its rows lie before the 20th. An hour is
// judged by its beginning, so the 10:00 bucket goes when the range starts at 10:30, even with a
// row at exactly that time.
TEST(SeriesDataProcessorTest, RowsBecomeOnePointPerBucket)
{
    // The rows are out of order on purpose, and the last one has no date: its 100 must not reach
    // any sum, average or maximum.
    const Rows twoDays{Row{{"date", "2024-05-02T18:00:00"}, {"v", 3}},
                       Row{{"date", "2024-05-01T08:00:00"}, {"v", 1}},
                       Row{{"date", "2024-05-02T07:00:00"}, {"v", 5}},
                       Row{{"v", 100}}};
    // 2 May holds 3 and 5, so its sum is 8 and its average 4; both days fall in the week of Monday
    // 29 April. By the hour a cumulative series is summed within its bucket, 2 + 3 = 5 and then 1,
    // with no total carried over, and the text value gives no 11:00 bucket. Intra-day samples of
    // different days share one hour, placed on the first day: at 10 the zero is dropped and (4 +
    // 8) / 2 = 6.
    const BucketCase cases[] = {
        {"sum per day",
         XAxisType::Date,
         CalculationType::Sum,
         twoDays,
         std::nullopt,
         "date",
         {day(2024, 5, 1), day(2024, 5, 2)},
         {1.0, 8.0}},
        {"average per day",
         XAxisType::Date,
         CalculationType::Average,
         twoDays,
         std::nullopt,
         "date",
         {day(2024, 5, 1), day(2024, 5, 2)},
         {1.0, 4.0}},
        {"max per week",
         XAxisType::Week,
         CalculationType::Max,
         twoDays,
         std::nullopt,
         "week",
         {day(2024, 4, 29)},
         {5.0}},
        {"week overlapping a Thursday start stays",
         XAxisType::Week,
         CalculationType::Min,
         twoDays,
         rangeOf(day(2024, 5, 2), day(2024, 5, 31)),
         "week",
         {day(2024, 4, 29)},
         {1.0}},
        {"month overlapping a start on the 20th stays",
         XAxisType::Month,
         CalculationType::Sum,
         twoDays,
         rangeOf(day(2024, 5, 20), day(2024, 6, 30)),
         "month",
         {day(2024, 5, 1)},
         {9.0}},
        {"days outside the range go",
         XAxisType::Date,
         CalculationType::Sum,
         twoDays,
         rangeOf(day(2024, 5, 2), day(2024, 5, 2)),
         "date",
         {day(2024, 5, 2)},
         {8.0}},
        {"hour buckets",
         XAxisType::Hour,
         CalculationType::Cumulative,
         {Row{{"time", "2024-05-01T10:30:00"}, {"v", 2}},
          Row{{"time", "2024-05-01T10:45:00"}, {"v", 3}},
          Row{{"time", "2024-05-01T11:10:00"}, {"v", "x"}},
          Row{{"time", "2024-05-01T12:10:00"}, {"v", 1}}},
         std::nullopt,
         "time",
         {DateTime::local(2024, 5, 1, 10), DateTime::local(2024, 5, 1, 12)},
         {5.0, 1.0}},
        {"hour bucket before a start at 10:30 goes",
         XAxisType::Hour,
         CalculationType::Sum,
         {Row{{"time", "2024-05-01T10:30:00"}, {"v", 2}},
          Row{{"time", "2024-05-01T12:10:00"}, {"v", 1}}},
         rangeOf(DateTime::local(2024, 5, 1, 10, 30), day(2024, 5, 2)),
         "time",
         {DateTime::local(2024, 5, 1, 12)},
         {1.0}},
        {"intra-day samples by hour, zeros dropped",
         XAxisType::IntraDay,
         CalculationType::Average,
         {Row{{"v", Row{{"2024-05-01T10:05:00", 4}, {"2024-05-01T10:35:00", 0}}}},
          Row{{"v", Row{{"2024-05-02T09:05:00", 6}, {"2024-05-02T10:15:00", 8}}}}},
         std::nullopt,
         "time",
         {DateTime::local(2024, 5, 1, 9), DateTime::local(2024, 5, 1, 10)},
         {6.0, 6.0}},
    };
    for (const BucketCase &c : cases) {
        SCOPED_TRACE(c.what);
        const auto result =
            processed(inputOf(c.axis, seriesOf("v", c.calculation), c.rows, c.range));
        EXPECT_EQ(bucketsOf(result.seriesData, c.bucketKey), c.buckets);
        EXPECT_EQ(valuesOf(result.seriesData, "v"), c.values);
    }
}

TEST(SeriesDataProcessorTest, CategoryAndRecordAxes)
{
    const Rows rows{Row{{"training.type", "run"}, {"v", 2}, {"date", "2024-05-01"}},
                    Row{{"training.type", "bike"}, {"v", 3}},
                    Row{{"training.type", "run"}, {"v", 4}, {"date", "2024-05-02"}}};
    SeriesDataInput byType = inputOf(XAxisType::Category, seriesOf("v"), rows);
    // The short name "type" finds the entry "training.type". The two runs add up to 2 + 4 = 6, and
    // bike comes first although the rows begin with run.
    byType.graphConfig.xAxis = QStringLiteral("type");
    const auto categories = processed(byType);
    EXPECT_EQ(valuesOf(categories.seriesData, "category"), (std::vector<Json>{"bike", "run"}));
    EXPECT_EQ(valuesOf(categories.seriesData, "v"), (std::vector<Json>{3.0, 6.0}));

    // Without a field the first entry of each row decides.
    const auto firstEntry = processed(inputOf(XAxisType::Category, seriesOf("v"), rows));
    EXPECT_EQ(firstEntry.seriesData.size(), 2u);

    // Records are not gathered: each row becomes a point with its position and its own value. A
    // row without a date still counts and gets a null time.
    const auto records = processed(inputOf(XAxisType::Record, seriesOf("v"), rows));
    EXPECT_EQ(valuesOf(records.seriesData, "index"), (std::vector<Json>{0, 1, 2}));
    EXPECT_TRUE(records.seriesData[1]["time"].is_null());
    EXPECT_EQ(valuesOf(records.seriesData, "v"), (std::vector<Json>{2, 3, 4}));
    EXPECT_FALSE(records.seriesData[0].contains("id"));

    // A session's record keeps the session's id, plain or prefixed, for its point's menu.
    const Rows sessions{Row{{"training.id", "ride-1"}, {"v", 2}},
                        Row{{"id", "ride-2"}, {"training.id", "other"}, {"v", 3}},
                        Row{{"garmin.training.id", "ride-3"}, {"v", 4}},
                        Row{{"training.id", metric_query::Value()}, {"v", 5}}};
    // In the second row the plain "id" wins over "training.id". A null id is the same as none, so
    // the last record has no "id" entry at all.
    const auto sessionRecords = processed(inputOf(XAxisType::Record, seriesOf("v"), sessions));
    ASSERT_EQ(sessionRecords.seriesData.size(), 4u);
    EXPECT_EQ(sessionRecords.seriesData[0]["id"], "ride-1");
    EXPECT_EQ(sessionRecords.seriesData[1]["id"], "ride-2");
    EXPECT_EQ(sessionRecords.seriesData[2]["id"], "ride-3");
    EXPECT_FALSE(sessionRecords.seriesData[3].contains("id"));
}

TEST(SeriesDataProcessorTest, PeriodOverPeriodShiftsRowsOntoTheAnchorYears)
{
    struct Case
    {
        const char *what;
        DateTime seriesEnd;
        std::vector<DateTime> expected;
    };

    // Rows of 29 Feb 2024 and 1 Jan 2025; the chart's range starts in 2025.
    const Case cases[] = {
        {"366 days and 23 hours shift by whole years",
         DateTime::local(2025, 1, 1, 23),
         {day(2025, 2, 28), day(2026, 1, 1)}},
        {"367 days fold into the anchor year",
         day(2025, 1, 2),
         {day(2025, 1, 1), day(2025, 2, 28)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TavroloVariable variable = seriesOf("v");
        variable.timeRange = rangeOf(day(2024, 1, 1), c.seriesEnd);
        SeriesDataInput input = inputOf(XAxisType::Date,
                                        variable,
                                        {Row{{"date", "2024-02-29T12:00:00"}, {"v", 1}},
                                         Row{{"date", "2025-01-01T12:00:00"}, {"v", 2}}},
                                        rangeOf(day(2025, 1, 1), day(2025, 12, 31)));
        input.graphConfig.periodOverPeriodComparison = true;
        const auto result = processed(input);
        EXPECT_EQ(bucketsOf(result.seriesData, "date"), c.expected);
    }
}

TEST(SeriesDataProcessorTest, CumulativeSeriesCarryTheirTotalToTheEndOfTheRange)
{
    const auto result = processed(
        inputOf(XAxisType::Date,
                seriesOf("v", CalculationType::Cumulative),
                {Row{{"date", "2024-06-10"}, {"v", 4}}, Row{{"date", "2024-06-08"}, {"v", 1}}},
                rangeOf(day(2024, 6, 1), day(2024, 6, 15))));
    // Totals follow the dates and not the row order: 1 on the 8th, then 1 + 4 = 5 on the 10th. The
    // gap on the 9th gets no point; the carrying begins after the last row and runs up to and
    // including the 15th.
    std::vector<DateTime> expectedDays{day(2024, 6, 8)};
    for (int d = 10; d <= 15; ++d)
        expectedDays.push_back(day(2024, 6, d));
    EXPECT_EQ(bucketsOf(result.seriesData, "date"), expectedDays);
    EXPECT_EQ(valuesOf(result.seriesData, "v.cumulative"),
              (std::vector<Json>{1.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0}));
    // The running totals reach the caller through the raw rows.
    EXPECT_EQ(result.data[0].value(u"v.cumulative").toDouble(), 5.0);
}

TEST(SeriesDataProcessorTest, ACumulativeDayShowsItsLastTotal)
{
    struct Case
    {
        const char *what;
        Rows rows;
        std::vector<Json> expected;
    };

    // The first case runs 5, then 5 - 3 = 2, and the day shows 2; taking the largest total would
    // give 5. In the second the rows are listed backwards, so the order of times gives -2 and then
    // -3. Without negative values the total cannot fall, so the last one is also the largest.
    const Case cases[] = {
        {"up then down",
         {Row{{"date", "2024-06-10T08:00"}, {"v", 5}},
          Row{{"date", "2024-06-10T09:00"}, {"v", -3}}},
         {2.0}},
        {"all negative",
         {Row{{"date", "2024-06-10T09:00"}, {"v", -1}},
          Row{{"date", "2024-06-10T08:00"}, {"v", -2}}},
         {-3.0}},
        {"non-negative keeps the largest",
         {Row{{"date", "2024-06-10T08:00"}, {"v", 5}}, Row{{"date", "2024-06-10T09:00"}, {"v", 0}}},
         {5.0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto result =
            processed(inputOf(XAxisType::Date, seriesOf("v", CalculationType::Cumulative), c.rows));
        EXPECT_EQ(valuesOf(result.seriesData, "v"), c.expected);
    }
}

TEST(SeriesDataProcessorTest, RunningTotalsPassOverValuesThatAreNotNumbers)
{
    const Rows rows{Row{{"date", "2024-06-10"}, {"v", 2}},
                    Row{{"date", "2024-06-11"}, {"v", true}},
                    Row{{"date", "2024-06-12"}, {"v", Row{{"k", 1}}}},
                    Row{{"date", "2024-06-13"}, {"v", "text"}},
                    Row{{"date", "2024-06-14"}, {"v", 3}}};
    const auto result = processVariableData(
        inputOf(XAxisType::Date, seriesOf("v", CalculationType::Cumulative), rows));
    ASSERT_TRUE(result);
    // The three odd days show 0, but the running total is not reset by them: it goes from 2 to 2 +
    // 3 = 5. Their raw rows get no total, which the next check confirms for the boolean.
    EXPECT_EQ(valuesOf(result->seriesData, "v"), (std::vector<Json>{2.0, 0.0, 0.0, 0.0, 5.0}));
    EXPECT_FALSE(result->data[1].contains(u"v.cumulative"));
}

TEST(SeriesDataProcessorTest, CumulativeTotalsRestartEachYearUnderPeriodOverPeriod)
{
    SeriesDataInput input = inputOf(XAxisType::Date,
                                    seriesOf("v", CalculationType::Cumulative),
                                    {Row{{"date", "2023-12-31"}, {"v", 4}},
                                     Row{{"date", "2024-01-01"}, {"v", 1}},
                                     Row{{"v", 9}}});
    input.graphConfig.periodOverPeriodComparison = true;
    const auto result = processVariableData(input);
    ASSERT_TRUE(result);
    // The new year starts again at 1 and not at 4 + 1 = 5. The undated row belongs to no year, so
    // it gets no total and its 9 is added to none.
    EXPECT_EQ(result->data[0].value(u"v.cumulative").toDouble(), 4.0);
    EXPECT_EQ(result->data[1].value(u"v.cumulative").toDouble(), 1.0);
    EXPECT_FALSE(result->data[2].contains(u"v.cumulative"));
}

TEST(SeriesDataProcessorTest, CompositeSeriesCarryTheirChildrenAndTheirStatistics)
{
    TavroloVariable range = seriesOf("training.hr");
    range.type = widget_spec::GraphType::Range;
    TavroloVariable low = seriesOf("training.hr_min", CalculationType::Min);
    low.key = QStringLiteral("low");
    TavroloVariable high = seriesOf("training.hr_max", CalculationType::Max);
    high.key = QStringLiteral("high");
    range.children = {low, high};
    // The rows carry values under the children's keys, not under their metrics. Each child is
    // reduced by its own calculation, min(50, 40) = 40 and max(150, 170) = 170, and both land in
    // the same point.
    const auto result =
        processed(inputOf(XAxisType::Date,
                          range,
                          {Row{{"date", "2024-05-01"}, {"low", 50}, {"high", 150}},
                           Row{{"date", "2024-05-01"}, {"low", 40}, {"high", 170}}}));
    ASSERT_EQ(result.seriesData.size(), 1u);
    EXPECT_EQ(result.seriesData[0]["low"], 40.0);
    EXPECT_EQ(result.seriesData[0]["high"], 170.0);
    ASSERT_TRUE(result.childMetricStatistics.has_value());
    EXPECT_EQ(result.childMetricStatistics->at(QStringLiteral("high")).max, 170.0);
}

TEST(SeriesDataProcessorTest, TheWorkerPoolGivesTheInlineResult)
{
    Rows rows;
    // Dividing by 3 puts three rows on each day, and the days run from January 2020 to April 2022.
    // As the range goes on to 2023, the carried totals are part of the comparison, and the null
    // tags add a second kind of value to the rows.
    for (int i = 0; i < 2500; ++i) {
        rows.push_back(Row{{"date", DateTime::local(2020, 1, 1).addCalendarDays(i / 3)},
                           {"v", i % 7},
                           {"tag", i % 2 == 0 ? metric_query::Value("a") : metric_query::Value()}});
    }
    const SeriesDataInput input = inputOf(XAxisType::Week,
                                          seriesOf("v", CalculationType::Cumulative),
                                          rows,
                                          rangeOf(day(2020, 1, 1), day(2023, 1, 1)));
    // The task is given a pointer to this pool, so the pool has to outlive it; the result is
    // awaited here while the pool still exists.
    runtime::WorkerPool pool;
    const auto inPool = testing::awaitTask(processVariableDataInBackground(&pool, input));
    const auto inline_ = processVariableData(input);
    ASSERT_TRUE(inPool);
    ASSERT_TRUE(inline_);
    EXPECT_EQ(*inPool, *inline_);
    EXPECT_EQ(inPool->seriesData.size(), inline_->seriesData.size());
    // Two empty results would also be equal, so the comparison means something only if there are
    // points.
    EXPECT_FALSE(inPool->seriesData.empty());
}

} // namespace
} // namespace tavrolo::chart_core::series_test
