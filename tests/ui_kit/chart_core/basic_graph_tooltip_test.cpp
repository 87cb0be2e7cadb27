/*
 * Checks what the tooltip of a basic graph says for a hovered x. The helpers build processed rows
 * on one day and wrap them in a preparation that holds just the series and a date mapper, so
 * prepareBasicGraph is not involved. buildBasicGraphTooltip then finds the row at x and makes the
 * entries, the difference footer and the tags. The smaller rules behind it, such as which pair is
 * compared and which slot a hovered x belongs to, are also called directly.
 */
#include "ui_kit/chart_core/basic_graph_tooltip.h"

#include "chart_test_days.h"
#include "core/widget_spec/tavrolo_variable_keys.h"
#include "ui_kit/chart_core/chart_x_values.h"
#include "ui_kit/chart_core/row_json.h"
#include "ui_kit/kit_core/format_utils.h"

#include <gtest/gtest.h>

namespace tavrolo::chart_core {
namespace {

using chart_core::TavroloVariableWithData;
using chart_test_days::dayMs;
using chart_test_days::firstDayMs;
using widget_spec::GraphType;
using widget_spec::Json;
using widget_spec::TavroloVariable;

// Two distinct colours, so that the colour of a footer shows which series it was taken from.
constexpr ArgbColor tooltipRed{0xFFD55B5BU};
constexpr ArgbColor tooltipBlue{0xFF5B9BD5U};

// Key and metric are separate here, because the label comes from the name, which is set to the
// key, while the metric decides how a value is formatted.
TavroloVariable tooltipSeriesOf(const char *key, const char *metric, ArgbColor color)
{
    return TavroloVariable{}.copyWith([&](TavroloVariable &v) {
        v.key = QString::fromLatin1(key);
        v.metric = QString::fromLatin1(metric);
        v.name = v.key;
        v.type = GraphType::Line;
        v.color = color;
    });
}

// One processed row on the first day with the given entries.
TavroloVariableWithData tooltipRowOf(TavroloVariable series, Json values, double x = firstDayMs)
{
    // The date is stored as whole milliseconds, and an entry of that name in the given values
    // would be overwritten. The object is a copy, so the caller's values stay as they are.
    values["date"] = static_cast<std::int64_t>(x);
    return {.variable = std::move(series), .seriesData = {std::move(values)}};
}

TavroloVariableWithData tooltipValueOf(TavroloVariable series, double value)
{
    // The key is read before the series is moved away on the next line.
    const std::string key = widget_spec::tavroloVariableSeriesValueKey(series).toStdString();
    return tooltipRowOf(std::move(series), Json{{key, value}});
}

// The mapper reads x from the date of a row, so it has to match the date entry written by
// tooltipRowOf().
BasicGraphPreparation tooltipPreparationOf(std::vector<TavroloVariableWithData> series)
{
    return {.processedSeries = std::move(series),
            .xValueMapper = graphXValueMapper(widget_spec::XAxisType::Date)};
}

// Expected texts come from the shared formatter, so the tests check which value and metric were
// used and not how the unit is spelled.
QString tooltipFormatted(const char *metric, double value)
{
    return kit_core::attemptToFormatVariableData(QString::fromLatin1(metric), value);
}

// The empty third argument leaves out the tag index, so these tooltips are built without tags.
std::optional<ChartTooltipData> tooltipAt(const BasicGraphPreparation &preparation,
                                          const GraphConfiguration &configuration,
                                          double x = firstDayMs)
{
    return buildBasicGraphTooltip(preparation, configuration, {}, x);
}

// The option that shades the area between two periods also switches on the difference footer.
GraphConfiguration periodComparison()
{
    GraphConfiguration configuration;
    configuration.fillBetweenPeriodOverPeriod = true;
    return configuration;
}

// The values 7 and 10 differ by 3. The footer formats that with the metric of the first series,
// although the second has another one, and takes the colour of the second because its value is
// larger.
TEST(BasicGraphTooltipTest, FooterComparesTheFirstTwoSeriesOnOneAxis)
{
    const auto tooltip =
        tooltipAt(tooltipPreparationOf(
                      {tooltipValueOf(tooltipSeriesOf("a", "training.distance", tooltipRed), 7),
                       tooltipValueOf(tooltipSeriesOf("b", "training.hr", tooltipBlue), 10)}),
                  periodComparison());
    ASSERT_TRUE(tooltip);
    ASSERT_EQ(tooltip->entries.size(), 2U);
    EXPECT_EQ(tooltip->entries[0].label, QStringLiteral("a"));
    EXPECT_EQ(tooltip->entries[0].icon, tooltipGlyphOf(GraphType::Line));
    EXPECT_EQ(tooltip->footer,
              (ChartTooltipFooter{tooltipFormatted("training.distance", 3),
                                  tooltipBlue,
                                  kit_core::IconGlyph{0xE190}}));
    EXPECT_FALSE(tooltip->title->isEmpty());
}

// Two conditions are tested one at a time with the values 7 and 10: first the comparison is on but
// the series use different axes, then they share an axis but the comparison is off. In both cases
// the tooltip still exists and just lacks its footer.
TEST(BasicGraphTooltipTest, FooterNeedsBothSeriesOnOneAxisAndTheComparisonOn)
{
    TavroloVariable right = tooltipSeriesOf("a", "training.distance", tooltipRed);
    right.yAxisSide = widget_spec::YAxisSide::Right;
    const auto onTwoAxes = tooltipPreparationOf(
        {tooltipValueOf(right, 7),
         tooltipValueOf(tooltipSeriesOf("b", "training.distance", tooltipBlue), 10)});
    EXPECT_FALSE(tooltipAt(onTwoAxes, periodComparison())->footer);
    const auto oneAxis = tooltipPreparationOf(
        {tooltipValueOf(tooltipSeriesOf("a", "training.distance", tooltipRed), 7),
         tooltipValueOf(tooltipSeriesOf("b", "training.distance", tooltipBlue), 10)});
    EXPECT_FALSE(tooltipAt(oneAxis, GraphConfiguration{})->footer);
}

// With 5 and 5 there is no larger side, so the footer shows zero in the second colour and has no
// glyph.
TEST(BasicGraphTooltipTest, EqualValuesGiveZeroInTheSecondColourWithoutGlyph)
{
    const std::array pair{
        ChartDifferenceValue{tooltipRed, QStringLiteral("training.distance"), 5},
        ChartDifferenceValue{tooltipBlue, QStringLiteral("training.distance"), 5}};
    EXPECT_EQ(
        buildDifferenceFooter(pair),
        (ChartTooltipFooter{tooltipFormatted("training.distance", 0), tooltipBlue, std::nullopt}));
    // Here the first value is larger, 9 against 5. The glyph is a different one from that of a
    // larger second value, and the colour moves to the first series.
    const std::array larger{
        ChartDifferenceValue{tooltipRed, QStringLiteral("training.distance"), 9},
        ChartDifferenceValue{tooltipBlue, QStringLiteral("training.distance"), 5}};
    EXPECT_EQ(buildDifferenceFooter(larger)->icon, kit_core::IconGlyph{0xE191});
    EXPECT_EQ(buildDifferenceFooter(larger)->color, tooltipRed);
    // A single value leaves nothing to compare, so there is no footer.
    EXPECT_FALSE(buildDifferenceFooter(std::span(larger).first(1)));
}

// Exactly two keys choose the pair and its order, so c, a gives the indices 2 and 0. Any other
// number of keys, such as none, one or three, falls back to the first two candidates. Two keys
// give no pair when one is unknown, when both are the same, or when the flags of the two
// candidates differ, as with a and r.
TEST(BasicGraphTooltipTest, DifferencePairFollowsTheKeys)
{
    const std::vector<ChartDifferenceCandidate> candidates{{QStringLiteral("a"), false},
                                                           {QStringLiteral("b"), false},
                                                           {QStringLiteral("c"), false},
                                                           {QStringLiteral("r"), true}};

    struct Case
    {
        QStringList keys;
        std::optional<std::pair<int, int>> expected;
    };

    const Case cases[] = {
        {{}, std::pair{0, 1}},
        {{QStringLiteral("c"), QStringLiteral("a")}, std::pair{2, 0}},
        {{QStringLiteral("c"), QStringLiteral("missing")}, std::nullopt},
        {{QStringLiteral("a"), QStringLiteral("a")}, std::nullopt},
        {{QStringLiteral("a"), QStringLiteral("r")}, std::nullopt},
        {{QStringLiteral("c")}, std::pair{0, 1}},
        {{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}, std::pair{0, 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resolveDifferencePairIndices(candidates, c.keys), c.expected)
            << c.keys.join(',').toStdString();
    // With one candidate the fallback to the first two is impossible, so the result is empty.
    EXPECT_FALSE(resolveDifferencePairIndices(std::span(candidates).first(1), {}));
}

TEST(BasicGraphTooltipTest, RangeWithoutLowerValueShowsADashAndTheUpperValue)
{
    TavroloVariable range = tooltipSeriesOf("range", "sleep.hr", tooltipRed);
    range.type = GraphType::Range;
    range.name.clear();
    TavroloVariable low = tooltipSeriesOf("low", "sleep.hr_min", tooltipRed);
    TavroloVariable high = tooltipSeriesOf("high", "sleep.hr_max", tooltipRed);
    high.position = 1;
    // The upper child is listed first but has position 1. The lower value must still come first in
    // the entry, so the children are read by position and not in list order.
    range.children = {high, low};
    const auto tooltip = tooltipAt(
        tooltipPreparationOf({tooltipRowOf(range, Json{{"high", 12.0}, {"low", nullptr}})}), {});
    ASSERT_TRUE(tooltip);
    ASSERT_EQ(tooltip->entries.size(), 1U);
    // An unnamed series reads its metric in words, not the catalogue key.
    EXPECT_EQ(tooltip->entries[0].label, QStringLiteral("HR"));
    // The lower value is null in the row and becomes a dash, while the upper value 12 moves to the
    // second place. One missing side does not remove the entry.
    EXPECT_EQ(tooltip->entries[0].value, QStringLiteral("-"));
    EXPECT_EQ(tooltip->entries[0].secondaryValue, tooltipFormatted("sleep.hr", 12));
    // With neither value in the row nothing is left to show, and the tooltip itself is absent.
    EXPECT_FALSE(tooltipAt(tooltipPreparationOf({tooltipRowOf(range, Json::object())}), {}));
}

TEST(BasicGraphTooltipTest, StackGivesOneEntryPerChildWithAValueInPositionOrder)
{
    TavroloVariable stack = tooltipSeriesOf("stack", "sleep.stages", tooltipRed);
    stack.type = GraphType::StackedBar;
    for (const char *key : {"deep", "light", "rem"})
        stack.children.push_back(tooltipSeriesOf(key, "sleep.duration", tooltipBlue));
    // The positions differ from the order of insertion: light, rem, deep. The row holds text for
    // rem and not a number, so that child is skipped and light and deep remain.
    stack.children[0].position = 2;
    stack.children[1].position = 0;
    stack.children[2].position = 1;
    const auto tooltip =
        tooltipAt(tooltipPreparationOf(
                      {tooltipRowOf(stack, Json{{"deep", 3.0}, {"light", 5.0}, {"rem", "none"}})}),
                  {});
    ASSERT_TRUE(tooltip);
    ASSERT_EQ(tooltip->entries.size(), 2U);
    EXPECT_EQ(tooltip->entries[0].label, QStringLiteral("light"));
    EXPECT_EQ(tooltip->entries[1].label, QStringLiteral("deep"));
    // The icon is that of the stack, although the children themselves are of the line type.
    EXPECT_EQ(tooltip->entries[1].icon, tooltipGlyphOf(GraphType::StackedBar));
}

TEST(BasicGraphTooltipTest, RowsMatchWithinAThousandthAndFoundAmongMany)
{
    TavroloVariableWithData many{.variable = tooltipSeriesOf("a", "training.distance", tooltipRed)};
    const std::string key = widget_spec::tavroloVariableSeriesValueKey(many.variable).toStdString();
    // The value equals the day index, so the formatted text tells which of the 40 rows was found.
    for (int i = 0; i < 40; ++i)
        many.seriesData.push_back(
            Json{{"date", static_cast<std::int64_t>(firstDayMs + i * dayMs)}, {key, i * 1.0}});
    const auto preparation = tooltipPreparationOf({many});
    const auto at = [&](double x) { return tooltipAt(preparation, {}, x); };
    // An offset of 0.0004 milliseconds still finds the row of day 17, while 0.002 is beyond the
    // tolerance of a thousandth and gives no tooltip.
    EXPECT_EQ(at(firstDayMs + 17 * dayMs + 0.0004)->entries[0].value,
              tooltipFormatted("training.distance", 17));
    // The last row, the upper end of the search.
    EXPECT_EQ(at(firstDayMs + 39 * dayMs)->entries[0].value,
              tooltipFormatted("training.distance", 39));
    EXPECT_FALSE(at(firstDayMs + 17 * dayMs + 0.002));
    // Without a hovered x there is no tooltip, even though rows exist.
    EXPECT_FALSE(buildBasicGraphTooltip(preparation, {}, {}, std::nullopt));
}

TEST(BasicGraphTooltipTest, ReindexedBarsLookUpTheNearestSlot)
{
    const std::vector<double> slotXs{10, 20, 30, 40, 50};

    struct Case
    {
        double hovered;
        bool reindexed;
        double expected;
    };

    const Case cases[] = {
        {7.2, true, 50}, {-0.3, true, 10}, {2.5, true, 40}, {1.4, true, 20}, {7.2, false, 7.2}};
    for (const Case &c : cases)
        EXPECT_EQ(basicGraphTooltipTargetX(c.hovered, slotXs, c.reindexed), c.expected)
            << c.hovered;
    // Without slots there is nothing to look up, so the hovered x comes back unchanged even when
    // reindexing is on.
    EXPECT_EQ(basicGraphTooltipTargetX(3.4, {}, true), 3.4);
}

TEST(BasicGraphTooltipTest, TagsOfTheHoveredRowWhenShown)
{
    TavroloVariableWithData raw{.variable = tooltipSeriesOf("a", "training.distance", tooltipRed)};
    // Tags are read from the raw rows in data and not from the processed ones in seriesData. The
    // date must be the hovered day for the index to find them.
    raw.data.push_back(
        tavrolo::chart_core::rowFromJson(Json{{"date", static_cast<std::int64_t>(firstDayMs)},
                                              {"tag.tag", "race"},
                                              {"tag.color", "#ff0000"}}));
    const ChartTagIndex index(std::span(&raw, 1), widget_spec::XAxisType::Date, std::nullopt);
    GraphConfiguration configuration;
    configuration.showTags = true;
    const auto preparation = tooltipPreparationOf(
        {tooltipValueOf(tooltipSeriesOf("a", "training.distance", tooltipRed), 1)});
    // The index is passed by pointer, so it has to live at least as long as this call.
    const auto tooltip =
        buildBasicGraphTooltip(preparation, configuration, {.tags = &index}, firstDayMs);
    ASSERT_EQ(tooltip->tags.size(), 1U);
    EXPECT_EQ(tooltip->tags[0].label, QStringLiteral("race"));
    // The index is still passed in, which shows that the option alone decides whether tags appear.
    configuration.showTags = false;
    EXPECT_TRUE(buildBasicGraphTooltip(preparation, configuration, {.tags = &index}, firstDayMs)
                    ->tags.empty());
}

} // namespace
} // namespace tavrolo::chart_core
