/*
 * Checks how a chart legend is built from its series: composite series are flattened to their
 * children, each entry gets a glyph, a name and statistics, and the numbers are formatted for a
 * locale. Two layouts then decide how much fits, a rich table with columns and rows and an inline
 * strip of items. Statistics come from precomputed values when present and from the series' rows
 * otherwise. Locales are passed in explicitly, so the expected texts do not depend on the machine.
 */
#include "ui_kit/chart_core/chart_legend.h"

#include "core/widget_spec/tavrolo_variable_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavrolo::chart_core {
namespace {

using chart_core::TavroloVariableWithData;
using widget_spec::GraphType;
using widget_spec::Json;
using widget_spec::TavroloVariable;

// Uses the same text for key and metric, and sets a calculation type so that the series is fully
// described when its value key is derived.
TavroloVariable seriesOf(const char *metric, GraphType type = GraphType::Line)
{
    TavroloVariable variable;
    variable.key = QString::fromLatin1(metric);
    variable.metric = QString::fromLatin1(metric);
    variable.type = type;
    variable.calculationType = widget_spec::CalculationType::Average;
    return variable;
}

TEST(ChartLegendTest, GlyphsFollowTheGraphType)
{
    // Stacked and 100 percent variants share the glyph of their plain form; a smooth line has its
    // own.
    const std::pair<GraphType, LegendGlyph> cases[] = {
        {GraphType::Line, LegendGlyph::Line},
        {GraphType::SmoothLine, LegendGlyph::SmoothLine},
        {GraphType::Bar, LegendGlyph::Bar},
        {GraphType::StackedBar, LegendGlyph::Bar},
        {GraphType::StackedBar100, LegendGlyph::Bar},
        {GraphType::Area, LegendGlyph::Area},
        {GraphType::StackedArea, LegendGlyph::Area},
        {GraphType::StackedArea100, LegendGlyph::Area},
        {GraphType::Point, LegendGlyph::Point},
        {GraphType::Range, LegendGlyph::Range},
    };
    for (const auto &[type, glyph] : cases)
        EXPECT_EQ(legendGlyphFor(type), glyph) << static_cast<int>(type);
    EXPECT_EQ(legendGlyphName(LegendGlyph::SmoothLine), QStringLiteral("LegendGlyph.smoothLine"));
}

TEST(ChartLegendTest, NumbersTakeDecimalsByMagnitude)
{
    const QLocale english(QLocale::English);
    // 100 and above takes no decimals, 12.345 takes one, 5 and below two. The size is judged
    // without the sign, so -12.345 gives one decimal as well. 1234.5 rounds up, not to the even
    // 1,234, and negative zero loses its sign.
    const std::pair<double, const char *> cases[] = {
        {1234.567, "1,235"},
        {1234.5, "1,235"},
        {100.0, "100"},
        {12.345, "12.3"},
        {-12.345, "-12.3"},
        {0.5, "0.50"},
        {5.0, "5.00"},
        {-0.0, "0.00"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(formatLegendNumber(value, english), QString::fromLatin1(text)) << value;
    // Finnish groups thousands with a no-break space, which the test spells out because it looks
    // like an ordinary one.
    EXPECT_EQ(formatLegendNumber(1234.5, QLocale(QLocale::Finnish)), QStringLiteral("1\u00a0235"));
}

TEST(ChartLegendTest, ValuesOfUnknownMetricsUseTheLegendNumbers)
{
    const QLocale english(QLocale::English);
    const QString metric = QStringLiteral("custom.score");
    EXPECT_EQ(legendValueText(metric, 1234.567, english), QStringLiteral("1,235"));
    EXPECT_EQ(legendValueText(metric, 12.345, english), QStringLiteral("12.3"));
    EXPECT_EQ(legendValueText(metric, 0.5, english), QStringLiteral("0.50"));
    // An integer is not given legend decimals: 7 gets the text of the general formatter, where the
    // legend rule would say "7.00".
    EXPECT_EQ(legendValueText(metric, std::int64_t{7}, english),
              kit_core::attemptToFormatVariableData(metric, std::int64_t{7}));
    // A value that holds nothing still gives a text.
    EXPECT_EQ(legendValueText(metric, std::monostate{}, english), QStringLiteral("N/A"));
}

TEST(ChartLegendTest, CompositeSeriesStandForTheirChildren)
{
    TavroloVariable stacked = seriesOf("training.duration", GraphType::StackedBar);
    stacked.children = {seriesOf("a"), seriesOf("b"), seriesOf("c")};
    TavroloVariableWithData parent{.variable = stacked, .dataPointCount = 9};
    // Statistics for children are looked up by each child's series value key. Only "b" has an
    // entry, so "a" must come out without statistics rather than with its sibling's.
    parent.childMetricStatistics = std::map<QString, widget_spec::MetricStatistics>{
        {widget_spec::tavroloVariableSeriesValueKey(stacked.children[1], true),
         {.average = 4.0, .min = 1.0, .max = 9.0}}};
    const TavroloVariableWithData plain{.variable = seriesOf("sleep.hr")};
    // A composite type with no children, to check that it is not flattened away.
    TavroloVariable childless = seriesOf("x", GraphType::StackedArea);
    const TavroloVariableWithData empty{.variable = childless};

    const std::vector<TavroloVariableWithData> series{parent, plain, empty};
    const auto entries = flattenLegendSeries(series);
    // Three children, the plain series and the childless one make five; the composite parent
    // itself gets no row.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(legendRowCount(series), 5);
    EXPECT_EQ(entries[0].variable.metric, QStringLiteral("a"));
    // A child takes over the parent's data point count.
    EXPECT_EQ(entries[0].dataPointCount, 9);
    EXPECT_FALSE(entries[0].statistics);
    ASSERT_TRUE(entries[1].statistics);
    EXPECT_EQ(entries[1].statistics->max, 9.0);
    EXPECT_EQ(entries[3], plain);
    EXPECT_EQ(entries[4], empty);
    EXPECT_EQ(legendRowCount(std::vector{parent, plain}), 4);
}

TEST(ChartLegendTest, StatisticsFallBackToTheRows)
{
    TavroloVariableWithData entry{.variable = seriesOf("custom.delta")};
    const std::string key =
        widget_spec::tavroloVariableSeriesValueKey(entry.variable).toStdString();
    // Two rows count; the string and the row with another key are skipped. With both values
    // negative, a maximum that started from zero would be wrong. The average is -4.5 / 2 = -2.25.
    entry.seriesData = {Json{{key, -3}}, Json{{key, -1.5}}, Json{{key, "x"}}, Json{{"other", 9}}};
    EXPECT_EQ(legendStatisticValue(entry, LegendStatistic::Max), kit_core::VariableValue(-1.5));
    // The integer in the row stays an integer, so the expected value names its type.
    EXPECT_EQ(legendStatisticValue(entry, LegendStatistic::Min),
              kit_core::VariableValue(std::int64_t{-3}));
    EXPECT_EQ(legendStatisticValue(entry, LegendStatistic::Avg), kit_core::VariableValue(-2.25));

    // With no number in any row the results are zero, an integer for the maximum and a double for
    // the average.
    entry.seriesData = {Json{{key, "none"}}};
    EXPECT_EQ(legendStatisticValue(entry, LegendStatistic::Max),
              kit_core::VariableValue(std::int64_t{0}));
    EXPECT_EQ(legendStatisticValue(entry, LegendStatistic::Avg), kit_core::VariableValue(0.0));

    // The rows still hold just "none", so 1,235 can come only from the precomputed statistics.
    entry.statistics = widget_spec::MetricStatistics{.average = 1234.567, .min = 1, .max = 2};
    EXPECT_EQ(legendAverageText(entry, QLocale(QLocale::English)), QStringLiteral("1,235"));
}

TEST(ChartLegendTest, RichLegendColumnsAndRows)
{
    struct Case
    {
        int entries;
        std::optional<double> width;
        std::optional<int> maxRows;
        std::size_t columns;
        double columnWidth;
        int shown;
        int hidden;
    };

    const double infinity = std::numeric_limits<double>::infinity();
    // With 7 entries and 4 rows, one row goes to the count of hidden entries: 3 shown, 4 hidden.
    // Exactly 4 entries need no such row, and a limit of 1 leaves none to show. Three columns
    // start at width 300. Narrow widths shrink the column, to 34 at 120 and to 0 at 50, not below.
    // A missing or infinite width counts as roomy.
    const Case cases[] = {
        {7, 400.0, 4, 3, 68.0, 3, 4},
        {4, 400.0, 4, 3, 68.0, 4, 0},
        {2, 400.0, 1, 3, 68.0, 0, 2},
        {2, 299.0, std::nullopt, 1, 68.0, 2, 0},
        {2, 300.0, std::nullopt, 3, 68.0, 2, 0},
        {2, 290.0, std::nullopt, 1, 68.0, 2, 0},
        {1, 120.0, std::nullopt, 1, 34.0, 1, 0},
        {1, 50.0, std::nullopt, 1, 0.0, 1, 0},
        {1, infinity, std::nullopt, 3, 68.0, 1, 0},
        {1, std::nullopt, std::nullopt, 3, 68.0, 1, 0},
    };
    for (const Case &c : cases) {
        const RichLegendLayout layout = layoutRichLegend(c.entries, c.width, c.maxRows);
        EXPECT_EQ(layout.columns.size(), c.columns) << c.width.value_or(-1);
        EXPECT_NEAR(layout.columnWidth, c.columnWidth, 1e-9) << c.width.value_or(-1);
        EXPECT_EQ(layout.shownRows, c.shown) << c.entries;
        EXPECT_EQ(layout.hiddenRows, c.hidden) << c.entries;
    }
    // When one column is left, it is the average.
    EXPECT_EQ(layoutRichLegend(1, 299.0, std::nullopt).columns, std::vector{LegendStatistic::Avg});
    // The four 24-high rows are the three shown plus the one for the hidden count, which makes 126
    // in all.
    EXPECT_EQ(layoutRichLegend(7, 400.0, 4).height(), 4 + 18 + 4 * 24 + 8);
}

// A series without a name of its own is named by its metric in words in legends and tooltips.
TEST(ChartLegendTest, AnUnnamedSeriesReadsItsMetricInWords)
{
    // Everything up to the last dot is dropped and underscores become spaces. The first letter is
    // raised, "tsb" becomes capitals and "km" stays as it is. A given name is used untouched, and
    // an empty metric gives an empty text.
    const struct
    {
        const char *metric;
        const char *name;
        const char *shown;
    } cases[] = {
        {"wellness.readiness_tsb", "", "Readiness TSB"},
        {"custom.distance_km", "", "Distance km"},
        {"garmin.training.avg_heart_rate", "", "Avg heart rate"},
        {"training.distance", "My rides", "My rides"},
        {"", "", ""},
    };

    for (const auto &c : cases) {
        TavroloVariable series = seriesOf(c.metric);
        series.name = QString::fromLatin1(c.name);
        EXPECT_EQ(legendDisplayName(series), QString::fromLatin1(c.shown)) << c.metric;
    }
}

TEST(ChartLegendTest, InlineItemsFitWhileTheIndicatorStillFits)
{
    // The indicator has a fixed width here, whatever number of hidden items it is asked about,
    // which keeps the limits below easy to work out.
    const auto indicator = [](int) { return 20.0; };
    const double names[] = {50.0, 50.0, 50.0};
    // One item: 68; two: 68 + 78 = 146; three: 224. With k left the indicator takes 30.
    const std::pair<std::optional<double>, int> cases[] = {
        {std::nullopt, 3},
        {224.0, 3},
        {223.0, 2},
        {176.0, 2},
        {175.0, 1},
        {98.0, 1},
        {97.0, 0},
    };
    for (const auto &[width, shown] : cases)
        EXPECT_EQ(fitInlineLegendItems(names, indicator, width), shown) << width.value_or(-1);
}

} // namespace
} // namespace tavrolo::chart_core
