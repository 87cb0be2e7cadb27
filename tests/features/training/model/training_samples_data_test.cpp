/*
 * Checks how sample data is cut to a time range, when it counts as empty, and the conversions from
 * metric units to miles. The cut returns new data and compares instants, with both bounds
 * included. Series that a test does not set stay empty.
 */
#include "features/training/model/training_samples_data.h"

#include "features/training/model/training_units.h"

#include <gtest/gtest.h>

namespace tavrolo::training {
namespace {

using common::DateTime;

// Counts from a fixed UTC base and not from the epoch, so tests can speak of second 0, 5 or 10.
DateTime utcSecond(std::int64_t second)
{
    return DateTime::fromSecondsSinceEpoch(1'700'000'000 + second, true);
}

// Takes full dates as keys, which lets a test place a sample a single microsecond off a bound.
RealSeries realSeries(std::initializer_list<std::pair<DateTime, double>> entries)
{
    RealSeries::Builder builder;
    for (const auto &[time, value] : entries) {
        builder.insert(time, value);
    }
    return std::move(builder).build();
}

TEST(TrainingSamplesDataTest, CutKeepsBothEndsAndDropsOneMicrosecondOutside)
{
    const DateTime start = utcSecond(0);
    const DateTime end = utcSecond(10);
    // The outer samples miss the range by one microsecond, so a comparison rounded to milliseconds
    // or seconds could wrongly keep them.
    const RealSeries power = realSeries({{start.add(common::Microseconds{-1}), 1.0},
                                         {start, 2.0},
                                         {utcSecond(5), 3.0},
                                         {end, 4.0},
                                         {end.add(common::Microseconds{1}), 5.0}});
    const TrainingSamplesData data(TrainingSamplesDataFields{.powerSamples = power});
    const TrainingSamplesData cut = data.filterByTimeRange(start, end);
    EXPECT_EQ(cut.powerSamples(), realSeries({{start, 2.0}, {utcSecond(5), 3.0}, {end, 4.0}}));
    // The source series is left as it was.
    EXPECT_EQ(data.powerSamples().size(), 5u);
}

TEST(TrainingSamplesDataTest, StartAfterEndGivesEmptySeries)
{
    const TrainingSamplesData data(
        TrainingSamplesDataFields{.speedSamples = realSeries({{utcSecond(5), 3.0}})});
    // Reversed bounds are not swapped; if they were, the sample at second 5 would be kept.
    EXPECT_TRUE(data.filterByTimeRange(utcSecond(10), utcSecond(0)).isEmpty());
}

TEST(TrainingSamplesDataTest, LocalBoundsCutUtcKeysByInstant)
{
    const TrainingSamplesData data(TrainingSamplesDataFields{
        .altitudeSamples = realSeries({{utcSecond(0), 1.0}, {utcSecond(20), 2.0}})});
    // Local and UTC times are different keys in a series, so a cut that compared keys instead of
    // instants could lose the sample at second 0.
    const TrainingSamplesData cut =
        data.filterByTimeRange(utcSecond(0).toLocal(), utcSecond(10).toLocal());
    ASSERT_EQ(cut.altitudeSamples().size(), 1u);
    // The kept key is the original UTC key.
    EXPECT_EQ(cut.altitudeSamples().timeAt(0), utcSecond(0));
}

TEST(TrainingSamplesDataTest, IsEmptyUntilAnySeriesHoldsAnEntry)
{
    // One entry in one series is enough to make the whole object non-empty.
    EXPECT_TRUE(TrainingSamplesData().isEmpty());
    EXPECT_FALSE(TrainingSamplesData(
                     TrainingSamplesDataFields{.powerSamples = realSeries({{utcSecond(0), 200.0}})})
                     .isEmpty());
}

TEST(TrainingUnitsTest, Conversions)
{
    EXPECT_DOUBLE_EQ(speedMetersPerSecondToMilesPerHour(1.0), 2.23694);
    EXPECT_DOUBLE_EQ(convertValueToMiles(1.0), 0.621371);
    // 10000 m is 10 km, and 10 * 0.621371 = 6.21371; the tolerance absorbs rounding in the steps
    // between.
    EXPECT_NEAR(metersToMiles(10000.0), 6.21371, 1e-12);
    // A mile is longer than a kilometre, so the pace grows: 250 s * 1.60934 = 402.335 s.
    EXPECT_DOUBLE_EQ(paceToPerMile(250.0), 402.335);
    EXPECT_DOUBLE_EQ(paceToPerMile(0.0), 0.0);
}

} // namespace
} // namespace tavrolo::training
