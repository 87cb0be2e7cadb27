/*
 * Prepares the data for layered line charts: the series, the x range across them, the canvas data
 * of a layer and the legend's positions. The series come first, as the x range reads their spots
 * and a layer plan picks its series by index from the same vector. Layers given the same inputs
 * share one plot rectangle, whichever axis titles they show. The functions keep no state and draw
 * nothing themselves.
 */
#include "features/training/charts/metric_line_chart_model.h"

#include "features/training/charts/session_chart_palettes.h"
#include "features/training/charts/session_chart_texts.h"
#include "tavrolo_ui_library/chart_core/chart_axis_label_adapter.h"
#include "tavrolo_ui_library/kit/flow_positions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavrolo::training_charts {

namespace {

using chart_core::ChartAxisLabelAdapter;
using chart_core::ChartSpot;

constexpr double lineLabelSpacing = 40.0;
constexpr double lineLegendSpacing = 12.0;
constexpr double lineLegendRunSpacing = 4.0;
constexpr double lineLegendTopGap = 8.0;
// Keeps the topmost y label inside the canvas.
constexpr double lineTopPadding = 6.0;

chart_core::ChartSideTitles lineValueTitles(bool shown, double reserved, std::optional<double> step)
{
    return {.shown = shown,
            .reservedSize = reserved,
            .interval = step,
            .includeMin = false,
            .includeMax = false,
            .labelBuilder = [](double value, const chart_core::ChartTitleMeta &) {
                return chart_core::ChartAxisLabel{.text = formatYLabel(value)};
            }};
}

} // namespace

std::vector<SeriesConfig> lineChartSeries(const ChartRows &rows, const LineChartSeriesInputs &inputs)
{
    auto configs = seriesConfigs(rows, inputs.variables, inputs.variableAxisSides);
    for (SeriesConfig &config : configs) {
        // This runs after the sides from variableAxisSides are set, so a name listed here ends up
        // on the right whatever they say.
        if (inputs.rightAxisVariables.contains(config.name)) {
            config.side = YAxisSide::Right;
        }
        // Without a colour function the colours chosen by seriesConfigs stay.
        if (inputs.colorForVariable) {
            config.color = inputs.colorForVariable(config.name);
        }
    }
    return configs;
}

// Each config must hold at least one spot, in ascending x order, as the ends are read unchecked.
// The start comes from the first config, the end from the one that reaches furthest: ends at 50
// and 80 give 80.
std::pair<double, double> lineChartXRange(const std::vector<SeriesConfig> &configs)
{
    if (configs.empty()) {
        return {0.0, 0.0};
    }
    double maxX = -std::numeric_limits<double>::infinity();
    for (const SeriesConfig &config : configs) {
        maxX = std::max(maxX, config.spots.back().x);
    }
    return {configs.front().spots.front().x, maxX};
}

chart_core::ChartCanvasData lineLayerCanvasData(const std::vector<SeriesConfig> &configs,
                                                const LayerPlan &plan,
                                                const LineLayerInputs &inputs)
{
    std::vector<const SeriesConfig *> series;
    // The indices must refer to this very vector. The pointers reach into it, so the spots are
    // copied only once, into the canvas data.
    for (const std::size_t index : plan.configIndices) {
        series.push_back(&configs[index]);
    }
    // One y range covers all series of the layer, so the left and right titles show the same scale
    // and step.
    const LayerYRange y = layerYRange(series);
    chart_core::ChartCanvasData data;
    // The right inset comes off even when this layer shows no right titles, so the choice between
    // curved and straight lines doesn't depend on them. With a plot width of 300, a series of 300
    // spots is curved and one of 301 is straight.
    const double plotWidth = inputs.width - lineChartLeftAxisSize - inputs.rightInset;
    for (const SeriesConfig *config : series) {
        // Beyond one spot per pixel column a curve only costs time.
        const bool curved = static_cast<double>(config->spots.size()) <= plotWidth;
        data.lineSeries.push_back({.spots = config->spots,
                                   .color = config->color,
                                   .width = 2.0,
                                   .curved = curved,
                                   .preventCurveOvershooting = true});
    }
    data.minX = inputs.minX;
    data.maxX = inputs.maxX;
    // One row gives no x span; the canvas still needs one to place its point.
    if (!(data.maxX > data.minX)) {
        // A single point at x = 5 gets the range 4 to 6, which puts it in the middle.
        data.minX -= 1;
        data.maxX = data.minX + 2;
    }
    data.minY = y.min;
    data.maxY = y.max;
    data.titles.left = lineValueTitles(plan.showLeft, lineChartLeftAxisSize, y.labelInterval);
    data.titles.right = lineValueTitles(plan.showRight, lineChartRightAxisSize, y.labelInterval);
    std::optional<double> interval;
    // The test uses the range passed in, not the widened one, so a single row leaves the interval
    // unset.
    if (inputs.maxX > inputs.minX && inputs.width > 0) {
        interval = ChartAxisLabelAdapter::bottomLabelInterval(
            lineLabelSpacing, inputs.width, inputs.maxX, inputs.minX);
    }
    // The label builder outlives this call inside the returned data, so it holds its own copy of
    // the start time instead of a reference to the inputs.
    data.titles.bottom = {.shown = plan.showBottom,
                          .reservedSize = lineChartBottomAxisSize,
                          .interval = interval,
                          .includeMin = false,
                          .includeMax = false,
                          .labelBuilder = [startTime = inputs.startTime](
                                              double value, const chart_core::ChartTitleMeta &) {
                              return chart_core::ChartAxisLabel{
                                  .text = elapsedAxisLabel(value, startTime, true)};
                          }};
    // Every layer keeps the same plot rectangle.
    data.padding = QMarginsF(plan.showLeft ? 0 : lineChartLeftAxisSize,
                             lineTopPadding,
                             plan.showRight ? 0 : inputs.rightInset,
                             plan.showBottom ? 0 : lineChartBottomAxisSize);
    data.showGrid = inputs.showGrid;
    // A given grid colour is faded to 0.2 opacity; without one the colour is left unset for the
    // canvas.
    data.gridStyle = {.vertical = true,
                      .color = inputs.gridColor ? std::optional(withAlpha(*inputs.gridColor, 0.2))
                                                : std::nullopt,
                      .width = 2.0,
                      .dashPattern = {5, 5}};
    return data;
}

LegendLayout legendLayout(const std::vector<QSizeF> &entrySizes, double width)
{
    if (entrySizes.empty()) {
        return {};
    }
    auto positions = kit::flowPositions(entrySizes, width, lineLegendSpacing, lineLegendRunSpacing);
    double bottom = 0.0;
    // Centre each line: shift its entries by half the room left at its end.
    for (std::size_t begin = 0; begin < positions.size();) {
        std::size_t end = begin;
        double right = 0.0;
        // Entries of one line share the same y. The first entry always matches itself, so each
        // pass takes at least one and the outer loop ends.
        while (end < positions.size() && positions[end].y() == positions[begin].y()) {
            right = positions[end].x() + entrySizes[end].width();
            bottom = std::max(bottom, positions[end].y() + entrySizes[end].height());
            ++end;
        }
        // A line ending at 240 in a width of 300 moves right by 30; an overlong line stays at the
        // left edge.
        const double shift = std::max(0.0, (width - right) / 2);
        for (std::size_t i = begin; i < end; ++i) {
            // The shift waits until the line's end is found, because the scan above compares each
            // y with that of the line's first entry, which must not have moved yet.
            positions[i] += QPointF(shift, lineLegendTopGap);
        }
        begin = end;
    }
    // The bottom was measured before the shift, so the top gap is added here once: two lines of
    // height 16 with 4 between them end at 36 and give a height of 44.
    return {std::move(positions), bottom + lineLegendTopGap};
}

} // namespace tavrolo::training_charts
