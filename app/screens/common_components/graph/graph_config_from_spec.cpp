/*
 * Converts between a widget's definition and the configuration its chart works with.
 * configFromSpec collects the metrics of the data source, joins them by key with the chart's
 * series and copies the presentation's settings; chartPresentationOf writes those settings and the
 * series back. The id, filters and time range have no place in the presentation and are not part
 * of the way back. A setting has to be copied in both functions to survive a round trip.
 */
#include "screens/common_components/graph/graph_config_from_spec.h"

#include "core/widget_spec/tavrolo_color.h"
#include "ui_kit/chart_core/graph_model_mapper.h"

#include <QUuid>

namespace tavrolo::graph {

using widget_spec::ChartPresentation;
using widget_spec::ChartSeries;
using widget_spec::QueryMetric;

namespace {

// Insertion-ordered: a later metric of one key replaces the earlier in its place.
std::vector<QueryMetric> queryMetricsOf(const widget_spec::WidgetData &data)
{
    std::vector<QueryMetric> metrics;
    // Replacing by key keeps the keys unique, which lets seriesOf build its lookup without one
    // metric displacing another.
    const auto add = [&metrics](QueryMetric metric) {
        for (QueryMetric &existing : metrics) {
            if (existing.key == metric.key) {
                existing = std::move(metric);
                return;
            }
        }
        metrics.push_back(std::move(metric));
    };
    // Metrics of a query are taken as they are, while inline fields are turned into metrics below;
    // any other kind of data leaves the list empty.
    if (const auto *query = data.as<widget_spec::MetricsQueryData>()) {
        for (const QueryMetric &metric : query->metrics)
            add(metric);
    } else if (const auto *inlineData = data.as<widget_spec::InlineDatasetData>()) {
        for (const widget_spec::InlineField &field : inlineData->fields) {
            // The x field supplies the axis and is no series of its own, and a field without a key
            // could not be matched to a chart series.
            if (field.key.isEmpty() || field.key == inlineData->xField)
                continue;
            // The field's key doubles as its metric, and as its name when it has none: a field
            // "load" without a name gets "load" in all three.
            add(QueryMetric{.key = field.key,
                            .metric = field.key,
                            .name = field.name.isEmpty() ? field.key : field.name,
                            .calculationType = widget_spec::CalculationType::Average});
        }
    }
    return metrics;
}

// The series a metric gets when the chart lists none: a line in the default color with average,
// minimum and maximum switched on.
ChartSeries defaultChartSeries(const QString &key, int position)
{
    return ChartSeries{.key = key,
                       .graphType = widget_spec::GraphType::Line,
                       .color = widget_spec::defaultSeriesColor,
                       .position = position,
                       .showAverage = true,
                       .showMin = true,
                       .showMax = true};
}

// The chart's own list decides which series exist and in what order. With metrics a and b, a chart
// that lists only b gets b alone, while a chart that lists nothing gets a at position 0 and b at
// position 1.
std::vector<widget_spec::TavroloVariable> seriesOf(const ChartPresentation &chart,
                                                   const std::vector<QueryMetric> &metrics)
{
    chart_core::QueryMetricsByKey byKey;
    for (const QueryMetric &metric : metrics)
        byKey.insert(metric.key, metric);
    std::vector<widget_spec::TavroloVariable> series;
    // A series whose key has no metric is still handed to the mapper and not filtered out here.
    for (const ChartSeries &chartSeries : chart.series)
        series.push_back(chart_core::tavroloVariableFromChartSeries(byKey, chartSeries));
    if (!series.empty())
        return series;
    for (std::size_t i = 0; i < metrics.size(); ++i) {
        series.push_back(chart_core::tavroloVariableFromChartSeries(
            byKey, defaultChartSeries(metrics[i].key, static_cast<int>(i))));
    }
    return series;
}

QStringList toStringList(const std::vector<QString> &list)
{
    return QStringList(list.begin(), list.end());
}

} // namespace

chart_core::GraphConfiguration defaultGraphConfiguration()
{
    chart_core::GraphConfiguration config;
    // A random UUID, so two calls never share an id in practice; WithoutBraces leaves the plain
    // hyphenated form.
    config.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return config;
}

chart_core::GraphConfiguration configFromSpec(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    const auto *chart = spec.presentation().as<ChartPresentation>();
    chart_core::GraphConfiguration config;
    // Set before the test for a chart, so that the early return still carries the definition's id.
    config.id = spec.id();
    if (!chart)
        return config;
    config.metrics = seriesOf(*chart, queryMetricsOf(spec.data()));
    config.coordinatesType = chart->coordinatesType;
    config.xAxisType = chart->xAxisType;
    config.xAxis = chart->xAxis;
    config.stackedColumn = chart->stackedColumn;
    config.startYAxisFromZero = chart->startYAxisFromZero;
    config.showLegend = chart->showLegend;
    config.legendStyle = chart->legendStyle;
    config.showYLabels = chart->showYLabels;
    config.showXLabels = chart->showXLabels;
    config.periodOverPeriodComparison = chart->periodOverPeriodComparison;
    config.fillBetweenPeriodOverPeriod = chart->fillBetweenPeriodOverPeriod;
    config.differenceSeriesKeys = toStringList(chart->differenceSeriesKeys);
    config.showCorrelations = chart->showCorrelations;
    config.correlationMode = chart->correlationMode;
    config.selectedCorrelationMetrics = toStringList(chart->selectedCorrelationMetrics);
    config.showTags = chart->showTags;
    config.showMissingPoints = chart->showMissingPoints;
    // Only a metrics query has filters and a time range; with inline data both keep the
    // configuration's defaults.
    if (const auto *query = spec.data().as<widget_spec::MetricsQueryData>()) {
        config.filters = query->filters;
        config.timeRange = query->timeRange;
    }
    return config;
}

ChartPresentation chartPresentationOf(const chart_core::GraphConfiguration &config)
{
    ChartPresentation chart;
    // configFromSpec does not carry the base graph type over, so a definition that goes through
    // both functions comes out as Basic.
    chart.baseGraphType = widget_spec::BaseGraphType::Basic;
    chart.coordinatesType = config.coordinatesType;
    chart.xAxisType = config.xAxisType;
    chart.xAxis = config.xAxis;
    chart.stackedColumn = config.stackedColumn;
    chart.startYAxisFromZero = config.startYAxisFromZero;
    chart.showLegend = config.showLegend;
    chart.legendStyle = config.legendStyle;
    chart.showYLabels = config.showYLabels;
    chart.showXLabels = config.showXLabels;
    chart.periodOverPeriodComparison = config.periodOverPeriodComparison;
    chart.fillBetweenPeriodOverPeriod = config.fillBetweenPeriodOverPeriod;
    // The braces take an iterator pair, which copies the QStringList's entries into a vector in
    // the same order.
    chart.differenceSeriesKeys = {config.differenceSeriesKeys.begin(),
                                  config.differenceSeriesKeys.end()};
    chart.showCorrelations = config.showCorrelations;
    chart.correlationMode = config.correlationMode;
    chart.selectedCorrelationMetrics = {config.selectedCorrelationMetrics.begin(),
                                        config.selectedCorrelationMetrics.end()};
    chart.showTags = config.showTags;
    chart.showMissingPoints = config.showMissingPoints;
    // Series that seriesOf made up for a chart without any are handed over here just like listed
    // ones.
    chart.series = chart_core::chartSeriesFromTavroloVariables(config.metrics);
    return chart;
}

} // namespace tavrolo::graph
