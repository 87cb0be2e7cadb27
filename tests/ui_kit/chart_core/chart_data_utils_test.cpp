/*
 * Checks the helpers between raw series rows and what a chart paints: rows become spots, values
 * pick limit colours, gaps cut spots into runs, and two lines give the fill between them. Gaps run
 * through most of it, since a gap ends a run and rules out a fill. Each test builds its own input
 * and compares whole results, so order and indices count as well as values.
 */
#include "ui_kit/chart_core/chart_data_utils.h"

#include "core/widget_spec/tavrolo_variable_keys.h"
#include "ui_kit/chart_core/chart_x_values.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavrolo::chart_core {
namespace {

using widget_spec::Json;
using widget_spec::XAxisType;

// Used as a y value to make a spot that is not finite.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Rows 1 and 2 hold a string and nothing under "v", so they yield no spot. The survivors are not
// renumbered: the last row keeps index 3 and lands at x 30.
TEST(ChartDataUtilsTest, RowsWithoutAFiniteValueGiveNoSpotAndKeepTheirIndices)
{
    const std::vector<Json> rows{
        Json{{"v", 1}}, Json{{"v", "x"}}, Json::object(), Json{{"v", 2.5}}};
    std::vector<int> seen;
    // The mapper records the indices it is asked for, which shows that a row is dropped before its
    // x is computed.
    const ChartXValueMapper mapper = [&seen](const Json &, int index) {
        seen.push_back(index);
        return metric_query::Value(index * 10);
    };
    EXPECT_EQ(buildChartSpots(rows, mapper, "v"), (std::vector<ChartSpot>{{0, 1}, {30, 2.5}}));
    EXPECT_EQ(seen, (std::vector<int>{0, 3}));
}

TEST(ChartDataUtilsTest, CategoriesGiveTheirIndexInTheChartsList)
{
    const std::vector<Json> rows{Json{{"category", "a"}, {"v", 1}},
                                 Json{{"category", "b"}, {"v", 2}},
                                 Json{{"category", "c"}, {"v", 3}}};
    // The options take a pointer to this map, so it must outlive the call. It is keyed by index:
    // category "b" is found at 1 and becomes x 1.
    const std::map<int, QString> labels{{0, "a"}, {1, "b"}, {2, "c"}};
    const auto spots =
        buildChartSpots(rows,
                        graphXValueMapper(XAxisType::Category),
                        "v",
                        {.axisType = XAxisType::Category, .categoryLabels = &labels});
    EXPECT_EQ(spots, (std::vector<ChartSpot>{{0, 1}, {1, 2}, {2, 3}}));
}

TEST(ChartDataUtilsTest, LimitsColourInAscendingOrderAndTheLastMatchWins)
{
    widget_spec::TavroloVariable series;
    series.metric = "hr";
    const ArgbColor base{0xFF000001U}, red{0xFFFF0000U}, darkRed{0xFF800000U};
    // Listed with the higher limit first on purpose. At 160 both limits match, and only ascending
    // evaluation makes 150 the last match, giving dark red.
    series.limits = {{.id = "b", .value = 150, .color = darkRed},
                     {.id = "a", .value = 100, .color = red}};
    // The value is stored under the key derived from the series, the same one under which the
    // colour lookup reads the row.
    const QString key = widget_spec::tavroloVariableSeriesValueKey(series);
    const auto colourAt = [&](double value) {
        return resolveChartPointColor(Json{{key.toStdString(), value}}, series, base);
    };
    EXPECT_EQ(colourAt(160), darkRed);
    EXPECT_EQ(colourAt(120), red);
    // A value equal to the limit does not pass it, so 100 keeps the base colour.
    EXPECT_EQ(colourAt(100), base);
    // A row without the value falls back to the base colour too.
    EXPECT_EQ(resolveChartPointColor(Json::object(), series, base), base);

    const ArgbColor lightBlue{0xFF90CAF9U}, blue{0xFF2196F3U};
    // The order is ascending for lower limits as well: 20 is below both 30 and 50, and 50, checked
    // last, gives blue.
    series.limits = {{.value = 30, .color = lightBlue, .type = widget_spec::LimitType::LessThan},
                     {.value = 50, .color = blue, .type = widget_spec::LimitType::LessThan}};
    EXPECT_EQ(colourAt(20), blue);
}

TEST(ChartDataUtilsTest, GapsSplitRunsAndDecideWhichFillsDraw)
{
    const ChartSpot gap = ChartSpot::gap();
    // The doubled gap and the trailing one check that no empty run comes out between or after the
    // real ones.
    const std::vector<ChartSpot> spots{{1, 1}, gap, gap, {2, 2}, gap};
    EXPECT_EQ(splitSpotsByGaps(spots), (std::vector<std::vector<ChartSpot>>{{{1, 1}}, {{2, 2}}}));
    EXPECT_TRUE(splitSpotsByGaps(std::vector<ChartSpot>{gap}).empty());
    // The runs are views into the spots, not copies; a run may end the spots.
    const auto runs = gapFreeRuns(spots);
    ASSERT_EQ(runs.size(), 2U);
    // The second run starts at index 3, after the two gaps. Because runs point into the spots, the
    // vector must stay alive and unchanged while they are used.
    EXPECT_EQ(runs[1].data(), &spots[3]);
    EXPECT_TRUE(gapFreeRuns({}).empty());
    const std::vector<ChartSpot> tail{gap, {1, 1}, {2, 2}};
    ASSERT_EQ(gapFreeRuns(tail).size(), 1U);
    EXPECT_EQ(gapFreeRuns(tail)[0].size(), 2U);

    const std::vector<ChartSpot> whole{{0, 1}, {1, 1}, {2, 1}};
    // Same x range as the whole line, with the middle spot missing; that one gap is enough to
    // refuse the fill.
    const std::vector<ChartSpot> broken{{0, 1}, gap, {2, 1}};
    EXPECT_FALSE(canDrawBetweenLines(whole, broken));
    EXPECT_FALSE(canDrawBetweenLines(whole, {}));
    EXPECT_TRUE(canDrawBetweenLines(whole, whole));

    const std::vector<ChartLineSeries> lines{{.spots = whole}, {.spots = whole}, {.spots = broken}};
    // Just the first fill survives: series 2 has a gap, index 3 is one past the last line, and -1
    // comes before the first. Bad indices are dropped quietly.
    const std::vector<ChartFillBetween> fills{{.fromSeries = 0, .toSeries = 1},
                                              {.fromSeries = 0, .toSeries = 2},
                                              {.fromSeries = 0, .toSeries = 3},
                                              {.fromSeries = -1, .toSeries = 0}};
    EXPECT_EQ(filterDrawableFills(fills, lines),
              (std::vector<ChartFillBetween>{{.fromSeries = 0, .toSeries = 1}}));
}

TEST(ChartDataUtilsTest, TheFillGradientSwitchesHardWhereTheLinesCross)
{
    const ArgbColor a{0xFF0000FFU}, b{0xFFFF0000U};
    // The fills keep the red, green and blue of a or b and replace the alpha: 0x4D is 77 of 255,
    // about 30 percent. The clear colour is a with alpha 0.
    const ArgbColor aboveA{0x4D0000FFU}, belowB{0x4DFF0000U}, clear{0x000000FFU};
    const std::vector<ChartSpot> flat{{0, 10}, {10, 10}};
    // The second line climbs from 0 to 20 and meets the flat 10 at x 5, halfway along 0 to 10. The
    // stop 0.5 appears twice, once per colour, so the colours switch there without blending.
    const auto crossing =
        directionalFillGradient(a, b, flat, std::vector<ChartSpot>{{0, 0}, {10, 20}});
    ASSERT_TRUE(crossing);
    EXPECT_EQ(crossing->colors, (std::vector<ArgbColor>{aboveA, aboveA, belowB, belowB}));
    EXPECT_EQ(crossing->stops, (std::vector<double>{0, 0.5, 0.5, 1}));

    // The second line starts at x 5, so the first half has nothing to fill against and stays
    // clear; the doubled stop again makes the edge sharp.
    const auto late = directionalFillGradient(a, b, flat, std::vector<ChartSpot>{{5, 0}, {10, 0}});
    ASSERT_TRUE(late);
    EXPECT_EQ(late->colors, (std::vector<ArgbColor>{clear, clear, aboveA, aboveA}));
    EXPECT_EQ(late->stops, (std::vector<double>{0, 0.5, 0.5, 1}));

    // Touching at x 5 counts as below there: two switches at the same stop.
    const auto touching = directionalFillGradient(a,
                                                  b,
                                                  std::vector<ChartSpot>{{0, 10}, {5, 5}, {10, 10}},
                                                  std::vector<ChartSpot>{{0, 5}, {10, 5}});
    ASSERT_TRUE(touching);
    EXPECT_EQ(touching->stops, (std::vector<double>{0, 0.5, 0.5, 0.5, 0.5, 1}));

    // Without a common x range (0 to 10 against 11 to 12), or without a finite spot on one of the
    // lines, there is no gradient at all.
    EXPECT_FALSE(directionalFillGradient(a, b, flat, std::vector<ChartSpot>{{11, 0}, {12, 0}}));
    EXPECT_FALSE(directionalFillGradient(a, b, flat, std::vector<ChartSpot>{ChartSpot::gap()}));
    EXPECT_FALSE(directionalFillGradient(a, b, std::vector<ChartSpot>{{0, nan}}, flat));
}

TEST(ChartDataUtilsTest, DateLikeAxes)
{
    for (const auto axis : {XAxisType::Date, XAxisType::Week, XAxisType::Month})
        EXPECT_TRUE(isDateLikeChartAxis(axis));
    // Minutes, hours and intraday values are times, yet they do not count as date-like here.
    for (const auto axis : {XAxisType::IntraDay,
                            XAxisType::Minute,
                            XAxisType::Hour,
                            XAxisType::Category,
                            XAxisType::Record})
        EXPECT_FALSE(isDateLikeChartAxis(axis));
}

} // namespace
} // namespace tavrolo::chart_core
