/*
 * Checks how dated efforts become daily load series: efforts are added up by calendar day, days
 * without any count as zero, and a 7-day and a 42-day running average go over the result. Form is
 * the long average minus the short one, and the ratio is the short one divided by the long one.
 * The tests compare these series with written-out numbers or with a second reckoning of the same
 * days. Later tests carry the averages forward with predictTSB and take the last day with
 * getLatest, both of which must agree with the full calculation.
 */
#include "features/training/load/daily_effort_aggregator.h"

#include "data/samplestore/training/training_load_repository.h"
#include "runtime/clock.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <type_traits>

namespace tavrolo::load {
namespace {

using common::DateTime;

// Without an hour this is local midnight, the form in which the calculated series key their days,
// so it serves both as input and as lookup key.
DateTime day(int month, int dayOfMonth, int hour = 0)
{
    return DateTime::local(2025, month, dayOfMonth, hour);
}

/// The values of a series in day order.
std::vector<double> valuesOf(const DatedValues &series)
{
    std::vector<double> values;
    for (const auto &[date, value] : series) {
        values.push_back(value);
    }
    return values;
}

// Gives the days in the same order as valuesOf gives the values, so equal indexes belong together.
std::vector<DateTime> daysOf(const DatedValues &series)
{
    std::vector<DateTime> days;
    for (const auto &[date, value] : series) {
        days.push_back(date);
    }
    return days;
}

// Expected numbers are written to three decimals, so rounding alone can put them up to half of the
// last place off: 95.3488 is written as 95.349.
constexpr double tolerance = 0.0005;

// The sample store's daily efforts go into the calculation as they are.
static_assert(std::is_same_v<samplestore::DailyEfforts, DatedValues>);
// Keeps the calculation callable with the store's result directly, without a conversion in
// between.
static_assert(std::is_invocable_r_v<TrainingLoadData,
                                    decltype(&DailyEffortAggregator::calculateTrainingLoad),
                                    const samplestore::DailyEfforts &>);

TEST(DailyEffortAggregatorTest, AveragesWeighTodayByTwoOverDaysPlusOne)
{
    const DatedValues efforts{{day(3, 1), 100.0}, {day(3, 2), 0.0}};
    const DatedValues oneDay{{day(3, 1), 100.0}};
    // The first day starts the average at its own effort; weighing it by 0.25 from zero would give
    // 25 instead of 100.
    EXPECT_EQ(valuesOf(DailyEffortAggregator::calculateEMA(oneDay, 7)), std::vector<double>{100.0});
    // n = 3 weighs today by 0.5: 100, then 50.
    EXPECT_EQ(valuesOf(DailyEffortAggregator::calculateEMA(efforts, 3)),
              (std::vector<double>{100.0, 50.0}));
    // The short average has n = 7 and weighs today by 2 / 8 = 0.25, so a rest day after 100 leaves
    // 75. Such weights are exact in binary, which allows comparing without a tolerance.
    EXPECT_EQ(valuesOf(DailyEffortAggregator::calculateATL(efforts)),
              (std::vector<double>{100.0, 75.0}));
    const std::vector<double> ctl = valuesOf(DailyEffortAggregator::calculateCTL(efforts));
    ASSERT_EQ(ctl.size(), 2u);
    // The long average has n = 42: today weighs 2 / 43 and the previous average keeps 41 / 43.
    EXPECT_DOUBLE_EQ(ctl[1], 100.0 * 41.0 / 43.0);
}

// The efforts go in as given, and the four numbers are what the series must hold on the day "on",
// which need not have an effort of its own.
struct LoadCase
{
    const char *name;
    DatedValues efforts;
    DateTime on;
    double atl;
    double ctl;
    double tsb;
    double acwr;
};

TEST(DailyEffortAggregatorTest, LoadNumbersOfWorkedDays)
{
    // Worked through for "after the gap": the short average goes 100, 75, then 100 * 0.25 + 75 *
    // 0.75 = 81.25. The long one goes 100, 95.349, 95.565, so form is 14.315 and the ratio 81.25 /
    // 95.565 = 0.850. Without any effort the long average is zero, and the ratio is then expected
    // to be 0 rather than a division by zero.
    const std::vector<LoadCase> cases{
        {"single day", {{day(3, 1), 100.0}}, day(3, 1), 100.0, 100.0, 0.0, 1.0},
        {"effort then rest",
         {{day(3, 1), 100.0}, {day(3, 2), 0.0}},
         day(3, 2),
         75.0,
         95.349,
         20.349,
         0.787},
        {"gap day counts zero",
         {{day(3, 1), 100.0}, {day(3, 3), 100.0}},
         day(3, 2),
         75.0,
         95.349,
         20.349,
         0.787},
        {"after the gap",
         {{day(3, 1), 100.0}, {day(3, 3), 100.0}},
         day(3, 3),
         81.25,
         95.565,
         14.315,
         0.850},
        {"two sessions of one day are added",
         {{day(3, 1, 7), 60.0}, {day(3, 1, 18), 40.0}, {day(3, 2, 9), 0.0}},
         day(3, 2),
         75.0,
         95.349,
         20.349,
         0.787},
        {"no effort at all", {{day(3, 1), 0.0}, {day(3, 2), 0.0}}, day(3, 2), 0.0, 0.0, 0.0, 0.0},
    };
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TrainingLoadData data = DailyEffortAggregator::calculateTrainingLoad(c.efforts);
        // The input comes back untouched, with its times of day: two sessions of one day stay two
        // entries here although the averages see their sum.
        EXPECT_EQ(data.dailyEfforts, c.efforts);
        // Stops before the at() lookups below if the day is absent from the series.
        ASSERT_TRUE(data.ctl.contains(c.on));
        EXPECT_NEAR(data.atl.at(c.on), c.atl, tolerance);
        EXPECT_NEAR(data.ctl.at(c.on), c.ctl, tolerance);
        EXPECT_NEAR(data.tsb.at(c.on), c.tsb, tolerance);
        EXPECT_NEAR(data.acwr.at(c.on), c.acwr, tolerance);
    }
}

TEST(DailyEffortAggregatorTest, EveryDayOfTheRangeIsALocalMidnight)
{
    // Times of 12:00 and 23:00 check that the hour is dropped, and the two days between check that
    // the range is filled.
    const DatedValues efforts{{day(3, 1, 12), 100.0}, {day(3, 4, 23), 50.0}};
    const TrainingLoadData data = DailyEffortAggregator::calculateTrainingLoad(efforts);
    const std::vector<DateTime> expected{day(3, 1), day(3, 2), day(3, 3), day(3, 4)};
    EXPECT_EQ(daysOf(data.atl), expected);
    EXPECT_EQ(daysOf(data.ctl), expected);
    EXPECT_EQ(daysOf(data.tsb), expected);
    EXPECT_EQ(daysOf(data.acwr), expected);
    EXPECT_FALSE(data.atl.begin()->first.isUtc());
}

// Helsinki moves to summer time on 30 March and back on 26 October 2025: those days are 23 and
// 25 hours long, so 24-hour steps would skip or repeat a day.
TEST(DailyEffortAggregatorTest, DaysAcrossDaylightSavingChangesStayOnePerCalendarDay)
{
    struct Case
    {
        const char *name;
        int month;
        int firstDay;
    };

    for (const Case &c : {Case{"spring forward", 3, 28}, Case{"fall back", 10, 24}}) {
        SCOPED_TRACE(c.name);
        DatedValues efforts;
        for (int i = 0; i < 5; ++i) {
            // In the spring case the last step asks for 32 March, which has to roll over to 1
            // April. The late hour puts each effort near the end of its day, where an hour's shift
            // would move it to the next one.
            efforts[day(c.month, c.firstDay + i, 23)] = 10.0 * (i + 1);
        }
        const DatedValues atl = DailyEffortAggregator::calculateATL(efforts);
        ASSERT_EQ(atl.size(), 5u);
        double expected = 0.0;
        int i = 0;
        for (const auto &[date, value] : atl) {
            EXPECT_EQ(date, day(c.month, c.firstDay + i));
            EXPECT_EQ(date.hour(), 0);
            const double effort = 10.0 * (i + 1);
            // Reckons the 7-day average anew beside the result: 10, then 20 * 0.25 + 10 * 0.75 =
            // 12.5, then 16.875.
            expected = i == 0 ? effort : effort * 0.25 + expected * 0.75;
            EXPECT_DOUBLE_EQ(value, expected);
            ++i;
        }
    }
}

// Three years of sessions at (almost) every hour of the day, in local and in UTC time: every day of
// the result is that calendar day's local midnight and holds exactly that day's efforts.
TEST(DailyEffortAggregatorTest, ManyYearsOfDaysMatchTheLocalCalendar)
{
    DatedValues efforts;
    std::map<QDate, double> expectedSums;
    const DateTime first = DateTime::local(2023, 12, 30, 0);
    for (int i = 0; i < 3 * 366; ++i) {
        // At most 22 hours are added to midnight, so the time stays within its day even when that
        // day is only 23 hours long.
        const DateTime local = first.addCalendarDays(i).add(std::chrono::hours(i % 23));
        // The odd minutes and seconds keep these keys apart from the local ones on the full hour;
        // equal keys would overwrite an effort instead of adding to the day.
        const DateTime utc =
            DateTime::utc(2023, 12, 30, 0, 7, 13).add(std::chrono::hours(24 * i + i % 24));
        efforts[local] = 1.0 + i % 5;
        efforts[utc] = 10.0;
        // Each day gets both efforts, so for i = 7 the sum is 3 + 10 = 13.
        expectedSums[local.date()] += 1.0 + i % 5;
        expectedSums[utc.date()] += 10.0;
    }
    const DatedValues atl = DailyEffortAggregator::calculateEMA(efforts, 1);
    ASSERT_EQ(atl.size(), expectedSums.size());
    auto expected = expectedSums.begin();
    for (const auto &[date, value] : atl) {
        SCOPED_TRACE(expected->first.toString(Qt::ISODate).toStdString());
        const QDate day = expected->first;
        EXPECT_EQ(date, DateTime::local(day.year(), day.month(), day.day()));
        // With n = 1 the average is the day's own effort.
        EXPECT_DOUBLE_EQ(value, expected->second);
        ++expected;
    }
}

TEST(DailyEffortAggregatorTest, AUtcDateTimeCountsForTheDayItsOwnFieldsName)
{
    // 23:30 UTC on 1 March is already 2 March in Helsinki, but belongs to 1 March here.
    const DatedValues efforts{{DateTime::utc(2025, 3, 1, 23, 30), 100.0}, {day(3, 2, 12), 0.0}};
    const DatedValues atl = DailyEffortAggregator::calculateATL(efforts);
    EXPECT_EQ(daysOf(atl), (std::vector<DateTime>{day(3, 1), day(3, 2)}));
    EXPECT_EQ(valuesOf(atl), (std::vector<double>{100.0, 75.0}));
}

TEST(DailyEffortAggregatorTest, EmptyInputGivesEmptySeries)
{
    const TrainingLoadData data = DailyEffortAggregator::calculateTrainingLoad({});
    EXPECT_TRUE(data.atl.empty());
    EXPECT_TRUE(data.ctl.empty());
    EXPECT_TRUE(data.tsb.empty());
    EXPECT_TRUE(data.acwr.empty());
    EXPECT_TRUE(DailyEffortAggregator::calculateEMA({}, 7).empty());
}

TEST(DailyEffortAggregatorTest, FormAndRatioTreatMissingDaysAsZero)
{
    const DatedValues atl{{day(3, 1), 10.0}, {day(3, 2), 20.0}};
    const DatedValues ctl{{day(3, 2), 40.0}, {day(3, 3), 0.0}};
    // Form has the days of the long average and the ratio those of the short one. So 1 March is
    // absent from form, while its ratio is 0 because there is no long average to divide by.
    EXPECT_EQ(DailyEffortAggregator::calculateTSB(atl, ctl),
              (DatedValues{{day(3, 2), 20.0}, {day(3, 3), 0.0}}));
    EXPECT_EQ(DailyEffortAggregator::calculateACWR(atl, ctl),
              (DatedValues{{day(3, 1), 0.0}, {day(3, 2), 0.5}}));
}

TEST(DailyEffortAggregatorTest, PredictionContinuesBothAverages)
{
    // The arguments after the planned efforts are the current short and long averages. The first
    // day gives 37.5 and 57.209, so form is 19.709; the second gives 53.125 and 59.200, so 6.075.
    const std::vector<double> predicted =
        DailyEffortAggregator::predictTSB({0.0, 100.0}, 50.0, 60.0);
    ASSERT_EQ(predicted.size(), 2u);
    EXPECT_NEAR(predicted[0], 19.709, tolerance);
    EXPECT_NEAR(predicted[1], 6.075, tolerance);

    EXPECT_TRUE(DailyEffortAggregator::predictTSB({}, 50.0, 60.0).empty());
    EXPECT_EQ(DailyEffortAggregator::predictTSB(std::vector<double>(7, 80.0), 50.0, 60.0).size(),
              7u);
}

TEST(DailyEffortAggregatorTest, PredictionFromTheLatestDayMatchesTheCalculatedSeries)
{
    const DatedValues history{{day(3, 1), 120.0}, {day(3, 2), 30.0}};
    const TrainingLoadSnapshot latest =
        DailyEffortAggregator::calculateTrainingLoad(history).getLatest();
    const std::vector<double> predicted =
        DailyEffortAggregator::predictTSB({90.0}, latest.atl, latest.ctl);

    const DatedValues extended{{day(3, 1), 120.0}, {day(3, 2), 30.0}, {day(3, 3), 90.0}};
    const TrainingLoadData data = DailyEffortAggregator::calculateTrainingLoad(extended);
    ASSERT_EQ(predicted.size(), 1u);
    // Both sides are calculated rather than written out, so the tolerance only has to cover
    // floating-point error.
    EXPECT_NEAR(predicted[0], data.tsb.at(day(3, 3)), 1e-9);
}

TEST(TrainingLoadDataTest, LatestSnapshotHoldsTheLastDayOfEveryMap)
{
    const DatedValues efforts{{day(3, 1), 100.0}, {day(3, 2), 40.0}};
    const TrainingLoadSnapshot latest =
        DailyEffortAggregator::calculateTrainingLoad(efforts).getLatest();
    EXPECT_EQ(latest.date, day(3, 2));
    EXPECT_DOUBLE_EQ(latest.dailyEffort, 40.0);
    // 40 * 0.25 + 100 * 0.75 = 85; the long average is 95.349 + 40 * 2 / 43 = 97.209.
    EXPECT_DOUBLE_EQ(latest.atl, 85.0);
    EXPECT_NEAR(latest.ctl, 97.209, tolerance);
    EXPECT_NEAR(latest.tsb, 12.209, tolerance);
    EXPECT_NEAR(latest.acwr, 0.874, tolerance);
}

TEST(TrainingLoadDataTest, LatestSnapshotOfNoDaysIsNowWithZeros)
{
    // With no days there is no last date to take, so the snapshot asks the shared clock; a manual
    // clock makes that moment predictable.
    auto clock = std::make_shared<runtime::ManualClock>(
        QDateTime::fromSecsSinceEpoch(1'741'082'400, Qt::UTC));
    runtime::Clock::setShared(clock);
    const TrainingLoadSnapshot latest = TrainingLoadData{}.getLatest();
    // The clock is shared by the whole process, so the manual one must not stay behind for later
    // tests.
    runtime::Clock::setShared(nullptr);
    EXPECT_EQ(latest.date, DateTime::fromSecondsSinceEpoch(1'741'082'400));
    EXPECT_FALSE(latest.date.isUtc());
    // Taking the date from the result leaves the other fields at their defaults, so this compares
    // just the numbers.
    EXPECT_EQ(latest, (TrainingLoadSnapshot{.date = latest.date}));
}

TEST(TrainingLoadSnapshotTest, JsonAndTextForms)
{
    const TrainingLoadSnapshot snapshot{.date = day(3, 4),
                                        .dailyEffort = 120.0,
                                        .atl = 81.25,
                                        .ctl = 95.56,
                                        .tsb = 14.31,
                                        .acwr = 0.85};
    EXPECT_EQ(snapshot.toJson().dump(),
              R"({"date":"2025-03-04T00:00:00.000","dailyEffort":120.0,"atl":81.25,)"
              R"("ctl":95.56,"tsb":14.31,"acwr":0.85})");
    // The text rounds to one decimal, with the tie 81.25 going up to 81.3, and leaves out the
    // effort and the ratio that the JSON form keeps.
    EXPECT_EQ(snapshot.toString(),
              QStringLiteral("TrainingLoadSnapshot(date: 2025-03-04 00:00:00.000, ATL: 81.3, "
                             "CTL: 95.6, TSB: 14.3)"));
}

} // namespace
} // namespace tavrolo::load
