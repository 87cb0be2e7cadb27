/*
 * Checks the path from JSON rows and a series definition to drawable bundles of lines, bars, fills
 * and legend metas. A request names the series, rows, x mapper and axis, while a separate build
 * context supplies colours and label painters through callbacks. createChartSeriesBundles handles
 * plain and composite types, and merge joins finished bundles into one chart. The helpers at the
 * top build small series and bar groups, so that each test states only what differs.
 */
#include "ui_kit/chart_core/chart_series_builders.h"

#include "ui_kit/chart_core/chart_x_values.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::chart_core {
namespace {

using widget_spec::Brightness;
using widget_spec::GraphType;
using widget_spec::Json;
using widget_spec::TavroloVariable;
using widget_spec::XAxisType;

// The three colours differ so that a resolved colour shows which source supplied it: the series
// itself, the theme or the adapting callback.
constexpr ArgbColor seriesRed{0xFFFF0000U};
constexpr ArgbColor themeGreen{0xFF00FF00U};
constexpr ArgbColor adaptedGrey{0xFF777777U};

// Builds a series that overrides the theme, so seriesRed is used unless a test clears
// overrideThemeColor. Children made with it share one metric, so rows for composite series must
// address them by key.
TavroloVariable builderSeries(GraphType type, QString key = "s", int position = 0)
{
    return TavroloVariable{}.copyWith([&](TavroloVariable &v) {
        v.key = std::move(key);
        v.metric = "training.distance";
        v.type = type;
        v.color = seriesRed;
        v.position = position;
        v.overrideThemeColor = true;
    });
}

// Uses the row number as x, which makes the expected spots read as {row, value}.
const ChartXValueMapper indexMapper = [](const Json &, int index) {
    return metric_query::Value(static_cast<double>(index));
};

// Builds with an empty context, so no theme, adapting or painter callback takes part.
std::vector<ChartSeriesBundle> bundlesOf(const TavroloVariable &series,
                                         const std::vector<Json> &rows,
                                         XAxisType axis = XAxisType::Record,
                                         const ChartXValueMapper &mapper = indexMapper)
{
    return createChartSeriesBundles(
        {.series = series, .rows = rows, .xValueMapper = mapper, .axisType = axis}, {});
}

// Sets only the height of each rod and leaves the rest at its defaults, which lets whole groups be
// compared with ==.
ChartBarGroup groupAt(std::int64_t x, std::vector<double> values)
{
    ChartBarGroup group{.x = x};
    for (const double value : values)
        group.rods.push_back({.toY = value});
    return group;
}

TEST(ChartSeriesBuildersTest, ColourComesFromTheThemeUnlessTheSeriesOverridesIt)
{
    const ChartSeriesBuildContext context{
        .brightness = Brightness::Dark,
        .adaptColor =
            [](ArgbColor, Brightness brightness) {
                // Grey comes back only for Dark, so the checks also prove that the context's
                // brightness reaches the callback.
                return brightness == Brightness::Dark ? adaptedGrey : ArgbColor{};
            },
        .themeColorForMetric = [](QStringView metric) -> std::optional<ArgbColor> {
            if (metric == u"training.distance")
                return themeGreen;
            return std::nullopt;
        }};
    ChartSeriesBuildContext throwing = context;
    // A theme lookup that throws must not escape: the resolver is expected to answer with a fixed
    // blue instead.
    throwing.themeColorForMetric = [](QStringView) -> std::optional<ArgbColor> {
        throw std::runtime_error("no theme");
    };
    TavroloVariable themed = builderSeries(GraphType::Line);
    themed.overrideThemeColor = false;
    TavroloVariable unthemed = themed;
    // The theme has no colour for this metric, so resolution moves on to the series colour passed
    // through adaptColor, the same result as with an override.
    unthemed.metric = "training.power";
    EXPECT_EQ(resolveChartSeriesColor(themed, context), themeGreen);
    EXPECT_EQ(resolveChartSeriesColor(builderSeries(GraphType::Line), context), adaptedGrey);
    EXPECT_EQ(resolveChartSeriesColor(unthemed, context), adaptedGrey);
    EXPECT_EQ(resolveChartSeriesColor(themed, throwing), ArgbColor{0xFF2196F3U});
}

TEST(ChartSeriesBuildersTest, NamesFallBackToMetricAndCalculation)
{
    TavroloVariable series = builderSeries(GraphType::Line);
    EXPECT_EQ(chartSeriesName(series), "training.distance.sum");
    series.name = "Distance";
    EXPECT_EQ(chartSeriesName(series), "Distance");
}

TEST(ChartSeriesBuildersTest, LineWithoutValuesKeepsAnEmptyLine)
{
    // One row lacks the field and the other holds text, so neither yields a spot. The bundle still
    // keeps one empty curved line and its meta, and does not count as empty.
    const std::vector<Json> rows{Json::object(), Json{{"training.distance.sum", "x"}}};
    const auto bundles = bundlesOf(builderSeries(GraphType::SmoothLine), rows);
    ASSERT_EQ(bundles.size(), 1U);
    ASSERT_EQ(bundles[0].lineSeries.size(), 1U);
    EXPECT_TRUE(bundles[0].lineSeries[0].spots.empty());
    EXPECT_TRUE(bundles[0].lineSeries[0].curved);
    EXPECT_FALSE(bundles[0].isEmpty());
    EXPECT_EQ(bundles[0].metas,
              (std::vector<ChartSeriesMeta>{{"training.distance.sum", false, "s"}}));
}

TEST(ChartSeriesBuildersTest, BarsSitUnderTheirOwnRowOnListedAxes)
{
    // The second row has no value and gets no bar. The later bars must keep x 2 and 3; closing the
    // gap would put them under the wrong row labels.
    const std::vector<Json> rows{Json{{"training.distance.sum", 1}},
                                 Json::object(),
                                 Json{{"training.distance.sum", 3}},
                                 Json{{"training.distance.sum", 4}}};
    const auto category = bundlesOf(builderSeries(GraphType::Bar), rows, XAxisType::Category);
    ASSERT_EQ(category[0].kind, ChartChartKind::Bar);
    std::vector<std::int64_t> xs;
    for (const auto &group : category[0].barGroups)
        xs.push_back(group.x);
    EXPECT_EQ(xs, (std::vector<std::int64_t>{0, 2, 3}));
    EXPECT_EQ(category[0].barGroups[1].rods[0].toY, 3.0);
    EXPECT_EQ(category[0].barGroups[1].rods[0].width, 12.0);

    const double day = 86'400'000.0;
    // On the date axis a group's x is the epoch millisecond value itself. Row 1 is skipped again,
    // so the offsets are 0, 2 and 3 days.
    const ChartXValueMapper dayMapper = [day](const Json &, int index) {
        return metric_query::Value(1.7e12 + index * day);
    };
    const auto dated = bundlesOf(builderSeries(GraphType::Bar), rows, XAxisType::Date, dayMapper);
    xs.clear();
    for (const auto &group : dated[0].barGroups)
        xs.push_back(group.x);
    EXPECT_EQ(xs,
              (std::vector<std::int64_t>{1'700'000'000'000,
                                         1'700'000'000'000 + 2 * 86'400'000,
                                         1'700'000'000'000 + 3 * 86'400'000}));
}

TEST(ChartSeriesBuildersTest, RangeDrawsTheLaterChildFirst)
{
    TavroloVariable range = builderSeries(GraphType::Range);
    // The side is set on the parent only, yet both metas below carry true in their second field,
    // so the children take the axis from their parent.
    range.yAxisSide = widget_spec::YAxisSide::Right;
    TavroloVariable high = builderSeries(GraphType::Line, "hi", 2);
    high.name = "High";
    range.children = {high, builderSeries(GraphType::Line, "lo", 1)};
    // The rows are keyed by "hi" and "lo", because both children share a metric that could not
    // tell them apart.
    const std::vector<Json> rows{Json{{"hi", 5}, {"lo", 1}}, Json{{"hi", 6}, {"lo", 2}}};
    const auto bundle = bundlesOf(range, rows)[0];
    ASSERT_EQ(bundle.lineSeries.size(), 2U);
    EXPECT_EQ(bundle.lineSeries[0].spots, (std::vector<ChartSpot>{{0, 5}, {1, 6}}));
    EXPECT_EQ(bundle.lineSeries[1].spots, (std::vector<ChartSpot>{{0, 1}, {1, 2}}));
    EXPECT_EQ(bundle.metas,
              (std::vector<ChartSeriesMeta>{{"High", true, "hi"},
                                            {"training.distance.sum", true, "lo"}}));
    ASSERT_EQ(bundle.fills.size(), 1U);
    // The band takes the parent's red with its alpha lowered from 0xFF to 0x40, about a quarter.
    EXPECT_EQ(bundle.fills[0].color, ArgbColor{0x40FF0000U});

    // A range needs two bounds, so with one child left the bundle is empty.
    range.children.pop_back();
    EXPECT_TRUE(bundlesOf(range, rows)[0].isEmpty());
}

TEST(ChartSeriesBuildersTest, StackedBarsStackChildrenInPositionOrder)
{
    TavroloVariable stacked = builderSeries(GraphType::StackedBar100);
    // The children are listed against their positions on purpose: "a" at position 0 must end up at
    // the bottom of the stack.
    stacked.children = {builderSeries(GraphType::Line, "b", 1),
                        builderSeries(GraphType::Line, "a", 0)};
    // In row 0 the total is 4, so "a" spans 0 to 25 and "b" 25 to 100. In row 1 "a" is 0 and "b"
    // is missing, which leaves a total of 0. In row 2 "a" is alone and takes the full 100.
    const std::vector<Json> rows{Json{{"a", 1}, {"b", 3}}, Json{{"a", 0}}, Json{{"a", 2}}};
    const auto bundle = bundlesOf(stacked, rows)[0];
    ASSERT_EQ(bundle.kind, ChartChartKind::Bar);
    ASSERT_EQ(bundle.barGroups.size(), 3U);
    const auto &first = bundle.barGroups[0].rods[0];
    ASSERT_EQ(first.stackSegments.size(), 2U);
    EXPECT_EQ(first.stackSegments[0].toY, 25.0);
    EXPECT_EQ(first.stackSegments[1].fromY, 25.0);
    EXPECT_EQ(first.toY, 100.0);
    // A column whose total is 0 stands at 0.
    EXPECT_EQ(bundle.barGroups[1].rods[0].toY, 0.0);
    EXPECT_EQ(bundle.barGroups[2].rods[0].toY, 100.0);
    EXPECT_EQ(bundle.metas[0].key, "a");
}

TEST(ChartSeriesBuildersTest, StackedAreasFillBetweenRunningTotals)
{
    TavroloVariable stacked = builderSeries(GraphType::StackedArea);
    stacked.children = {builderSeries(GraphType::Line, "a", 0),
                        builderSeries(GraphType::Line, "b", 1)};
    const std::vector<Json> rows{Json{{"a", 1}, {"b", 3}}, Json{{"b", 2}}};
    const auto bundle = bundlesOf(stacked, rows)[0];
    ASSERT_EQ(bundle.lineSeries.size(), 2U);
    // The first line holds "a" alone and counts its missing value in row 1 as 0. The second holds
    // the sums 1+3 = 4 and 0+2 = 2.
    EXPECT_EQ(bundle.lineSeries[0].spots, (std::vector<ChartSpot>{{0, 1}, {1, 0}}));
    EXPECT_EQ(bundle.lineSeries[1].spots, (std::vector<ChartSpot>{{0, 4}, {1, 2}}));
    EXPECT_TRUE(bundle.lineSeries[0].areaBelow);
    EXPECT_FALSE(bundle.lineSeries[1].areaBelow);
    ASSERT_EQ(bundle.fills.size(), 1U);
    EXPECT_EQ(bundle.fills[0].fromSeries, 0);
    EXPECT_EQ(bundle.fills[0].toSeries, 1);

    stacked.children.clear();
    EXPECT_TRUE(bundlesOf(stacked, rows)[0].isEmpty());
}

TEST(ChartSeriesBuildersTest, StackedTypesNeedTheListFactory)
{
    const std::vector<Json> rows;
    for (const GraphType type : {GraphType::StackedBar, GraphType::StackedArea100}) {
        // The single-bundle factory reports stacked types as a failed result with a fixed message,
        // and does not throw or return an empty bundle.
        const auto result = createChartSeriesBundle(
            {.series = builderSeries(type), .rows = rows, .xValueMapper = indexMapper}, {});
        ASSERT_TRUE(result.isFailure());
        EXPECT_EQ(result.error().message, "Stacked series must be built with createBundles().");
    }
}

TEST(ChartSeriesBuildersTest, ValueLabelsGoToThePainterFactory)
{
    TavroloVariable series = builderSeries(GraphType::Line);
    series.valueLabelMode = widget_spec::GraphValueLabelMode::Extremes;
    const std::vector<Json> rows{Json{{"training.distance.sum", 1}},
                                 Json{{"training.distance.sum", 3}}};
    // Filled by the painter callback, so a value here proves that the callback ran. The callback
    // returns a null painter, since only its input matters.
    std::optional<ChartValueLabelDots> seen;
    const ChartSeriesBuildContext context{
        .valueLabelPainter = [&seen](ChartValueLabelDots dots, std::vector<ChartSpot>) {
            seen = std::move(dots);
            return std::shared_ptr<const ChartDotPainter>();
        }};
    const auto bundle = createChartSeriesBundles(
        {.series = series, .rows = rows, .xValueMapper = indexMapper, .showDots = false},
        context)[0];
    ASSERT_TRUE(seen);
    // With just two values, 1 and 3, both are extremes, so both get a label.
    EXPECT_EQ(seen->dots.size(), 2U);
    // Labels are drawn by the dot painter, so they turn the dots on although the request said
    // showDots = false.
    EXPECT_TRUE(bundle.lineSeries[0].showDots);

    series.valueLabelMode = widget_spec::GraphValueLabelMode::Off;
    series.type = GraphType::Area;
    const auto area = createChartSeriesBundles(
        {.series = series, .rows = rows, .xValueMapper = indexMapper, .showDots = false},
        context)[0];
    // With labels off, the request's showDots = false takes effect again.
    EXPECT_FALSE(area.lineSeries[0].showDots);
    EXPECT_EQ(area.lineSeries[0].areaBelow, ArgbColor{0x59FF0000U});
}

TEST(ChartSeriesBundleTest, MergeJoinsBarsAtOneXAndMovesFills)
{
    const ChartSeriesBundle bars{.kind = ChartChartKind::Bar,
                                 .barGroups = {groupAt(1, {1}), groupAt(3, {3})}};
    const ChartSeriesBundle more{.kind = ChartChartKind::Bar,
                                 .barGroups = {groupAt(3, {30}), groupAt(2, {2})}};
    // The merged groups are sorted by x. At x 3 both sides have a group, and its rods are joined
    // with the left bundle's first: 3, then 30.
    EXPECT_EQ(bars.merge(more).barGroups,
              (std::vector<ChartBarGroup>{groupAt(1, {1}), groupAt(2, {2}), groupAt(3, {3, 30})}));
    // Merging into an empty bar bundle keeps the other side's groups as they are, here still in
    // the order 3, 2.
    EXPECT_EQ(ChartSeriesBundle{.kind = ChartChartKind::Bar}.merge(more).barGroups, more.barGroups);

    const ChartSeriesBundle lines{.lineSeries = {{}, {}}, .metas = {{.key = "a"}}};
    const ChartSeriesBundle filled{.lineSeries = {{}, {}},
                                   .fills = {{.fromSeries = 0, .toSeries = 1}},
                                   .metas = {{.key = "b"}}};
    const auto merged = lines.merge(filled);
    EXPECT_EQ(merged.lineSeries.size(), 4U);
    ASSERT_EQ(merged.fills.size(), 1U);
    // Fills refer to lines by index, so the right side's indices must shift by the two lines
    // already on the left: 0 becomes 2 and 1 becomes 3.
    EXPECT_EQ(merged.fills[0].fromSeries, 2);
    EXPECT_EQ(merged.fills[0].toSeries, 3);
    EXPECT_EQ(merged.metas, (std::vector<ChartSeriesMeta>{{.key = "a"}, {.key = "b"}}));
}

} // namespace
} // namespace tavrolo::chart_core
