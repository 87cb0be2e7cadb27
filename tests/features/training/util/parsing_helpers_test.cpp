/*
 * Checks the helpers that reduce a list to its sum, highest value or average, each taking a
 * selector that picks the number from an element. The general helpers work on spans of any element
 * type, and the FromLaps variants take a vector of laps. Together the tests fix the results for
 * empty lists, negatives, repeated values and NaN, and the result type for integer selectors.
 */
#include "features/training/util/parsing_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace tavrolo::training {
namespace {

using common::DateTime;

// Builds a five-minute lap in which only the three reduced values differ; the other options keep
// their defaults.
Lap lapWith(std::int64_t calories, std::int64_t hrMax, double distance)
{
    const DateTime start = DateTime::utc(2024, 5, 1, 6, 30);
    LapOptions options;
    options.totalDistance = distance;
    options.caloriesTotal = calories;
    options.hrMax = hrMax;
    return Lap(QStringLiteral("1"),
               start,
               start.add(std::chrono::minutes(5)),
               std::chrono::minutes(5),
               std::move(options));
}

TEST(ParsingHelpersTest, EmptyListsGiveZeroWithoutCallingTheSelector)
{
    const std::vector<int> none;
    // One counter is shared by all the selectors, so a single check at the end covers every call
    // above it.
    int calls = 0;
    const auto counting = [&calls](int value) {
        ++calls;
        return value;
    };
    EXPECT_EQ(sum(std::span<const int>(none), counting), 0);
    EXPECT_EQ(findHighest(std::span<const int>(none), counting), 0);
    // An empty list has no count to divide by, so the average must be 0 and not the NaN of 0.0 /
    // 0.
    EXPECT_EQ(calcAverage(std::span<const int>(none), counting), 0.0);
    const std::vector<Lap> noLaps;
    const LapNumberSelector countingLaps = [&calls](const Lap &) {
        ++calls;
        return 1.0;
    };
    EXPECT_EQ(sumFromLaps(noLaps, [&calls](const Lap &) { return ++calls; }), 0);
    EXPECT_EQ(findHighestFromLaps(noLaps, countingLaps), 0.0);
    EXPECT_EQ(calcAverageFromLaps(noLaps, countingLaps), 0.0);
    EXPECT_EQ(calls, 0);
}

TEST(ParsingHelpersTest, ReductionsOfSelectedNumbers)
{
    struct Case
    {
        const char *name;
        std::vector<double> values;
        double sum;
        double highest;
        double average;
    };

    // The negatives show that the search for the highest value can't start from 0: of -3 and -1
    // the answer is -1. The repeated highest is counted each time in the average, 13 / 4 = 3.25.
    const std::vector<Case> cases = {
        {"two values", {1.0, 2.0}, 3.0, 2.0, 1.5},
        {"repeated highest", {2.0, 5.0, 5.0, 1.0}, 13.0, 5.0, 3.25},
        {"negatives", {-3.0, -1.0}, -4.0, -1.0, -2.0},
        {"one value", {7.5}, 7.5, 7.5, 7.5},
    };
    const auto identity = [](double value) { return value; };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::span<const double> values(c.values);
        EXPECT_DOUBLE_EQ(sum(values, identity), c.sum);
        EXPECT_DOUBLE_EQ(findHighest(values, identity), c.highest);
        EXPECT_DOUBLE_EQ(calcAverage(values, identity), c.average);
    }
}

TEST(ParsingHelpersTest, IntegerSelectorsKeepTheirType)
{
    const std::vector<std::int64_t> values{2, 5, 5, 1};
    const auto identity = [](std::int64_t value) { return value; };
    const auto total = sum(std::span<const std::int64_t>(values), identity);
    const auto highest = findHighest(std::span<const std::int64_t>(values), identity);
    // The const comes from the const auto variables; the point is std::int64_t, since a total
    // passed through double would lose exactness above 2^53.
    static_assert(std::is_same_v<decltype(total), const std::int64_t>);
    static_assert(std::is_same_v<decltype(highest), const std::int64_t>);
    EXPECT_EQ(total, 13);
    EXPECT_EQ(highest, 5);
}

// One NaN makes the whole sum and average NaN, so a caller that wants to ignore missing values has
// to filter them out first.
TEST(ParsingHelpersTest, NanIsNotSkipped)
{
    const std::vector<double> values{1.0, std::numeric_limits<double>::quiet_NaN(), 3.0};
    const auto identity = [](double value) { return value; };
    EXPECT_TRUE(std::isnan(sum(std::span<const double>(values), identity)));
    EXPECT_TRUE(std::isnan(calcAverage(std::span<const double>(values), identity)));
}

TEST(ParsingHelpersTest, LapReductionsTotalTheLapValues)
{
    const std::vector<Lap> laps{lapWith(120, 150, 1000.0), lapWith(80, 171, 1500.5)};
    EXPECT_EQ(sumFromLaps(laps, [](const Lap &lap) { return lap.caloriesTotal(); }), 200);
    EXPECT_DOUBLE_EQ(sumFromLaps(laps, [](const Lap &lap) { return lap.totalDistance(); }), 2500.5);
    EXPECT_EQ(findHighestFromLaps(laps, [](const Lap &lap) { return lap.hrMax(); }), 171.0);
    // The average of integer values keeps its fraction: (150 + 171) / 2 is 160.5, not 160.
    EXPECT_DOUBLE_EQ(calcAverageFromLaps(laps, [](const Lap &lap) { return lap.hrMax(); }), 160.5);
}

} // namespace
} // namespace tavrolo::training
