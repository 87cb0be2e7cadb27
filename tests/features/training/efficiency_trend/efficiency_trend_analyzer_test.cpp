/*
 * Checks how the analyzer turns dated efficiency points into a direction and a percentage. NaN
 * points are dropped, and the rest are ordered by date and split into an older and a newer half,
 * whose averages are compared. At least five usable points are needed, and a change of 10 % or
 * more sets a direction. Whether a rise is good depends on the sport: for cycling higher is
 * better, otherwise lower is.
 */
#include "features/training/efficiency_trend/efficiency_trend_analyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tavrolo::efficiency_trend {
namespace {

using Direction = EfficiencyTrendDirection;

/// One point a day from 1 March, in the given order of values.
std::vector<EfficiencyTrendPoint> daily(std::vector<double> values)
{
    std::vector<EfficiencyTrendPoint> points;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The index becomes the day of March, so more than 31 values would run past the month.
        points.push_back({common::DateTime::local(2025, 3, 1 + static_cast<int>(i)), values[i]});
    }
    return points;
}

struct TrendCase
{
    const char *name;
    std::vector<double> values;
    bool isCycling;
    Direction direction;
    // The signed change from the older to the newer average; it does not follow the direction, so
    // a pace that improves has a negative change.
    double changePercent;
};

TEST(EfficiencyTrendAnalyzerTest, DirectionAndChangeFollowTheHalves)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // For 10, 10 | 10, 13, 13 the averages are 10 and 12, which is 20 %; giving the odd point to
    // the older half would make it 30 %. An older average of 0 allows no percentage, so the result
    // is stable with 0. NaN points go before the count is taken: 100, NaN, 100, 80, 80, 80 leaves
    // five.
    const TrendCase cases[] = {
        {"four points are too few", {1, 1, 2, 2}, false, Direction::InsufficientData, 0},
        {"empty series", {}, true, Direction::InsufficientData, 0},
        // 5 points: the older half holds 2, the newer 3.
        {"five points split 2 and 3", {10, 10, 10, 13, 13}, true, Direction::Improving, 20},
        {"pace rising 12 % declines",
         {100, 100, 100, 112, 112, 112},
         false,
         Direction::Declining,
         12},
        {"pace falling 12 % improves",
         {100, 100, 100, 88, 88, 88},
         false,
         Direction::Improving,
         -12},
        {"power rising 12 % improves",
         {100, 100, 100, 112, 112, 112},
         true,
         Direction::Improving,
         12},
        {"power falling 20 % declines",
         {100, 100, 100, 80, 80, 80},
         true,
         Direction::Declining,
         -20},
        {"exactly 10 % sets a direction",
         {100, 100, 100, 110, 110, 110},
         true,
         Direction::Improving,
         10},
        {"9.9 % is stable", {100, 100, 100, 109.9, 109.9, 109.9}, false, Direction::Stable, 9.9},
        {"zero older average is stable", {0, 0, 0, 5, 5, 5}, true, Direction::Stable, 0},
        {"unchanged pace is stable", {7, 7, 7, 7, 7}, false, Direction::Stable, 0},
        {"values that are not numbers are left out",
         {100, nan, 100, 80, 80, 80},
         true,
         Direction::Declining,
         -20},
        {"NaN points leave too few", {1, nan, 2, nan, 3}, true, Direction::InsufficientData, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto points = daily(c.values);
        const auto analysis = EfficiencyTrendAnalyzer().analyzeTrend(points, c.isCycling);
        EXPECT_EQ(analysis.direction, c.direction);
        EXPECT_NEAR(analysis.changePercent, c.changePercent, 1e-9);
    }
}

TEST(EfficiencyTrendAnalyzerTest, PointsAreOrderedByDateFirst)
{
    // Given newest first; sorted by date the halves are 40, 40 | 50, 50, 50.
    auto points = daily({40, 40, 50, 50, 50});
    // Without sorting, the halves would be 50, 50 | 50, 40, 40 and the trend would decline by
    // about 13 %.
    std::reverse(points.begin(), points.end());
    const auto analysis = EfficiencyTrendAnalyzer().analyzeTrend(points, true);
    EXPECT_EQ(analysis.direction, Direction::Improving);
    EXPECT_DOUBLE_EQ(analysis.changePercent, 25.0);
}

TEST(EfficiencyTrendAnalyzerTest, DirectionTextNamesTheCase)
{
    EXPECT_EQ(toString(Direction::InsufficientData),
              QStringLiteral("EfficiencyTrendDirection.insufficientData"));
    EXPECT_EQ(toString(Direction::Improving), QStringLiteral("EfficiencyTrendDirection.improving"));
}

} // namespace
} // namespace tavrolo::efficiency_trend
