/*
 * Checks the steps that turn metric rows into a line chart: rows become coloured series with an
 * axis side, series are grouped into one layer per side, and each layer yields canvas data with
 * its ranges and titles. The layers are drawn over each other, so they must agree on the x range
 * and the plot area. The legend's line breaking is checked separately with plain sizes.
 */
#include "screens/training/charts/metric_line_chart_model.h"

#include "session_chart_fixtures.h"

#include <gtest/gtest.h>

namespace tavrolo::training_charts {
namespace {

using testing::hr;
using testing::power;
using testing::rowsOf;
using testing::speed;

TEST(MetricLineChartModel, SeriesTakeTheCreatorsColoursAndRightAxisList)
{
    // Speed has no samples and is dropped, so three variables give two series in the order of the
    // variable list. Power is set to Left in the side map but also listed as a right axis
    // variable, and the list wins. hr is in neither and goes left.
    const auto rows = rowsOf({.hr = {{1, 150}, {2, 152}}, .power = {{1, 200}}});
    const auto configs =
        lineChartSeries(rows,
                        {.variables = {speed, power, hr},
                         .variableAxisSides = {{power, YAxisSide::Left}},
                         .rightAxisVariables = {power},
                         .colorForVariable = [](QStringView) { return ArgbColor{0xFF123456U}; }});
    ASSERT_EQ(configs.size(), 2U);
    EXPECT_EQ(configs[0].name, power);
    EXPECT_EQ(configs[0].side, YAxisSide::Right);
    EXPECT_EQ(configs[1].side, YAxisSide::Left);
    EXPECT_EQ(configs[1].color, ArgbColor{0xFF123456U});
}

TEST(MetricLineChartModel, XRangeStartsAtTheFirstSeries)
{
    // The second series starts earlier; its earlier points lie left of the range.
    const std::vector<SeriesConfig> configs{{.spots = {{50, 1}, {90, 2}}},
                                            {.spots = {{10, 1}, {120, 2}}}};
    // The lower end is the first series' first x, 50, although the second starts at 10; the upper
    // end is the largest of all, 120.
    EXPECT_EQ(lineChartXRange(configs), (std::pair{50.0, 120.0}));
    EXPECT_EQ(lineChartXRange({}), (std::pair{0.0, 0.0}));
}

TEST(MetricLineChartModel, SeriesOnOneSideShareOneYRange)
{
    const std::vector<SeriesConfig> configs{{.spots = {{0, 100}, {1, 200}}},
                                            {.spots = {{0, 0}, {1, 10}}}};
    const auto plans = planLayers(configs);
    ASSERT_EQ(plans.size(), 1U);
    const auto data = lineLayerCanvasData(configs, plans[0], {.width = 400, .minX = 0, .maxX = 1});
    // Both series lie between 0 and 200. The padding is a tenth of that span plus one, so 21 is
    // added at both ends, and the lower end may fall below zero.
    EXPECT_DOUBLE_EQ(data.minY, -21);
    EXPECT_DOUBLE_EQ(data.maxY, 221);
    EXPECT_EQ(data.lineSeries.size(), 2U);
    EXPECT_TRUE(data.rangeAnnotations.horizontal.empty());
    EXPECT_EQ(data.titles.left.reservedSize, lineChartLeftAxisSize);
    EXPECT_EQ(data.titles.bottom.reservedSize, lineChartBottomAxisSize);
}

TEST(MetricLineChartModel, TwoSidesMakeTwoLayersWithOneBottomAxis)
{
    const std::vector<SeriesConfig> configs{{.side = YAxisSide::Left, .spots = {{0, 1}, {1, 2}}},
                                            {.side = YAxisSide::Right, .spots = {{0, 5}, {1, 9}}}};
    const auto plans = planLayers(configs);
    ASSERT_EQ(plans.size(), 2U);
    // The right inset is given to both layers, so the left one leaves room for an axis that only
    // the right one draws.
    const LineLayerInputs inputs{.width = 400, .minX = 0, .maxX = 1, .rightInset = 40};
    const auto left = lineLayerCanvasData(configs, plans[0], inputs);
    const auto right = lineLayerCanvasData(configs, plans[1], inputs);
    EXPECT_TRUE(left.titles.bottom.shown);
    // Only the first layer draws the bottom axis; otherwise the time labels would be painted
    // twice.
    EXPECT_FALSE(right.titles.bottom.shown);
    EXPECT_TRUE(right.titles.right.shown);
    // Both layers keep the same plot rectangle.
    const QSizeF size(400, 200);
    EXPECT_EQ(chart_core::chartPlotRect(size, left.titles, left.padding),
              chart_core::chartPlotRect(size, right.titles, right.padding));
}

TEST(MetricLineChartModel, LegendLinesAreCentredAndWrapped)
{
    struct Case
    {
        std::vector<QSizeF> sizes;
        double width;
        std::vector<QPointF> positions;
        double height;
    };

    // Items are 12 apart. Two of 40 take 92, so the line starts at (200 - 92) / 2 = 54. In the
    // last case 80 + 12 + 80 = 172 fits, but another 12 + 50 does not, so the third item wraps and
    // is centred alone at 75. Lines start 8 from the top with 4 between them: 8 + 16 + 4 = 28, and
    // 28 + 16 = 44 in height.
    const Case cases[] = {
        {{}, 200, {}, 0},
        {{{40, 16}, {40, 16}}, 200, {{54, 8}, {106, 8}}, 24},
        {{{80, 16}, {80, 16}, {50, 16}}, 200, {{14, 8}, {106, 8}, {75, 28}}, 44},
    };
    for (const Case &c : cases) {
        const auto layout = legendLayout(c.sizes, c.width);
        EXPECT_EQ(layout.positions, c.positions);
        EXPECT_DOUBLE_EQ(layout.height, c.height);
    }
}

} // namespace
} // namespace tavrolo::training_charts
