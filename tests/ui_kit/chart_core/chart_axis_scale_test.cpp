/*
 * Checks how chart axes get their ranges, steps and ticks, partly through the rounding and tick
 * helpers of ChartAxisScale and partly through compute, which turns series bundles and options
 * into one ChartAxisConfig. Small builders make the bundles from plain numbers, and dates pass
 * through millisOf because a time axis holds epoch milliseconds as doubles. Expected dates are
 * built with DateTime::local, so they follow the time zone in force. The last two tests set that
 * zone themselves, since they need a day with 25 hours.
 */
#include "ui_kit/chart_core/chart_axis_scale.h"

#include "support/scoped_time.h"

#include <gtest/gtest.h>

#include <set>

namespace tavrolo::chart_core {
namespace {

using common::DateTime;
using widget_spec::Json;
using widget_spec::XAxisType;

// A double holds whole numbers exactly up to 2^53, far above present epoch milliseconds, so dates
// can be compared without a tolerance.
double millisOf(const DateTime &dateTime)
{
    return static_cast<double>(dateTime.millisecondsSinceEpoch());
}

ChartSeriesBundle lineBundle(std::vector<std::vector<ChartSpot>> lines,
                             std::vector<ChartSeriesMeta> metas = {})
{
    ChartSeriesBundle bundle;
    // The parameter is a copy, so each list of spots can be moved out of it into the bundle.
    for (auto &spots : lines)
        bundle.lineSeries.push_back(ChartLineSeries{.spots = std::move(spots)});
    bundle.metas = std::move(metas);
    return bundle;
}

// Each pair becomes one group with a single rod up to y. Without metas the bars count for the
// primary axis.
ChartSeriesBundle barBundle(std::vector<std::pair<int, double>> bars,
                            std::vector<ChartSeriesMeta> metas = {})
{
    ChartSeriesBundle bundle{.kind = ChartChartKind::Bar};
    for (const auto &[x, y] : bars)
        bundle.barGroups.push_back(ChartBarGroup{.x = x, .rods = {ChartBarRod{.toY = y}}});
    bundle.metas = std::move(metas);
    return bundle;
}

// Both ends land on multiples of the step, with some headroom added first: 97 passes 100 and ends
// at 120 on steps of 20, while 3 in the last case stops at 4 on steps of 2.
TEST(ChartAxisScaleTest, FinalizedYRangesArePaddedOntoNiceSteps)
{
    struct Case
    {
        const char *what;
        double min;
        double max;
        // A wish that the data can override: 80 to 100 still starts at 75, and -7 to 3 reaches
        // down to -8 so that no value is cut off.
        bool fromZero;
        ChartRange expected;
    };

    const Case cases[] = {
        {"0 to 97, own baseline", 0, 97, false, {-20, 120}},
        {"0 to 97 from zero", 0, 97, true, {0, 120}},
        {"80 to 100: zero dropped, the tie keeps divisor 5", 80, 100, true, {75, 105}},
        {"a single value", 5, 5, false, {4, 6}},
        {"bars of 0 to 10 before the zero line", 0, 10, false, {-2, 12}},
        {"nothing: 0 to 1 from zero", 0, 1, true, {0, 1.2}},
        {"nothing: 0 to 1", 0, 1, false, {-0.2, 1.2}},
        {"negative data from zero", -7, 3, true, {-8, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ChartRange range = ChartAxisScale::finalizeYRange(c.min, c.max, c.fromZero);
        EXPECT_DOUBLE_EQ(range.first, c.expected.first);
        EXPECT_DOUBLE_EQ(range.second, c.expected.second);
    }
}

TEST(ChartAxisScaleTest, NiceStepsAreOneTwoTwoAndAHalfOrFiveTimesAPowerOfTen)
{
    const std::pair<double, double> cases[] = {
        {0, 1}, {-3, 1}, {1, 1}, {1.5, 2}, {2.4, 2.5}, {3, 5}, {7, 10}, {0.18, 0.2}, {420, 500}};
    for (const auto &[x, expected] : cases) {
        SCOPED_TRACE(x);
        EXPECT_DOUBLE_EQ(ChartAxisScale::niceStep(x), expected);
    }
}

// The raw step is range / n. Its leading figure gives 1 below 1.5, 2 below 3, 5 below 7 and 10
// from there on. Unlike niceStep this can round down: 11.6 / 4 = 2.9 gives 2, so an axis may get
// more than n steps.
TEST(ChartAxisScaleTest, RoundedValueStepsFollowTheShareOfTheirPowerOfTen)
{
    struct Case
    {
        int n;
        double range;
        double expected;
    };

    const Case cases[] = {
        {4, 0, 1},      // empty range
        {4, -5, 1},     // reversed range
        {4, 5.6, 1},    // raw 1.4: one
        {4, 6, 2},      // raw 1.5: two
        {4, 11.6, 2},   // raw 2.9: two
        {4, 12, 5},     // raw 3: five (niceStep would give 5 too, but 2.5 for 2.4)
        {4, 9.6, 2},    // raw 2.4: two, where niceStep gives 2.5
        {4, 27.6, 5},   // raw 6.9: five
        {4, 28, 10},    // raw 7: ten
        {2, 0.5, 0.2},  // raw 0.25
        {3, 1200, 500}, // raw 400
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.n << " over " << c.range);
        EXPECT_DOUBLE_EQ(ChartAxisScale::roundedValueStep(c.n, c.range), c.expected);
    }
}

// Ranges and steps are in seconds. The result is the first step not below range / n: 240 / 4 = 60
// still fits a minute, while 241 / 4 = 60.25 moves on to 120. Beyond the list, 10801 / 1 rounds up
// to four hours, 14400.
TEST(ChartAxisScaleTest, ClockTimeStepsTakeTheFirstListedStepThenWholeHours)
{
    struct Case
    {
        int n;
        double range;
        double expected;
    };

    const Case cases[] = {
        {4, 100, 60},    // under a minute
        {4, 240, 60},    // exactly a minute
        {4, 241, 120},   // just over
        {2, 1800, 900},  // half an hour in two
        {0, 1800, 1800}, // no label count counts as one
        {3, 3 * 7200, 7200},
        {2, 3 * 10800, 18000}, // 4.5 h rounds up to 5 whole hours
        {1, 3 * 3600 + 1, 14400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.n << " over " << c.range);
        EXPECT_DOUBLE_EQ(ChartAxisScale::clockTimeStep(c.n, c.range), c.expected);
    }
}

TEST(ChartAxisScaleTest, WithoutBundlesTheAxesSpanTheDefaults)
{
    // With no data both axes start from 0 to 1. Only y is padded afterwards, which is where 1.2
    // comes from.
    const ChartAxisConfig config =
        ChartAxisScale::compute({}, {.startYAxisFromZero = true, .xAxisType = XAxisType::Hour});
    EXPECT_EQ(config.minX, 0);
    EXPECT_EQ(config.maxX, 1);
    EXPECT_DOUBLE_EQ(config.minY, 0);
    EXPECT_DOUBLE_EQ(config.maxY, 1.2);
    // An hour axis splits its range into five equal parts, here of 0.2, so there are six ticks
    // with both ends.
    EXPECT_EQ(config.xTicks.size(), 6U);
    EXPECT_FALSE(config.hasSecondaryAxis);
    EXPECT_FALSE(config.secondaryMinY);
    EXPECT_FALSE(config.secondaryMaxY);
}

// finalizeYRange alone turns 0 to 10 into -2 to 12 when no zero start is asked for. For bars
// compute has to bring the lower end back to 0, or the rods would start above the foot of the
// plot.
TEST(ChartAxisScaleTest, BarsOfDataThatAreNotNegativeStartAtZero)
{
    const ChartAxisConfig config =
        ChartAxisScale::compute({barBundle({{0, 0}, {1, 10}})},
                                {.startYAxisFromZero = false, .xAxisType = XAxisType::Record});
    EXPECT_DOUBLE_EQ(config.minY, 0);
    EXPECT_DOUBLE_EQ(config.maxY, 12);
    EXPECT_EQ(config.minX, 0);
    EXPECT_EQ(config.maxX, 1);
}

TEST(ChartAxisScaleTest, GapsWidenNothing)
{
    // The x range comes from the two real spots alone. Tick 3 has no spot either: record ticks are
    // the whole numbers within the range.
    const ChartAxisConfig config = ChartAxisScale::compute(
        {lineBundle({{{2, 10}, ChartSpot::gap(), {4, 20}}})}, {.xAxisType = XAxisType::Record});
    EXPECT_EQ(config.minX, 2);
    EXPECT_EQ(config.maxX, 4);
    EXPECT_EQ(config.xTicks, (std::vector<double>{2, 3, 4}));
}

TEST(ChartAxisScaleTest, ASecondarySeriesGetsARangeAlignedToThePrimaryGrid)
{
    // The primary 0 to 90 pads to 100, five steps of 20. The secondary range must have five steps
    // as well, so 6.5 gets steps of 2 and a top of 10, and each grid line then has a round value
    // on both axes.
    const ChartSeriesBundle bundle =
        lineBundle({{{0, 0}, {1, 90}}, {{0, 0}, {1, 6.5}}},
                   {ChartSeriesMeta{.displayName = QStringLiteral("a")},
                    ChartSeriesMeta{.displayName = QStringLiteral("b"), .isSecondaryAxis = true}});
    const ChartAxisConfig config = ChartAxisScale::compute(
        {bundle}, {.startYAxisFromZero = true, .xAxisType = XAxisType::Record});
    // An ASSERT, because the secondary bounds are optionals that are dereferenced below.
    ASSERT_TRUE(config.hasSecondaryAxis);
    EXPECT_DOUBLE_EQ(config.minY, 0);
    EXPECT_DOUBLE_EQ(config.maxY, 100);
    EXPECT_DOUBLE_EQ(*config.secondaryMinY, 0);
    EXPECT_DOUBLE_EQ(*config.secondaryMaxY, 10);
}

TEST(ChartAxisScaleTest, SecondaryBarsKeepTheirOwnRangeFromZero)
{
    // The zero start of bars applies on the secondary axis too, giving 0 to 12 and not -2 to 12.
    // It does not carry over to the empty primary axis, whose lower end is therefore -0.2.
    const ChartAxisConfig config = ChartAxisScale::compute(
        {barBundle({{0, 0}, {1, 10}}, {ChartSeriesMeta{.isSecondaryAxis = true}})},
        {.startYAxisFromZero = false, .xAxisType = XAxisType::Record});
    ASSERT_TRUE(config.hasSecondaryAxis);
    EXPECT_DOUBLE_EQ(*config.secondaryMinY, 0);
    EXPECT_DOUBLE_EQ(*config.secondaryMaxY, 12);
    // Nothing lies on the primary axis: it takes the default range.
    EXPECT_DOUBLE_EQ(config.minY, -0.2);
    EXPECT_DOUBLE_EQ(config.maxY, 1.2);
}

TEST(ChartAxisScaleTest, TheSelectedRangeWidensTheXRangeUnlessPeriodOverPeriod)
{
    const DateTime start = DateTime::local(2024, 3, 1);
    const DateTime end = DateTime::local(2024, 3, 31);
    // The data covers 10 to 12 March only, so bounds of 1 and 31 March can come from nothing but
    // the selected range.
    const ChartSeriesBundle bundle = lineBundle({{{millisOf(DateTime::local(2024, 3, 10)), 1},
                                                  {millisOf(DateTime::local(2024, 3, 12)), 2}}});
    ChartScaleOptions options{.rangeStart = start, .rangeEnd = end, .xAxisType = XAxisType::Date};
    const ChartAxisConfig widened = ChartAxisScale::compute({bundle}, options);
    EXPECT_EQ(widened.minX, millisOf(start));
    EXPECT_EQ(widened.maxX, millisOf(end));

    // The same options are used again so that this flag is the only difference between the two
    // results.
    options.periodOverPeriodComparison = true;
    const ChartAxisConfig own = ChartAxisScale::compute({bundle}, options);
    EXPECT_EQ(own.minX, millisOf(DateTime::local(2024, 3, 10)));
    EXPECT_EQ(own.maxX, millisOf(DateTime::local(2024, 3, 12)));
}

// The default x range 0 to 1 would otherwise stretch an empty chart back to 1970.
TEST(ChartAxisScaleTest, WithoutDataTheSelectedRangeAloneSpansTheChart)
{
    const DateTime start = DateTime::local(2024, 3, 1);
    const DateTime end = DateTime::local(2024, 3, 4);
    const ChartAxisConfig config = ChartAxisScale::compute(
        {}, {.rangeStart = start, .rangeEnd = end, .xAxisType = XAxisType::Date});
    EXPECT_EQ(config.minX, millisOf(start));
    EXPECT_EQ(config.maxX, millisOf(end));
    // Three whole days give a tick at each midnight from 1 to 4 March, both ends included.
    EXPECT_EQ(config.xTicks.size(), 4U);
}

TEST(ChartAxisScaleTest, CategoryLabelsAreTheMappedXValuesAsText)
{
    const std::vector<Json> rows{Json{{"category", "Run"}}, Json{{"category", 7}}, Json::object()};
    ChartScaleOptions options{.categories = rows, .xAxisType = XAxisType::Category};
    // The branches return different types, so the lambda must name its return type. A row without
    // a category yields an empty value instead of failing.
    options.xValueMapper = [](const Json &row, int) -> metric_query::Value {
        if (!row.contains("category"))
            return {};
        const Json &value = row["category"];
        if (value.is_string())
            return QString::fromStdString(value.get<std::string>());
        return value.get<std::int64_t>();
    };
    // No bundle is needed: labels come from the rows, keyed by row index. The third row keeps its
    // entry with an empty text, so the keys have no holes.
    const ChartAxisConfig config = ChartAxisScale::compute({}, options);
    const std::map<int, QString> expected{
        {0, QStringLiteral("Run")}, {1, QStringLiteral("7")}, {2, QString()}};
    EXPECT_EQ(config.categoryLabels, expected);

    // Rows and mapper are still set, yet a record axis makes no labels from them.
    options.xAxisType = XAxisType::Record;
    EXPECT_TRUE(ChartAxisScale::compute({}, options).categoryLabels.empty());
}

TEST(ChartAxisScaleTest, CopyWithReplacesOnlyTheXFields)
{
    ChartAxisConfig config;
    config.maxY = 50;
    config.secondaryMaxY = 3;
    // The 9 lands in maxX, while minX gets no new value and stays as it was.
    const ChartAxisConfig copy = config.copyWith(std::vector<double>{1, 2}, 9, std::nullopt);
    EXPECT_EQ(copy.xTicks, (std::vector<double>{1, 2}));
    EXPECT_EQ(copy.maxX, 9);
    EXPECT_EQ(copy.minX, config.minX);
    EXPECT_EQ(copy.maxY, 50);
    EXPECT_EQ(copy.secondaryMaxY, 3);
}

// The tick distance grows with the range: three days get daily ticks, 30 days one every five days.
// A range shorter than one step still gets the tick at minX, and so does the empty range 5 to 5.
TEST(ChartAxisScaleTest, TicksFollowTheAxisType)
{
    const auto day = [](int d) { return millisOf(DateTime::local(2024, 3, d)); };

    struct Case
    {
        const char *what;
        double minX;
        double maxX;
        XAxisType type;
        std::vector<double> expected;
    };

    const Case cases[] = {
        {"date axis over three days",
         day(1),
         day(4),
         XAxisType::Date,
         {day(1), day(2), day(3), day(4)}},
        {"date axis over 30 days",
         day(1),
         day(31),
         XAxisType::Date,
         {day(1), day(6), day(11), day(16), day(21), day(26), day(31)}},
        {"date axis under a day", day(1), day(1) + 3'600'000, XAxisType::Date, {day(1)}},
        {"week axis over three weeks",
         day(4),
         day(25),
         XAxisType::Week,
         {day(4), day(11), day(18), day(25)}},
        {"week axis under a week", day(4), day(10), XAxisType::Week, {day(4)}},
        {"month axis within one month", day(5), day(28), XAxisType::Month, {day(5)}},
        {"record axis from 0 to 9", 0, 9, XAxisType::Record, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"hour axis", 0, 10, XAxisType::Hour, {0, 2, 4, 6, 8, 10}},
        {"an empty range", 5, 5, XAxisType::Record, {5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChartAxisScale::computeXTicks(c.minX, c.maxX, c.type), c.expected);
    }
}

TEST(ChartAxisScaleTest, MonthTicksStartOnTheFirstOfTheMonth)
{
    const auto first = [](int y, int m) { return millisOf(DateTime::local(y, m, 1)); };
    // The next tick after January 2024 would be 1 March, past maxX, so the list ends with seven
    // entries.
    const std::vector<double> ticks = ChartAxisScale::computeMonthAlignedTicks(
        millisOf(DateTime::local(2023, 1, 15)), millisOf(DateTime::local(2024, 1, 20)));
    // Twelve months: a tick every second month, the first before minX.
    EXPECT_EQ(ticks,
              (std::vector<double>{first(2023, 1),
                                   first(2023, 3),
                                   first(2023, 5),
                                   first(2023, 7),
                                   first(2023, 9),
                                   first(2023, 11),
                                   first(2024, 1)}));
}

TEST(ChartAxisScaleTest, DomainBoundsCoverWholeMonthsAndWeeks)
{
    const DateTime start = DateTime::local(2024, 3, 6, 10);
    const DateTime end = DateTime::local(2024, 4, 10, 10);
    const auto bounds = [&](XAxisType type) {
        return ChartAxisScale::domainBounds(type, start, end);
    };
    // A date axis takes the bounds as given. A month axis drops the time of day, and its upper
    // bound is the start of 30 April, not its end.
    EXPECT_EQ(bounds(XAxisType::Date), (ChartRange{millisOf(start), millisOf(end)}));
    EXPECT_EQ(bounds(XAxisType::Month),
              (ChartRange{millisOf(DateTime::local(2024, 3, 1)),
                          millisOf(DateTime::local(2024, 4, 30))}));
    // Wednesday back to Monday, Wednesday on to Sunday, the time of day kept.
    EXPECT_EQ(bounds(XAxisType::Week),
              (ChartRange{millisOf(DateTime::local(2024, 3, 4, 10)),
                          millisOf(DateTime::local(2024, 4, 14, 10))}));
    // The result is an empty optional for an hour axis and also when one end of the selected range
    // is missing.
    EXPECT_FALSE(bounds(XAxisType::Hour));
    EXPECT_FALSE(ChartAxisScale::domainBounds(XAxisType::Date, std::nullopt, end));
}

TEST(ChartAxisScaleTest, DayTicksStayOnLocalMidnightAcrossADaylightSavingChange)
{
    // Must come before the first DateTime::local, since input and expected values both depend on
    // the zone.
    const testing::ScopedTimeZone zone("Europe/Berlin");
    // Summer time ends on 27 October 2024: that day has 25 hours.
    const std::vector<double> ticks = ChartAxisScale::computeDateAlignedTicks(
        millisOf(DateTime::local(2024, 10, 20)), millisOf(DateTime::local(2024, 10, 29)));
    // Also protects ticks.back() below, which is undefined for an empty vector.
    ASSERT_GE(ticks.size(), 2U);
    std::set<QDate> days;
    // Steps of 24 hours would fail here: eight of them from midnight on the 20th end at 23:00 on
    // the 27th. The hour check finds that, and the set finds two ticks on one day.
    for (const double tick : ticks) {
        const DateTime local =
            DateTime::fromMillisecondsSinceEpoch(static_cast<std::int64_t>(tick));
        SCOPED_TRACE(local.toString().toStdString());
        EXPECT_EQ(local.hour(), 0);
        EXPECT_EQ(local.minute(), 0);
        days.insert(local.date());
    }
    EXPECT_EQ(days.size(), ticks.size());
    // The step is longer than a day and passes over the 29th, so the 28th is the last tick in
    // range.
    EXPECT_EQ(ticks.back(), millisOf(DateTime::local(2024, 10, 28)));
}

TEST(ChartAxisScaleTest, WeekBoundsAndTicksStepByCalendarDaysAcrossADaylightSavingChange)
{
    const testing::ScopedTimeZone zone("Europe/Berlin");
    // Summer time ends on Sunday 27 October 2024: a week bound across it keeps the time of day.
    const auto at = [](int month, int day) { return DateTime::local(2024, month, day, 12); };
    // From Sunday back to Monday is 145 hours here. Going back a fixed 144 would give 13:00
    // instead of 12:00.
    const auto back = ChartAxisScale::domainBounds(XAxisType::Week, at(10, 27), at(10, 29));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->first, millisOf(at(10, 21)));
    EXPECT_EQ(back->second, millisOf(at(11, 3)));
    // Now the upper bound crosses the change: 120 hours after Tuesday noon is 11:00 on Sunday, not
    // 12:00.
    const auto forward = ChartAxisScale::domainBounds(XAxisType::Week, at(10, 21), at(10, 22));
    ASSERT_TRUE(forward);
    EXPECT_EQ(forward->second, millisOf(at(10, 27)));

    // The first week lasts 169 hours, so a fixed 168 would put the second tick on Sunday at 23:00.
    // The Monday equal to maxX still gets its tick.
    const std::vector<double> ticks = ChartAxisScale::computeWeekAlignedTicks(
        millisOf(DateTime::local(2024, 10, 21)), millisOf(DateTime::local(2024, 11, 4)));
    EXPECT_EQ(ticks,
              (std::vector<double>{millisOf(DateTime::local(2024, 10, 21)),
                                   millisOf(DateTime::local(2024, 10, 28)),
                                   millisOf(DateTime::local(2024, 11, 4))}));
}

} // namespace
} // namespace tavrolo::chart_core
