/*
 * Checks the helper lines drawn over a chart series, from the maths up to the finished set. The
 * free functions for moving average, trend and flat average each take spots and return nullopt
 * when no line can be drawn. buildChartOverlays then turns the flags on a series, its spots and
 * its statistics into styled dashed lines. The tests share no state, so each one builds its own
 * spots and series.
 */
#include "ui_kit/chart_core/chart_overlays.h"

#include <gtest/gtest.h>

namespace tavrolo::chart_core {
namespace {

using widget_spec::GraphType;
using widget_spec::MetricStatistics;
using widget_spec::TavroloVariable;
using Spots = std::vector<ChartSpot>;

TEST(ChartOverlaysTest, LinesFollowTheirDefinitions)
{
    struct Case
    {
        const char *name;
        std::optional<Spots> actual;
        std::optional<Spots> expected;
    };

    // Each moving average here is the mean of a spot and the one before it, and the first spot
    // keeps its own value: 2, (2+4)/2 = 3, (4+6)/2 = 5, (6+8)/2 = 7.
    const Spots rising{{0, 2}, {1, 4}, {2, 6}, {3, 8}};
    // Equal x values have no spread to divide by, so a slope does not exist and the trend must be
    // nullopt.
    const Spots sameX{{5, 1}, {5, 3}, {5, 7}};
    const Case cases[] = {
        {"moving average", movingAverageSpots(rising), Spots{{0, 2}, {1, 3}, {2, 5}, {3, 7}}},
        {"moving average of one spot", movingAverageSpots(Spots{{0, 2}}), std::nullopt},
        {"trend", trendLineSpots(Spots{{0, 1}, {1, 3}, {2, 5}}), Spots{{0, 1}, {2, 5}}},
        {"trend on equal x", trendLineSpots(sameX), std::nullopt},
        {"trend of one spot", trendLineSpots(Spots{{0, 1}}), std::nullopt},
        {"average", averageLineSpots(rising, 5), Spots{{0, 5}, {3, 5}}},
        {"average without spots", averageLineSpots({}, 5), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(ChartOverlaysTest, TrendOnEpochMillisecondsKeepsItsPrecision)
{
    const double day = 86'400'000.0;
    // Squares of x near 1.7e12 reach about 3e24, far beyond the 2^53 up to which a double holds
    // every integer. A fit that sums raw squares would lose the day-sized differences. The three
    // spots lie exactly on a line, so the ends must come back as 10 and 12.
    const double start = 1'700'000'000'000.0;
    const auto trend = trendLineSpots(Spots{{start, 10}, {start + day, 11}, {start + 2 * day, 12}});
    ASSERT_TRUE(trend);
    EXPECT_NEAR(trend->front().y, 10.0, 1e-9);
    EXPECT_NEAR(trend->back().y, 12.0, 1e-9);
}

TEST(ChartOverlaysTest, DashedLinesComeInTrendMovingAverageAverageOrder)
{
    const TavroloVariable series = TavroloVariable{}.copyWith([](TavroloVariable &v) {
        v.showLinearTrend = true;
        v.showMovingAverage = true;
        v.showAverage = true;
    });
    const Spots spots{{0, 1}, {1, 3}, {2, 5}};
    const auto lines =
        buildChartOverlays(ArgbColor{0xFF000000U}, spots, MetricStatistics{.average = 3}, series);
    ASSERT_EQ(lines.size(), 3U);
    // A line carries no name here, so its dash pattern is what tells the three kinds apart and
    // proves their order.
    EXPECT_EQ(lines[0].dashPattern, (std::vector<double>{8, 8}));
    EXPECT_EQ(lines[1].dashPattern, (std::vector<double>{2, 3}));
    EXPECT_EQ(lines[2].dashPattern, (std::vector<double>{5, 5}));
    // The flat line takes its height from the statistics, 3, and runs from the first x to the
    // last, 0 to 2.
    EXPECT_EQ(lines[2].spots, (Spots{{0, 3}, {2, 3}}));
    for (const auto &line : lines) {
        EXPECT_EQ(line.color, ArgbColor{0xFF808080U});
        EXPECT_EQ(line.width, 2.0);
        EXPECT_FALSE(line.curved);
        EXPECT_FALSE(line.showDots);
    }
}

TEST(ChartOverlaysTest, ThreeSpotsWithoutStatisticsDropOnlyTheAverage)
{
    const TavroloVariable series = TavroloVariable{}.copyWith([](TavroloVariable &v) {
        v.showLinearTrend = true;
        v.showMovingAverage = true;
        v.showAverage = true;
    });
    EXPECT_EQ(buildChartOverlays({}, Spots{{0, 1}, {1, 3}, {2, 5}}, std::nullopt, series).size(),
              2U);
}

TEST(ChartOverlaysTest, CompositeSeriesGetNone)
{
    for (const GraphType type :
         {GraphType::Range, GraphType::StackedBar, GraphType::StackedArea100}) {
        // Two flags are on and statistics are given, so only the graph type can leave the result
        // empty.
        const TavroloVariable series = TavroloVariable{}.copyWith([type](TavroloVariable &v) {
            v.type = type;
            v.showLinearTrend = true;
            v.showAverage = true;
        });
        EXPECT_TRUE(
            buildChartOverlays({}, Spots{{0, 1}, {1, 3}}, MetricStatistics{}, series).empty());
    }
}

} // namespace
} // namespace tavrolo::chart_core
