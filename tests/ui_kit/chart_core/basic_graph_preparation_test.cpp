/*
 * Builds small sets of daily rows by hand and follows them through the steps of a basic graph.
 * prepareBasicGraph turns series and options into bars, lines, axis ranges and hover stops,
 * layoutBasicGraph fits that result to a pixel size, and basicGraphCanvasData joins both with the
 * hover state. A later step needs the result of the earlier one, so the tests first assert that
 * nothing is missing and then read the details. The rows are small enough for the expected slots,
 * ranges and line counts to be worked out by hand.
 */
#include "ui_kit/chart_core/basic_graph_preparation.h"

#include "chart_test_days.h"
#include "core/widget_spec/tavrolo_variable_keys.h"
#include "ui_kit/chart_core/chart_data_utils.h"
#include "ui_kit/chart_core/chart_hover_controller.h"

#include <gtest/gtest.h>

namespace tavrolo::chart_core {
namespace {

using chart_core::TavroloVariableWithData;
using chart_test_days::dayMs;
using chart_test_days::firstDayMs;
using widget_spec::GraphType;
using widget_spec::Json;
using widget_spec::TavroloVariable;
using widget_spec::XAxisType;

// Fully transparent. placeholders() recognises a filler bar by this colour, which differs from the
// opaque colour seriesOf() sets.
constexpr ArgbColor clear{0x00000000U};

// Key and metric get the same text, so a test can refer to a series by the short name it passed
// in, as differenceSeriesKeys does further down.
TavroloVariable seriesOf(GraphType type, const char *metric, bool right = false)
{
    return TavroloVariable{}.copyWith([&](TavroloVariable &v) {
        v.key = QString::fromLatin1(metric);
        v.metric = QString::fromLatin1(metric);
        v.type = type;
        v.color = {0xFF3366CCU};
        v.overrideThemeColor = true;
        v.yAxisSide = right ? widget_spec::YAxisSide::Right : widget_spec::YAxisSide::Left;
    });
}

// Processed daily rows: the day's epoch milliseconds and the value, for the given days.
TavroloVariableWithData dailyOf(TavroloVariable series,
                                const std::vector<std::pair<int, double>> &values)
{
    // The value key has to be read before the series is moved into the result on the next line.
    // The same key then names the value in the rows and in the statistics, so the two agree.
    const std::string key = widget_spec::tavroloVariableSeriesValueKey(series).toStdString();
    TavroloVariableWithData data{.variable = std::move(series)};
    for (const auto &[dayIndex, value] : values)
        data.seriesData.push_back(
            Json{{"date", static_cast<std::int64_t>(firstDayMs + dayIndex * dayMs)}, {key, value}});
    // Statistics and point count come from the finished rows, so they must follow the loop. An
    // empty list of values also passes through here and gives a count of 0.
    data.statistics = widget_spec::MetricStatistics::fromData(data.seriesData, key);
    data.dataPointCount = static_cast<int>(data.seriesData.size());
    return data;
}

// The value is the day index plus one: a straight rising line from 1 on day 0 to 7 on day 6.
std::vector<std::pair<int, double>> sevenDays()
{
    return {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}};
}

BasicGraphOptions optionsFor(XAxisType axis)
{
    BasicGraphOptions options;
    options.configuration.xAxisType = axis;
    return options;
}

// Counts the groups that hold exactly one rod in the clear colour. The size is tested first, so
// rods[0] is not read from an empty group.
int placeholders(const ChartSeriesBundle &bars)
{
    int count = 0;
    for (const ChartBarGroup &group : bars.barGroups)
        count += group.rods.size() == 1 && group.rods[0].color == clear ? 1 : 0;
    return count;
}

TEST(BasicGraphPreparationTest, EmptyStatesSayWhatToChange)
{
    struct Case
    {
        const char *name;
        std::vector<TavroloVariableWithData> series;
        // Without a value the graph has something to draw. The two messages tell a graph without
        // series from one whose series give no points.
        std::optional<QString> message;
    };

    const Case cases[] = {
        {"no series", {}, QString::fromLatin1(basicGraphNoSeriesMessage)},
        {"series without points",
         {dailyOf(seriesOf(GraphType::Line, "a"), {}), dailyOf(seriesOf(GraphType::Bar, "b"), {})},
         QString::fromLatin1(basicGraphNoPointsMessage)},
        {"a stack without children draws nothing",
         {dailyOf(seriesOf(GraphType::StackedBar, "a"), sevenDays())},
         QString::fromLatin1(basicGraphNoPointsMessage)},
        {"one series with points", {dailyOf(seriesOf(GraphType::Line, "a"), sevenDays())}, {}},
    };
    for (const Case &c : cases) {
        const auto prepared = prepareBasicGraph(c.series, optionsFor(XAxisType::Date));
        EXPECT_EQ(prepared.emptyMessage, c.message) << c.name;
        // The series are kept next to an empty message: two series without points still come back
        // as two.
        EXPECT_EQ(prepared.processedSeries.size(), c.series.size()) << c.name;
    }
}

TEST(BasicGraphPreparationTest, SeriesWithoutRowsSkipTheProcessor)
{
    const TavroloVariableWithData raw{.variable = seriesOf(GraphType::Line, "a")};
    // A span over the single local object hands it over as a list of one. Its row list is empty,
    // yet the result must still hold one entry with the same variable, so that the graph reports
    // missing points and not missing series.
    const auto processed = processBasicGraphSeries({}, std::span(&raw, 1));
    ASSERT_EQ(processed.size(), 1U);
    EXPECT_TRUE(processed[0].seriesData.empty());
    EXPECT_EQ(processed[0].variable, raw.variable);
    EXPECT_EQ(prepareBasicGraph(processed, optionsFor(XAxisType::Date)).emptyMessage,
              QString::fromLatin1(basicGraphNoPointsMessage));
}

// The bars have rows on days 1, 3 and 6, the line on days 0 to 6. Together they give 7 slots, and
// the 7 - 3 = 4 days without a bar are filled with placeholders.
TEST(BasicGraphPreparationTest, BarsOnSomeDaysShareSlotsWithADailyLine)
{
    const auto prepared =
        prepareBasicGraph({dailyOf(seriesOf(GraphType::Bar, "bars"), {{1, 5}, {3, 6}, {6, 7}}),
                           dailyOf(seriesOf(GraphType::Line, "line"), sevenDays())},
                          optionsFor(XAxisType::Date));
    ASSERT_FALSE(prepared.emptyMessage);
    EXPECT_TRUE(prepared.barsReindexed);
    ASSERT_EQ(prepared.slotValues.size(), 7U);
    // After reindexing x is a slot number, and slotValues leads back to the date: slot 3 stands
    // for the first day plus three days.
    EXPECT_EQ(prepared.slotValues[3], firstDayMs + 3 * dayMs);
    EXPECT_EQ(prepared.bars.barGroups.size(), 7U);
    EXPECT_EQ(placeholders(prepared.bars), 4);
    // The line has to move to slot numbers together with the bars, or its epoch milliseconds would
    // lie far outside an axis that runs from 0 to 6.
    const auto &spots = prepared.lines.lineSeries.at(0).spots;
    EXPECT_EQ(spots.front().x, 0.0);
    EXPECT_EQ(spots.back().x, 6.0);
    // Half a slot is added at both ends so that the outer bars are not cut: 0 - 0.5 and 6 + 0.5.
    EXPECT_EQ(prepared.axis.minX, -0.5);
    EXPECT_EQ(prepared.axis.maxX, 6.5);
    EXPECT_EQ(prepared.axis.xTicks, (std::vector<double>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(prepared.hoverXValues, prepared.axis.xTicks);
}

TEST(BasicGraphPreparationTest, BarsOnTheirOwnAxisKeepTheirXWithHalfASlotAtTheEnds)
{
    // Text categories and records both stand at their row index.
    for (const XAxisType axis : {XAxisType::Category, XAxisType::Record}) {
        // These rows are written directly and not with dailyOf(), because they carry a category in
        // place of a date. The three rows stand at x 0, 1 and 2, which gives a range from -0.5 to
        // 2.5.
        TavroloVariableWithData bars{.variable = seriesOf(GraphType::Bar, "v")};
        const std::string key =
            widget_spec::tavroloVariableSeriesValueKey(bars.variable).toStdString();
        for (const char *category : {"run", "bike", "swim"})
            bars.seriesData.push_back(Json{{"category", category}, {key, 3}});
        const auto prepared = prepareBasicGraph({bars}, optionsFor(axis));
        const int name = static_cast<int>(axis);
        ASSERT_FALSE(prepared.emptyMessage) << name;
        EXPECT_FALSE(prepared.barsReindexed) << name;
        EXPECT_TRUE(prepared.slotValues.empty()) << name;
        EXPECT_EQ(prepared.bars.barGroups.back().x, 2) << name;
        EXPECT_EQ(prepared.hoverXValues, (std::vector<double>{0, 1, 2})) << name;
        EXPECT_EQ(prepared.axis.minX, -0.5) << name;
        EXPECT_EQ(prepared.axis.maxX, 2.5) << name;
    }
}

// With one series there are 1 data line, 1 trend and 1 average, so 3 lines, and with two series
// twice that. With three series the averages fall away, which leaves 3 data lines and 3 trends,
// again 6.
TEST(BasicGraphPreparationTest, AverageLinesOnlyOnChartsOfOneOrTwoSeries)
{
    const auto withOverlays = [](const char *metric) {
        TavroloVariable series = seriesOf(GraphType::Line, metric);
        series.showAverage = true;
        series.showLinearTrend = true;
        return dailyOf(series, sevenDays());
    };

    // Each data line, then per series its trend and (on small charts) its average.
    const struct
    {
        int seriesCount;
        std::size_t lines;
    } cases[] = {{1, 3}, {2, 6}, {3, 6}};

    for (const auto &c : cases) {
        std::vector<TavroloVariableWithData> series;
        for (int i = 0; i < c.seriesCount; ++i)
            series.push_back(withOverlays(i == 0 ? "a" : i == 1 ? "b" : "c"));
        const auto prepared = prepareBasicGraph(series, optionsFor(XAxisType::Date));
        EXPECT_EQ(prepared.lines.lineSeries.size(), c.lines) << c.seriesCount << " series";
        // Metas are counted per series and not per drawn line: a single series with both overlays
        // has three lines but one meta.
        EXPECT_EQ(prepared.lines.metas.size(), static_cast<std::size_t>(c.seriesCount));
    }
}

// Bars on the left axis and a line from 0 to 100 on the right one, on a canvas of just 120 pixels.
// Both effects of the layout show here: narrower bars, and a line rescaled to the left axis.
TEST(BasicGraphPreparationTest, LayoutFitsBarsAndMovesSecondaryLines)
{
    const auto prepared =
        prepareBasicGraph({dailyOf(seriesOf(GraphType::Bar, "bars"), sevenDays()),
                           dailyOf(seriesOf(GraphType::Line, "right", true), {{0, 0}, {6, 100}})},
                          optionsFor(XAxisType::Date));
    ASSERT_TRUE(prepared.axis.hasSecondaryAxis);
    // A fixed 6 pixels per character makes the label sizes, and with them the plot width,
    // independent of installed fonts.
    const BasicGraphLayout layout =
        layoutBasicGraph(prepared, QSizeF(120, 200), {.measureText = [](const QString &text) {
                             return 6.0 * text.size();
                         }});
    const double plotWidth = chartPlotRect(QSizeF(120, 200), layout.titles, layout.padding).width();
    // A bar may fill at most 85 percent of its slot, and the slot is the plot width divided by the
    // 7 days. A plot of 70 pixels would give slots of 10 and bars of at most 8.5. The small
    // addition allows for rounding.
    for (const ChartBarGroup &group : layout.bars)
        EXPECT_LE(group.rods[0].width, 0.85 * plotWidth / 7 + 1e-9);
    const auto &line = layout.lines.at(0).spots;
    // The secondary limits are optional and may be read here because hasSecondaryAxis was asserted
    // above.
    const double secondarySpan = *prepared.axis.secondaryMaxY - *prepared.axis.secondaryMinY;
    const double primarySpan = prepared.axis.maxY - prepared.axis.minY;
    // The last value, 100, is taken as a fraction of the secondary range and put at the same
    // fraction of the primary range. If the secondary range were 0 to 100 and the primary 0 to 8,
    // it would land at 8.
    EXPECT_NEAR(line.back().y,
                (100 - *prepared.axis.secondaryMinY) / secondarySpan * primarySpan
                    + prepared.axis.minY,
                1e-9);
    // Bars are fitted per layout, never in the prepared bundle.
    EXPECT_GT(prepared.bars.barGroups[0].rods[0].width, layout.bars[0].rods[0].width);
}

TEST(BasicGraphPreparationTest, HoverLightsUpTheBarGroupButNeverAPlaceholder)
{
    const auto prepared =
        prepareBasicGraph({dailyOf(seriesOf(GraphType::Bar, "bars"), {{0, 5}, {3, 6}}),
                           dailyOf(seriesOf(GraphType::Line, "line"), sevenDays())},
                          optionsFor(XAxisType::Date));
    const BasicGraphLayout layout = layoutBasicGraph(prepared, QSizeF(300, 200), {});
    // The controller gets its stops from the preparation, so the hovered x below is in slot
    // numbers and not in milliseconds.
    ChartHoverController hover(prepared.hoverXValues);

    const struct
    {
        double hoveredX;
        // Bars exist on days 0 and 3. Hovering at 2.5, halfway between two slots, goes to slot 3,
        // and -0.4 goes to slot 0. At 1.2 the nearest slot is 1, which holds a placeholder, so no
        // group lights up.
        std::optional<std::size_t> litGroup;
    } cases[] = {{2.5, 3}, {-0.4, 0}, {1.2, std::nullopt}};

    for (const auto &c : cases) {
        hover.showAtX(c.hoveredX);
        const ChartCanvasData data = basicGraphCanvasData(prepared, layout, hover);
        for (std::size_t g = 0; g < data.barGroups.size(); ++g) {
            // A highlighted bar is known by its inner border colour. The other bars have none.
            const bool lit = data.barGroups[g].rods[0].innerBorderColor.has_value();
            // An optional without a value equals no index, so in the third case the comparison
            // demands that all groups stay unlit.
            EXPECT_EQ(lit, c.litGroup == g) << "hover " << c.hoveredX << " group " << g;
        }
        EXPECT_EQ(data.minX, -0.5);
    }
}

// The right series rises by 50 a day, so its linear trend coincides with it and both end at 100.
// The bars reach just 7 on the left axis. If the trend were read on the left axis, it would
// stretch that axis and end away from its line.
TEST(BasicGraphPreparationTest, AnOverlayIsReadOnTheAxisOfItsSeries)
{
    TavroloVariable right = seriesOf(GraphType::Line, "right", true);
    right.showLinearTrend = true;
    const auto prepared = prepareBasicGraph({dailyOf(seriesOf(GraphType::Bar, "bars"), sevenDays()),
                                             dailyOf(right, {{0, 0}, {1, 50}, {2, 100}})},
                                            optionsFor(XAxisType::Date));
    // One data line and its trend. The bars are not among the line series.
    ASSERT_EQ(prepared.lines.lineSeries.size(), 2U);
    EXPECT_LT(prepared.axis.maxY, 50) << "the trend does not stretch the left axis";
    const BasicGraphLayout layout = layoutBasicGraph(prepared, QSizeF(300, 200), {});
    const ChartSpot lineEnd = layout.lines[0].spots.back();
    const ChartSpot trendEnd = layout.lines[1].spots.back();
    EXPECT_NEAR(trendEnd.y, lineEnd.y, 1e-9);
    EXPECT_EQ(trendEnd.x, lineEnd.x);
}

// A fill needs the option switched on and two lines on the same axis. Without keys the first two
// lines are taken, while two keys also set the direction: b, a gives the pair 1, 0.
TEST(BasicGraphPreparationTest, APeriodOverPeriodPairIsShadedBetweenItsLines)
{
    // Three points falling from 7 to 1. On day 3 the value is 4, the same as that of the rising
    // line from sevenDays().
    const std::vector<std::pair<int, double>> falling = {{0, 7}, {3, 4}, {6, 1}};

    const struct
    {
        const char *name;
        bool fill;
        QStringList keys;
        bool bRight;
        GraphType bType;
        std::optional<std::pair<int, int>> shaded;
    } cases[] = {
        {"off", false, {}, false, GraphType::Line, std::nullopt},
        {"the first two lines", true, {}, false, GraphType::Line, std::pair{0, 1}},
        {"the keys name the order", true, {"b", "a"}, false, GraphType::Line, std::pair{1, 0}},
        {"a key without a series", true, {"a", "x"}, false, GraphType::Line, std::nullopt},
        {"lines on different axes", true, {}, true, GraphType::Line, std::nullopt},
        {"a line and bars", true, {}, false, GraphType::Bar, std::nullopt},
    };

    for (const auto &c : cases) {
        BasicGraphOptions options = optionsFor(XAxisType::Date);
        options.configuration.fillBetweenPeriodOverPeriod = c.fill;
        options.configuration.differenceSeriesKeys = c.keys;
        TavroloVariable b = seriesOf(c.bType, "b", c.bRight);
        // The second line gets its own colour, so that a gradient built in the wrong order can be
        // told from the right one.
        b.color = {0xFFCC3333U};
        const auto prepared = prepareBasicGraph(
            {dailyOf(seriesOf(GraphType::Line, "a"), sevenDays()), dailyOf(b, falling)}, options);
        const auto &fills = prepared.lines.fills;
        // Cases without an expected pair end here, because the checks below read the indices out
        // of c.shaded.
        if (!c.shaded) {
            EXPECT_TRUE(fills.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(fills.size(), 1U) << c.name;
        EXPECT_EQ(fills[0].fromSeries, c.shaded->first) << c.name;
        EXPECT_EQ(fills[0].toSeries, c.shaded->second) << c.name;
        // The lines cross at day 3: the falling line is above before, the rising one after.
        const auto &lines = prepared.lines.lineSeries;
        // The expected gradient is computed from the prepared lines in the same from and to order
        // as the fill. Its stops therefore follow the spots and need no fixed numbers here.
        const auto gradient =
            directionalFillGradient(lines[static_cast<std::size_t>(c.shaded->first)].color,
                                    lines[static_cast<std::size_t>(c.shaded->second)].color,
                                    lines[static_cast<std::size_t>(c.shaded->first)].spots,
                                    lines[static_cast<std::size_t>(c.shaded->second)].spots);
        ASSERT_TRUE(gradient) << c.name;
        EXPECT_EQ(fills[0].gradient, gradient->colors) << c.name;
        EXPECT_EQ(fills[0].gradientStops, gradient->stops) << c.name;
        // The fill must also pass the filter for drawable fills, or it would be prepared without
        // reaching the canvas.
        EXPECT_EQ(filterDrawableFills(fills, lines).size(), 1U) << c.name;
    }
}

} // namespace
} // namespace tavrolo::chart_core
