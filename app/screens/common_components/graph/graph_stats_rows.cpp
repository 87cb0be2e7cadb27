/*
 * Turns the series' data into the rows, texts, swatches and heights of the statistics table.
 * buildGraphStatsRows comes first and splits composite series into one row per child, with
 * percentage shares for the 100 % stacks. formattedGraphStats then reduces a row to minimum,
 * average and maximum, from those shares when the row has them and from the data points otherwise.
 * The remaining functions answer single display questions and depend on nothing but their
 * arguments.
 */
#include "screens/common_components/graph/graph_stats_rows.h"

#include "core/widget_spec/tavrolo_variable_keys.h"
#include "screens/common_components/metric_picker/metric_display_name.h"
#include "ui_kit/chart_core/chart_row_values.h"
#include "ui_kit/kit_core/format_utils.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::graph {

using chart_core::TavroloVariableWithData;
using widget_spec::GraphType;

namespace {

constexpr double unboundedFrameHeight = 360.0;
constexpr double tableShare = 0.4;
const QString noStatistic = QStringLiteral("-");

bool isStackedTo100(GraphType type)
{
    return type == GraphType::StackedBar100 || type == GraphType::StackedArea100;
}

// The child's row is a copy of the parent's data with the variable swapped, so the points stay the
// parent's and are read through the child's key.
GraphStatsRow childRow(const TavroloVariableWithData &parent,
                       const widget_spec::TavroloVariable &child,
                       std::optional<std::vector<double>> normalized)
{
    TavroloVariableWithData view = parent;
    view.variable = child;
    // Cleared before the lookup, so a child without an entry has no statistics instead of showing
    // the parent's.
    view.statistics.reset();
    view.childMetricStatistics.reset();
    if (parent.childMetricStatistics) {
        const auto found = parent.childMetricStatistics->find(
            widget_spec::tavroloVariableSeriesValueKey(child, true));
        if (found != parent.childMetricStatistics->end())
            view.statistics = found->second;
    }
    // The parent's graph type is kept because formattedGraphStats uses it to decide whether values
    // are read by key.
    return {std::move(view), parent.variable.type, std::move(normalized)};
}

// Halves away from zero, as std::round does.
QString percentText(double value)
{
    return QString::number(static_cast<long long>(std::round(value))) + u'%';
}

} // namespace

std::vector<std::vector<double>> normalizedChildValues(const TavroloVariableWithData &series)
{
    const auto &children = series.variable.children;
    // Indexed by child, then by point. A missing value keeps its place as an empty optional, so
    // position i means the same row for each child.
    std::vector<std::vector<std::optional<double>>> values(children.size());
    for (std::size_t c = 0; c < children.size(); ++c) {
        for (const widget_spec::Json &row : series.seriesData)
            values[c].push_back(chart_core::extractChartYValue(row, children[c], true));
    }
    // Row positions stand in for x values, so the keys of the result convert straight back to
    // positions in perChild, even when two rows share a date.
    std::vector<double> indices(series.seriesData.size());
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<double>(i);
    const auto shares = chart_core::normalizeStackedValuesTo100(values, indices);
    // Filled with zeros first, so a point or child the shares leave out still has a value.
    // Children with 30 and 10 at a point get 75 and 25.
    std::vector<std::vector<double>> perChild(children.size(),
                                              std::vector<double>(indices.size(), 0.0));
    for (const auto &[index, atIndex] : shares) {
        for (std::size_t c = 0; c < children.size() && c < atIndex.size(); ++c)
            perChild[c][static_cast<std::size_t>(index)] = atIndex[c];
    }
    return perChild;
}

std::vector<GraphStatsRow>
buildGraphStatsRows(const std::vector<TavroloVariableWithData> &seriesData)
{
    std::vector<GraphStatsRow> rows;
    for (const TavroloVariableWithData &series : seriesData) {
        const auto &children = series.variable.children;
        // A composite series without children still gets a row of its own; otherwise it would
        // vanish from the table.
        if (!series.variable.isComposite() || children.empty()) {
            rows.push_back({series, series.variable.type, std::nullopt});
            continue;
        }
        std::vector<std::vector<double>> normalized;
        // Stays empty for the other types, which the loop below reads as "no shares".
        if (isStackedTo100(series.variable.type))
            normalized = normalizedChildValues(series);
        for (std::size_t c = 0; c < children.size(); ++c) {
            // Children are listed in their stored order and the composite itself gets no row: one
            // with three children adds three.
            rows.push_back(
                childRow(series,
                         children[c],
                         normalized.empty() ? std::nullopt : std::optional(normalized[c])));
        }
    }
    return rows;
}

std::array<QString, 3> formattedGraphStats(const GraphStatsRow &row)
{
    std::vector<double> values;
    if (row.normalizedValues) {
        values = *row.normalizedValues;
    } else {
        // Children of a composite are read under their own key, since two of them may share a
        // metric and the metric's column could not tell them apart.
        const bool preferKey = widget_spec::isComposite(row.graphType);
        for (const widget_spec::Json &point : row.series.seriesData) {
            // Points without a value are skipped, not counted as 0: 4, a gap and 8 average to 6.
            // Shares differ, since a gap is already 0 there.
            if (const auto value =
                    chart_core::extractChartYValue(point, row.series.variable, preferKey))
                values.push_back(*value);
        }
    }
    // Must come before the lines below, which dereference the extremes and divide by the number of
    // values.
    if (values.empty())
        return {noStatistic, noStatistic, noStatistic};
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    double sum = 0.0;
    for (const double value : values)
        sum += value;
    const std::array<double, 3> stats{*low, sum / static_cast<double>(values.size()), *high};
    std::array<QString, 3> texts;
    for (std::size_t i = 0; i < stats.size(); ++i) {
        // Shares are shown as whole percents, so 33.3 reads "33%"; other values follow the format
        // of the row's metric.
        texts[i] =
            row.normalizedValues
                ? percentText(stats[i])
                : kit_core::attemptToFormatVariableData(row.series.variable.metric, stats[i]);
    }
    return texts;
}

StatsSwatch statsSwatchFor(GraphType type)
{
    switch (type) {
    case GraphType::Bar:
    case GraphType::StackedBar:
    case GraphType::StackedBar100:
        return StatsSwatch::Square;
    case GraphType::Point:
        return StatsSwatch::Circle;
    case GraphType::Area:
    case GraphType::StackedArea:
    case GraphType::StackedArea100:
        return StatsSwatch::Band;
    // Listed instead of using a default, so the types that fall to the line swatch are visible
    // here.
    case GraphType::Line:
    case GraphType::SmoothLine:
    case GraphType::Range:
        break;
    }
    return StatsSwatch::Line;
}

QString statsDisplayName(const widget_spec::TavroloVariable &variable)
{
    // A name that only repeats the metric variable, as a premade widget stores it, reads as the
    // metric's name.
    const bool namedByVariable = variable.name.isEmpty() || variable.name == variable.metric;
    if (!namedByVariable)
        return variable.name;
    // A metric without a dot is shown as it stands; only dotted ones are looked up. With both name
    // and metric empty the result is empty.
    if (!variable.metric.contains(u'.'))
        return variable.metric;
    return metric_picker::metricDisplayName(variable.metric).name;
}

StatsFrameHeights statsFrameHeights(std::optional<double> availableHeight)
{
    // An infinite or NaN height is treated like a missing one. The fallback of 360 leaves the
    // table at most 144; a height of 500 leaves it 200.
    const double total = availableHeight && std::isfinite(*availableHeight) ? *availableHeight
                                                                            : unboundedFrameHeight;
    return {total, total * tableShare};
}

} // namespace tavrolo::graph
