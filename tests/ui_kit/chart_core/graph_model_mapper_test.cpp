/*
 * Pins the conversion between the variables that describe a graph and the two forms derived from
 * them: query metrics, which say what to fetch, and chart series, which say how to draw it. The
 * split joins them by key, so the way back looks up each series' metric under its key. The first
 * test covers the split, the second the way back, including keys with no metric.
 */
#include "ui_kit/chart_core/graph_model_mapper.h"

#include <gtest/gtest.h>

namespace tavrolo::chart_core {
namespace {

using widget_spec::CalculationType;
using widget_spec::ChartSeries;
using widget_spec::ChartSeriesChild;
using widget_spec::GraphType;
using widget_spec::GraphValueLabelMode;
using widget_spec::QueryMetric;
using widget_spec::TavroloVariable;

// An empty name is the default because the name's fallback on the metric is one of the rules
// tested.
TavroloVariable series(const char *key, const char *metric, const char *name = "")
{
    TavroloVariable variable;
    variable.key = QString::fromUtf8(key);
    variable.metric = QString::fromUtf8(metric);
    variable.name = QString::fromUtf8(name);
    return variable;
}

TEST(GraphModelMapperTest, SeriesSharingAKeyGiveOneQueryMetricFromTheFirst)
{
    TavroloVariable range = series("range", "");
    range.type = GraphType::Range;
    range.children = {series("low", "training.hr_min", "Lowest"),
                      series("high", "training.hr_max")};
    TavroloVariable again = series("low", "training.other");
    again.calculationType = CalculationType::Max;

    // The range has no metric of its own; its children low and high are queried instead. The later
    // series with key "low" is dropped from the query, so the first one's metric and its Sum stay,
    // not Max. The unnamed "high" takes its metric as its name.
    const std::vector<QueryMetric> metrics = queryMetricsFromTavroloVariables({range, again});
    ASSERT_EQ(metrics.size(), 2u);
    EXPECT_EQ(metrics[0].key, QStringLiteral("low"));
    EXPECT_EQ(metrics[0].metric, QStringLiteral("training.hr_min"));
    EXPECT_EQ(metrics[0].name, QStringLiteral("Lowest"));
    EXPECT_EQ(metrics[0].calculationType, CalculationType::Sum);
    EXPECT_EQ(metrics[1].name, QStringLiteral("training.hr_max"));

    // The drawing side is not reduced by key: the range and the second "low" both remain, and the
    // children stay nested in their range.
    const std::vector<ChartSeries> charts = chartSeriesFromTavroloVariables({range, again});
    ASSERT_EQ(charts.size(), 2u);
    ASSERT_EQ(charts[0].children.size(), 2u);
    EXPECT_EQ(charts[0].children[1].key, QStringLiteral("high"));
    EXPECT_EQ(charts[0].graphType, GraphType::Range);
}

TEST(GraphModelMapperTest, ChartSeriesBecomeSeriesWithTheirQueryMetric)
{
    QueryMetricsByKey metrics;
    metrics.insert(QStringLiteral("a"),
                   QueryMetric{.key = QStringLiteral("a"),
                               .metric = QStringLiteral("training.distance"),
                               .name = QStringLiteral("Distance"),
                               .calculationType = CalculationType::Average});
    // showLabel is on while the mode is Off. The flag then wins and the mode becomes All; with
    // Extremes set further down, the more specific mode is kept.
    ChartSeries labelled{.key = QStringLiteral("a"), .graphType = GraphType::Bar};
    labelled.showLabel = true;
    labelled.valueLabelMode = GraphValueLabelMode::Off;
    // No metric is stored under "missing", so the child gets an empty metric and Sum, yet it keeps
    // what the chart series itself knows, its position 2.
    labelled.children = {ChartSeriesChild{.key = QStringLiteral("missing"), .position = 2}};

    const TavroloVariable variable = tavroloVariableFromChartSeries(metrics, labelled);
    EXPECT_EQ(variable.metric, QStringLiteral("training.distance"));
    EXPECT_EQ(variable.name, QStringLiteral("Distance"));
    EXPECT_EQ(variable.calculationType, CalculationType::Average);
    EXPECT_EQ(variable.type, GraphType::Bar);
    EXPECT_EQ(variable.valueLabelMode, GraphValueLabelMode::All);
    ASSERT_EQ(variable.children.size(), 1u);
    const TavroloVariable &child = variable.children[0];
    EXPECT_EQ(child.metric, QString());
    EXPECT_EQ(child.calculationType, CalculationType::Sum);
    EXPECT_EQ(child.position, 2);
    EXPECT_EQ(child.type, GraphType::Line);
    EXPECT_TRUE(child.showAverage && child.showMin && child.showMax);
    EXPECT_FALSE(child.timeRange.has_value());

    labelled.valueLabelMode = GraphValueLabelMode::Extremes;
    EXPECT_EQ(tavroloVariableFromChartSeries(metrics, labelled).valueLabelMode,
              GraphValueLabelMode::Extremes);
    // An unknown key is not an error and is not shown as a name: the name stays empty, as do the
    // filters.
    const TavroloVariable unknown =
        tavroloVariableFromChartSeries({}, ChartSeries{.key = QStringLiteral("z")});
    EXPECT_EQ(unknown.name, QString());
    EXPECT_TRUE(unknown.filters.empty());
}

} // namespace
} // namespace tavrolo::chart_core
