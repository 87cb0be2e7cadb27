/*
 * Checks three steps between a widget spec and drawable graph data: deriving a graph configuration
 * from the spec, turning the rows of an inline dataset into point lists per series, and aliasing
 * raw query rows to a series' own key. The small builders supply a spec, a configuration with one
 * series "v" and a dataset whose x field is "x". The loader tests pair a configuration with a
 * dataset, because the axis type decides how the x values are read and whether a date range comes
 * back.
 */
#include "screens/common_components/graph/graph_config_from_spec.h"
#include "screens/common_components/graph/graph_series_rows.h"
#include "screens/common_components/graph/inline_dataset_series.h"

#include <gtest/gtest.h>

namespace tavrolo::graph {
namespace {

using widget_spec::Json;
using widget_spec::TavroloVariable;
using widget_spec::TavroloWidgetSpecV2;
using widget_spec::XAxisType;

// The chart presentation is left at its defaults and lists no series, so whatever series a
// configuration has must come from the data.
TavroloWidgetSpecV2 chartSpec(widget_spec::WidgetData data)
{
    return TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("w1"),
                                           .data = std::move(data),
                                           .presentation = widget_spec::ChartPresentation{}});
}

TEST(ConfigFromSpec, OneLineSeriesPerMetricWhenTheChartListsNone)
{
    widget_spec::MetricsQueryData query;
    query.metrics.push_back({.key = "a", .metric = "a"});
    const chart_core::GraphConfiguration config = configFromSpec(chartSpec(query));
    EXPECT_EQ(config.id, "w1");
    EXPECT_EQ(config.baseGraphType, widget_spec::BaseGraphType::Basic);
    ASSERT_EQ(config.metrics.size(), 1U);
    // The series is built from the query metric alone: key and metric are taken over, the rest are
    // the defaults for a derived series.
    const TavroloVariable &series = config.metrics[0];
    EXPECT_EQ(series.key, "a");
    EXPECT_EQ(series.metric, "a");
    EXPECT_EQ(series.type, widget_spec::GraphType::Line);
    EXPECT_EQ(series.color.argb, 0xFF2196F3U);
    EXPECT_EQ(series.position, 0);
    EXPECT_TRUE(series.showAverage && series.showMin && series.showMax);
}

TEST(ConfigFromSpec, NoChartGivesTheDefaultUnderTheSpecsId)
{
    // A stat card has no chart to read, so the result is the default configuration with only the
    // id taken from the spec.
    const TavroloWidgetSpecV2 card = TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("card"), .presentation = widget_spec::StatCardPresentation{}});
    const chart_core::GraphConfiguration config = configFromSpec(card);
    EXPECT_EQ(config.id, "card");
    EXPECT_TRUE(config.metrics.empty());
    // Each call makes a new id, so two default configurations never pass for the same graph.
    EXPECT_NE(defaultGraphConfiguration().id, defaultGraphConfiguration().id);
}

chart_core::GraphConfiguration inlineConfig(XAxisType axis)
{
    chart_core::GraphConfiguration config;
    config.xAxisType = axis;
    config.metrics.push_back(TavroloVariable{.key = "v", .metric = "v"});
    return config;
}

widget_spec::InlineDatasetData dataset(std::vector<Json> rows)
{
    return widget_spec::InlineDatasetData{
        .fields = {{.key = "x"}, {.key = "v"}}, .rows = std::move(rows), .xField = "x"};
}

// Of six rows only two become points. "12" parses to 12 and 3.9 loses its fraction to become 3,
// while "abc", 1e300 and NaN yield no index. The last row has a usable index 7 but is dropped for
// its non-numeric value.
TEST(InlineDatasetSeries, RecordIndexesComeOnlyFromIntegers)
{
    const auto result = loadInlineDatasetSeries(
        inlineConfig(XAxisType::Record),
        dataset({Json{{"x", "12"}, {"v", 1}},
                 Json{{"x", "abc"}, {"v", 2}},
                 Json{{"x", 3.9}, {"v", 3}},
                 Json{{"x", 1e300}, {"v", 4}},
                 Json{{"x", std::numeric_limits<double>::quiet_NaN()}, {"v", 5}},
                 Json{{"x", "7"}, {"v", "text"}}}));
    ASSERT_EQ(result.series.size(), 1U);
    const auto &points = result.series[0].seriesData;
    ASSERT_EQ(points.size(), 2U);
    EXPECT_EQ(points[0]["index"], 12);
    // A value is stored under the series key plus ".sum", not under the bare field name.
    EXPECT_EQ(points[0]["v.sum"], 1);
    EXPECT_EQ(points[1]["index"], 3);
    EXPECT_EQ(result.series[0].dataPointCount, 2);
    // Record indexes are no dates, so no range is reported for this axis.
    EXPECT_FALSE(result.dateRange);
}

TEST(InlineDatasetSeries, DateAxisGivesTheRangeOfTheRowDates)
{
    // The rows are out of order on purpose: the range must be the earliest and latest date, not
    // the first and last row. The unparsable date neither adds a point nor affects the range,
    // which leaves three points.
    const std::vector<Json> rows = {Json{{"x", "2025-03-05"}, {"v", 1}},
                                    Json{{"x", "2025-03-01"}, {"v", 2}},
                                    Json{{"x", "not a date"}, {"v", 3}},
                                    Json{{"x", "2025-03-09"}, {"v", 4}}};
    const auto onDates = loadInlineDatasetSeries(inlineConfig(XAxisType::Date), dataset(rows));
    ASSERT_TRUE(onDates.dateRange);
    EXPECT_EQ(onDates.dateRange->start, *common::DateTime::tryParse(u"2025-03-01"));
    EXPECT_EQ(onDates.dateRange->end, *common::DateTime::tryParse(u"2025-03-09"));
    ASSERT_EQ(onDates.series.size(), 1U);
    EXPECT_EQ(onDates.series[0].seriesData.size(), 3U);

    // The same rows on a week axis give no range, so callers must test the optional before reading
    // it.
    EXPECT_FALSE(loadInlineDatasetSeries(inlineConfig(XAxisType::Week), dataset(rows)).dateRange);
}

// Child "a" has the number 1 but "b" is text, so the only row is unusable. A series left without
// points is omitted from the result instead of being returned empty.
TEST(InlineDatasetSeries, StackedSeriesNeedsEveryChildValue)
{
    chart_core::GraphConfiguration config;
    config.xAxisType = XAxisType::Category;
    config.metrics.push_back(
        TavroloVariable{.key = "s",
                        .metric = "s",
                        .type = widget_spec::GraphType::StackedBar,
                        .children = {TavroloVariable{.key = "a", .metric = "a"},
                                     TavroloVariable{.key = "b", .metric = "b"}}});
    const auto result = loadInlineDatasetSeries(
        config,
        widget_spec::InlineDatasetData{.rows = {Json{{"x", "one"}, {"a", 1}, {"b", "text"}}},
                                       .xField = "x"});
    EXPECT_TRUE(result.series.empty());
}

TEST(GraphSeriesRows, AliasesKeepSeparateValuesPerKey)
{
    // The row is keyed by metric. Aliasing copies "m" to "own" and "m.cumulative" to
    // "own.cumulative", so the suffix survives and the two values stay apart.
    const metric_query::Row row{{"m", 4.0}, {"m.cumulative", 9.0}, {"date", "2025-01-01"}};
    const TavroloVariable child{.key = "own", .metric = "m"};
    const metric_query::Row aliased = aliasRawDataForVariable(row, child);
    EXPECT_EQ(aliased.value(u"own"), metric_query::Value(4.0));
    EXPECT_EQ(aliased.value(u"own.cumulative"), metric_query::Value(9.0));
    EXPECT_TRUE(rawDataContainsVariable(row, child));
    // A column that is present but null counts as no value for the series.
    EXPECT_FALSE(rawDataContainsVariable(metric_query::Row{{"m", nullptr}}, child));

    const std::vector<TavroloVariable> tree = {TavroloVariable{.key = "top", .children = {child}}};
    const auto path = tavroloVariablePathByKey(tree, "own");
    ASSERT_TRUE(path);
    // The path holds the ancestors as well as the match, here "top" and then "own". An unknown key
    // gives an empty optional.
    EXPECT_EQ(path->size(), 2U);
    EXPECT_FALSE(tavroloVariablePathByKey(tree, "missing"));
}

} // namespace
} // namespace tavrolo::graph
