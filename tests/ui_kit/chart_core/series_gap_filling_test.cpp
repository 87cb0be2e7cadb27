/*
 * Runs the series processor on small inputs and checks which buckets come back when a time range
 * has stretches without rows. The tests build an input with the shared helpers, pass it through
 * processed() and compare bucket starts, values or point counts. They cover day, week and month
 * axes, axes that stay unfilled, a reversed range, clock changes and the point cap. Where a test
 * depends on a zone, ScopedTimeZone comes before the first DateTime, because local times are
 * resolved in the zone then in force.
 */
#include "series_test_support.h"
#include "support/scoped_time.h"

#include <map>
#include <string>

namespace tavrolo::chart_core::series_test {
namespace {

// One input and the bucket starts it must give. bucketKey names the entry that holds the bucket,
// which follows the axis: date, week or month.
struct FillCase
{
    const char *what;
    XAxisType axis;
    Rows rows;
    DateTime start;
    DateTime end;
    const char *bucketKey;
    std::vector<DateTime> expected;
};

// The bounds widen to whole buckets. Sunday 3 March 2024 belongs to the week that began on Monday
// 26 February, and Tuesday 12 March to the one from 11 March, so that range gives three weeks.
// Likewise 30 January to 2 March gives the first days of January, February and March.
TEST(SeriesGapFillingTest, EmptyBucketsOfTheRangeGetEmptyPoints)
{
    const auto day = [](int y, int m, int d) { return DateTime::local(y, m, d); };
    const FillCase cases[] = {
        {"no rows, day axis",
         XAxisType::Date,
         {},
         day(2024, 3, 1),
         day(2024, 3, 3),
         "date",
         {day(2024, 3, 1), day(2024, 3, 2), day(2024, 3, 3)}},
        {"no rows, week axis from a Sunday",
         XAxisType::Week,
         {},
         day(2024, 3, 3),
         day(2024, 3, 12),
         "week",
         {day(2024, 2, 26), day(2024, 3, 4), day(2024, 3, 11)}},
        {"no rows, month axis",
         XAxisType::Month,
         {},
         day(2024, 1, 30),
         day(2024, 3, 2),
         "month",
         {day(2024, 1, 1), day(2024, 2, 1), day(2024, 3, 1)}},
        {"monthly rows for February only",
         XAxisType::Month,
         {Row{{"date", "2024-02-10"}, {"v", 1}}, Row{{"date", "2024-02-20"}, {"v", 2}}},
         day(2024, 1, 30),
         day(2024, 3, 2),
         "month",
         {day(2024, 1, 1), day(2024, 2, 1), day(2024, 3, 1)}},
        {"days around a row",
         XAxisType::Date,
         {Row{{"date", "2024-03-02"}, {"v", 1}}},
         day(2024, 3, 1),
         day(2024, 3, 3),
         "date",
         {day(2024, 3, 1), day(2024, 3, 2), day(2024, 3, 3)}},
    };
    for (const FillCase &c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = processed(
            inputOf(c.axis, seriesOf("v"), c.rows, rangeOf(c.start, c.end), /*fill=*/true));
        EXPECT_EQ(bucketsOf(result.seriesData, c.bucketKey), c.expected);
        // Statistics are present even for the cases without rows.
        EXPECT_TRUE(result.statistics.has_value());
    }
}

TEST(SeriesGapFillingTest, ARangeThatEndsBeforeItStartsAddsNothing)
{
    SeriesDataInput input = inputOf(XAxisType::Date, seriesOf("v"), {}, std::nullopt, true);
    // inputOf leaves graphConfig.timeRange unset here, so the reversed range, 5 March to 1 March,
    // comes in through fallbackDateRange.
    input.fallbackDateRange =
        widget_spec::DateTimeRange{DateTime::local(2024, 3, 5), DateTime::local(2024, 3, 1)};
    EXPECT_TRUE(processed(input).seriesData.empty());
}

TEST(SeriesGapFillingTest, AnEmptyPointHoldsTheBucketNullsAndTheMetric)
{
    const auto result =
        processed(inputOf(XAxisType::Date,
                          seriesOf("training.distance"),
                          {},
                          rangeOf(DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 1)),
                          true));
    // The end bound is inclusive: a range that starts and ends on 1 March still has one bucket.
    ASSERT_EQ(result.seriesData.size(), 1u);
    // Json keeps its keys in insertion order, so comparing the dumps also fixes the order of the
    // keys. The value is null both under the metric with its .sum suffix and under the plain
    // metric.
    EXPECT_EQ(result.seriesData[0].dump(),
              Json({{"date", DateTime::local(2024, 3, 1).millisecondsSinceEpoch()},
                    {"training.distance.sum", nullptr},
                    {"training.distance", nullptr},
                    {"variable", "training.distance"}})
                  .dump());
    EXPECT_EQ(result.statistics, widget_spec::MetricStatistics::empty());
}

TEST(SeriesGapFillingTest, OnlyCalendarAxesAreFilled)
{
    // The range and the fill flag are set as for a calendar axis, so the axis type alone keeps
    // these results empty.
    for (const XAxisType axis : {XAxisType::Hour, XAxisType::Minute, XAxisType::Category}) {
        const auto result =
            processed(inputOf(axis,
                              seriesOf("v"),
                              {},
                              rangeOf(DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 3)),
                              true));
        EXPECT_TRUE(result.seriesData.empty());
    }
}

TEST(SeriesGapFillingTest, ADaylightSavingChangeKeepsOnePointPerDayAtMidnight)
{
    const testing::ScopedTimeZone berlin("Europe/Berlin");
    const DateTime start = DateTime::local(2024, 3, 25);
    // The range spans 31 March, when Berlin clocks skip from 02:00 to 03:00: seven days in March
    // and two in April make nine.
    const DateTime end = DateTime::local(2024, 4, 2, 23, 59);
    const auto days =
        processed(inputOf(XAxisType::Date, seriesOf("v"), {}, rangeOf(start, end), true));
    ASSERT_EQ(days.seriesData.size(), 9u);
    for (std::size_t i = 0; i < days.seriesData.size(); ++i) {
        const DateTime day = bucketOf(days.seriesData[i], "date");
        // Index 7 asks for 32 March, which local() has to carry over to 1 April. Steps of 24 hours
        // would fail here, since midnight of 31 March plus 24 hours is 01:00 on 1 April.
        EXPECT_EQ(day, DateTime::local(2024, 3, 25 + static_cast<int>(i)));
        EXPECT_EQ(day.hour(), 0);
    }
    // The row of Wednesday 27 March falls in the week from Monday 25 March, and the week from 1
    // April is filled in. That second week must start at midnight too, although the first lasts
    // 167 hours.
    const auto weeks = processed(inputOf(XAxisType::Week,
                                         seriesOf("v"),
                                         {Row{{"date", "2024-03-27T10:00:00"}, {"v", 3}}},
                                         rangeOf(start, end),
                                         true));
    EXPECT_EQ(bucketsOf(weeks.seriesData, "week"),
              (std::vector{DateTime::local(2024, 3, 25), DateTime::local(2024, 4, 1)}));
}

// Hourly rows over the days of both changes: the day and hour buckets match what the zone
// itself says of each row, with 23 and 25 rows on the days that change.
TEST(SeriesGapFillingTest, HourlyRowsOverDaylightSavingChangesLandOnTheZonesDaysAndHours)
{
    struct ChangeCase
    {
        const char *zone;
        int month;
        int day;
    };

    const ChangeCase cases[] = {
        {"Europe/Helsinki", 3, 31},
        {"Europe/Helsinki", 10, 27},
        {"Europe/Berlin", 3, 31},
        {"Europe/Berlin", 10, 27},
    };
    for (const ChangeCase &c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.month));
        const testing::ScopedTimeZone zone(c.zone);
        // The 72 hours start at midnight of the day before the change. In March they split into
        // 24, 23, 24 and 1 rows over four days, in October into 24, 25 and 23 over three.
        const DateTime first = DateTime::local(2024, c.month, c.day - 1);
        Rows rows;
        std::map<std::pair<QDate, int>, int> rowsByHour;
        std::map<QDate, int> rowsByDay;
        for (int hour = 0; hour < 72; ++hour) {
            const DateTime time = first.add(std::chrono::hours(hour));
            rows.push_back(Row{{"time", time}, {"v", 1}});
            // The two rows of a repeated hour share a date and hour, so in October 72 rows make 71
            // hour buckets.
            ++rowsByHour[{time.date(), time.hour()}];
            ++rowsByDay[time.date()];
        }
        const auto days = processed(inputOf(XAxisType::Date, seriesOf("v"), rows));
        // Fatal on a mismatch, as the loop below moves the map iterator once per point and must
        // not pass the end. The map is sorted, so the points have to come in date order too.
        ASSERT_EQ(days.seriesData.size(), rowsByDay.size());
        auto day = rowsByDay.begin();
        for (const Json &point : days.seriesData) {
            const QDate date = day->first;
            EXPECT_EQ(bucketOf(point, "date"),
                      DateTime::local(date.year(), date.month(), date.day()));
            // Each row carries 1 and the series is summed, so the value is the number of rows in
            // the bucket.
            EXPECT_EQ(point.at("v").get<double>(), day->second);
            ++day;
        }
        EXPECT_EQ(rowsByDay[QDate(2024, c.month, c.day)], c.month == 3 ? 23 : 25);
        const auto hours = processed(inputOf(XAxisType::Hour, seriesOf("v"), rows));
        ASSERT_EQ(hours.seriesData.size(), rowsByHour.size());
        auto hour = rowsByHour.begin();
        for (const Json &point : hours.seriesData) {
            const auto &[date, hourOfDay] = hour->first;
            EXPECT_EQ(bucketOf(point, "time"),
                      DateTime::local(date.year(), date.month(), date.day(), hourOfDay));
            EXPECT_EQ(point.at("v").get<double>(), hour->second);
            ++hour;
        }
    }
}

TEST(SeriesGapFillingTest, FillingAndTheCumulativeExtensionStopAtTheCap)
{
    // The range holds 73,414 days; it has to exceed the cap for the size checks to mean anything.
    const DateTime start = DateTime::local(1900, 1, 1);
    const DateTime end = DateTime::local(2100, 12, 31);
    const Rows oneRow{Row{{"date", "1901-01-01"}, {"v", 1}}};
    const auto filled =
        processed(inputOf(XAxisType::Date, seriesOf("v"), oneRow, rangeOf(start, end), true));
    EXPECT_EQ(filled.seriesData.size(), maxFilledPointsPerSeries);
    const auto empty =
        processed(inputOf(XAxisType::Date, seriesOf("v"), {}, rangeOf(start, end), true));
    EXPECT_EQ(empty.seriesData.size(), maxFilledPointsPerSeries);
    // Filling is off here, so the cumulative extension alone lengthens the one-row series, up to
    // the same cap.
    const auto extended = processed(inputOf(
        XAxisType::Date, seriesOf("v", CalculationType::Cumulative), oneRow, rangeOf(start, end)));
    EXPECT_EQ(extended.seriesData.size(), maxFilledPointsPerSeries);
}

TEST(SeriesGapFillingTest, RowsOutsideTheRangeAreNotFilledAround)
{
    // The range limit runs first, so only rows inside it reach the filling.
    const auto result =
        processed(inputOf(XAxisType::Date,
                          seriesOf("v"),
                          {Row{{"date", "2024-03-02"}, {"v", 1}}},
                          rangeOf(DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 2)),
                          true));
    // 1 March has no row and gives null; 2 March, the last day of the range, keeps its own value.
    EXPECT_EQ(valuesOf(result.seriesData, "v"), (std::vector<Json>{nullptr, 1.0}));
}

} // namespace
} // namespace tavrolo::chart_core::series_test
