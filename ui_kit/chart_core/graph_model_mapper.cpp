/*
 * Splits chart variables into a query half (metric, name, calculation, filters, time range) and a
 * presentation half (colours, sides, flags, limits), and joins the two again. The halves share
 * nothing but the key, so a key has to stay the same on both sides for the rejoined variable to
 * find its metric. Going out, the query half is flattened and freed of duplicate keys, while the
 * presentation half keeps each series with its children nested inside. Coming back, each chart
 * series and each child looks up its own key in the metric hash.
 */
#include "ui_kit/chart_core/graph_model_mapper.h"

#include "core/widget_spec/tavrolo_variable_keys.h"

#include <QSet>

namespace tavrolo::chart_core {

using widget_spec::ChartSeries;
using widget_spec::ChartSeriesChild;
using widget_spec::QueryMetric;
using widget_spec::TavroloVariable;

namespace {

// The query fields of a series, from its metric when there is one; the defaults otherwise.
void applyQueryMetric(TavroloVariable &variable, const QueryMetric *metric)
{
    // A missing metric is no error: the variable keeps the query fields it was constructed with.
    if (metric == nullptr)
        return;
    variable.metric = metric->metric;
    variable.name = metric->name;
    variable.calculationType = metric->calculationType;
    variable.filters = metric->filters;
    variable.timeRange = metric->timeRange;
}

// The pointer leads into the caller's hash, so it holds only while that hash lives unchanged; the
// callers here use it at once and do not store it.
const QueryMetric *metricOf(const QueryMetricsByKey &metricsByKey, const QString &key)
{
    const auto found = metricsByKey.constFind(key);
    return found == metricsByKey.cend() ? nullptr : &*found;
}

} // namespace

// Keys are compared across the whole input, not per series. With children a and b in one composite
// and a plain series b after it, the result is a, b, and the second b is dropped even if its
// filters differ.
std::vector<TavroloVariable>
queryVariablesFromTavroloVariables(const std::vector<TavroloVariable> &series)
{
    std::vector<TavroloVariable> kept;
    QSet<QString> keys;
    for (const TavroloVariable &variable : series) {
        for (TavroloVariable &query : widget_spec::queryVariables(variable)) {
            if (keys.contains(query.key))
                continue;
            // The key has to be recorded before the move on the next line, which may leave
            // query.key empty.
            keys.insert(query.key);
            kept.push_back(std::move(query));
        }
    }
    return kept;
}

std::vector<QueryMetric>
queryMetricsFromTavroloVariables(const std::vector<TavroloVariable> &series)
{
    std::vector<QueryMetric> metrics;
    for (const TavroloVariable &variable : queryVariablesFromTavroloVariables(series)) {
        metrics.push_back(QueryMetric{
            .key = variable.key,
            .metric = variable.metric,
            .name = variable.name.isEmpty() ? variable.metric : variable.name,
            .calculationType = variable.calculationType,
            .filters = variable.filters,
            .timeRange = variable.timeRange,
        });
    }
    return metrics;
}

// Query fields are left out on purpose of the split: metric, name, calculation, filters and time
// range travel through queryMetricsFromTavroloVariables instead. Results stay in input order, one
// for one.
std::vector<ChartSeries> chartSeriesFromTavroloVariables(const std::vector<TavroloVariable> &series)
{
    std::vector<ChartSeries> result;
    result.reserve(series.size());
    for (const TavroloVariable &variable : series) {
        ChartSeries chart{
            .key = variable.key,
            .graphType = variable.type,
            .color = variable.color,
            .yAxisSide = variable.yAxisSide,
            .xAxisSide = variable.xAxisSide,
            .position = variable.position,
            .showAverage = variable.showAverage,
            .showLinearTrend = variable.showLinearTrend,
            .showMovingAverage = variable.showMovingAverage,
            .showLabel = variable.showLabel,
            .showMin = variable.showMin,
            .showMax = variable.showMax,
            .valueLabelMode = variable.valueLabelMode,
            .overrideThemeColor = variable.overrideThemeColor,
            .limits = variable.limits,
            .children = {},
        };
        // A child carries just its key and three looks fields, and one level of children is
        // copied. Whatever else a child had set is replaced by fixed values in
        // tavroloChildVariableFromPresentation.
        for (const TavroloVariable &child : variable.children) {
            chart.children.push_back(
                ChartSeriesChild{.key = child.key,
                                 .color = child.color,
                                 .position = child.position,
                                 .overrideThemeColor = child.overrideThemeColor});
        }
        result.push_back(std::move(chart));
    }
    return result;
}

TavroloVariable tavroloVariableFromChartSeries(const QueryMetricsByKey &metricsByKey,
                                               const ChartSeries &chartSeries)
{
    TavroloVariable variable;
    variable.key = chartSeries.key;
    variable.color = chartSeries.color;
    variable.type = chartSeries.graphType;
    variable.position = chartSeries.position;
    variable.limits = chartSeries.limits;
    variable.showAverage = chartSeries.showAverage;
    variable.showLinearTrend = chartSeries.showLinearTrend;
    variable.showMovingAverage = chartSeries.showMovingAverage;
    variable.showLabel = chartSeries.showLabel;
    variable.showMin = chartSeries.showMin;
    variable.showMax = chartSeries.showMax;
    // showLabel wins over a mode of Off, since the two together would contradict each other. The
    // reverse is left alone: with showLabel false the stored mode passes through unchanged.
    variable.valueLabelMode =
        chartSeries.showLabel && chartSeries.valueLabelMode == widget_spec::GraphValueLabelMode::Off
            ? widget_spec::GraphValueLabelMode::All
            : chartSeries.valueLabelMode;
    variable.yAxisSide = chartSeries.yAxisSide;
    variable.xAxisSide = chartSeries.xAxisSide;
    variable.overrideThemeColor = chartSeries.overrideThemeColor;
    for (const ChartSeriesChild &child : chartSeries.children)
        variable.children.push_back(tavroloChildVariableFromPresentation(child, metricsByKey));
    // For a composite series this lookup normally finds nothing, because its query metrics are
    // stored under the children's keys; its own query fields then stay at their defaults.
    applyQueryMetric(variable, metricOf(metricsByKey, chartSeries.key));
    return variable;
}

TavroloVariable tavroloChildVariableFromPresentation(const ChartSeriesChild &child,
                                                     const QueryMetricsByKey &metricsByKey)
{
    TavroloVariable variable;
    variable.key = child.key;
    variable.color = child.color;
    variable.position = child.position;
    variable.overrideThemeColor = child.overrideThemeColor;
    // ChartSeriesChild has no graph type or show flags, so they are set here to the same values
    // for each child.
    variable.type = widget_spec::GraphType::Line;
    variable.showAverage = true;
    variable.showMin = true;
    variable.showMax = true;
    applyQueryMetric(variable, metricOf(metricsByKey, child.key));
    return variable;
}

} // namespace tavrolo::chart_core
