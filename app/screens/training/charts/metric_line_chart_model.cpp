/*
 * Prepares the data for a line chart made of layers that lie on top of each other, and places its
 * legend. Rows first become series with a side and a colour, the series give the shared x range,
 * and each layer's plan then yields canvas data for that range. The layers line up because each
 * one leaves the same room at its edges, whether or not it draws an axis there.
 */
#include "screens/training/charts/metric_line_chart_model.h"

#include "screens/training/charts/session_chart_canvas.h"
#include "ui_kit/kit/flow_positions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavrolo::training_charts {

namespace {

constexpr double lineLabelSpacing = 40.0;
constexpr double lineLegendSpacing = 12.0;
constexpr double lineLegendRunSpacing = 4.0;
constexpr double lineLegendTopGap = 8.0;

} // namespace

std::vector<SeriesConfig> lineChartSeries(const ChartRows &rows,
                                          const LineChartSeriesInputs &inputs)
{
    auto configs = seriesConfigs(rows, inputs.variables, inputs.variableAxisSides);
    for (SeriesConfig &config : configs) {
        // Applied after the sides from variableAxisSides, so a variable named in both ends up on
        // the right.
        if (inputs.rightAxisVariables.contains(config.name)) {
            config.side = YAxisSide::Right;
        }
        // Optional: without the function the colours from seriesConfigs() stay.
        if (inputs.colorForVariable) {
            config.color = inputs.colorForVariable(config.name);
        }
    }
    return configs;
}

std::pair<double, double> lineChartXRange(const std::vector<SeriesConfig> &configs)
{
    if (configs.empty()) {
        return {0.0, 0.0};
    }
    double maxX = -std::numeric_limits<double>::infinity();
    for (const SeriesConfig &config : configs) {
        // Each config needs at least one spot, and its spots sorted by x, for back() to be its
        // largest x. The left edge is read from the first config alone: spans of 0 to 50 and 10 to
        // 80 give 0 and 80.
        maxX = std::max(maxX, config.spots.back().x);
    }
    return {configs.front().spots.front().x, maxX};
}

chart_core::ChartCanvasData lineLayerCanvasData(const std::vector<SeriesConfig> &configs,
                                                const LayerPlan &plan,
                                                const LineLayerInputs &inputs)
{
    auto data = layerBase(configs,
                          plan,
                          {.minX = inputs.minX,
                           .maxX = inputs.maxX,
                           .plotWidth = inputs.width - lineChartLeftAxisSize - inputs.rightInset,
                           .leftReserved = lineChartLeftAxisSize,
                           .rightReserved = lineChartRightAxisSize})
                    .data;
    data.titles.bottom = elapsedAxisTitles({.shown = plan.showBottom,
                                            .reserved = lineChartBottomAxisSize,
                                            .labelSpacing = lineLabelSpacing,
                                            .width = inputs.width,
                                            .minX = inputs.minX,
                                            .maxX = inputs.maxX,
                                            .startTime = inputs.startTime});
    // Every layer keeps the same plot rectangle.
    data.padding = QMarginsF(plan.showLeft ? 0 : lineChartLeftAxisSize,
                             sessionChartTopPadding,
                             plan.showRight ? 0 : inputs.rightInset,
                             plan.showBottom ? 0 : lineChartBottomAxisSize);
    data.showGrid = inputs.showGrid;
    data.gridStyle = dashedGrid(inputs.gridColor);
    return data;
}

LegendLayout legendLayout(const std::vector<QSizeF> &entrySizes, double width)
{
    // No entries means no height at all, not even the gap above the legend.
    if (entrySizes.empty()) {
        return {};
    }
    const auto boxes = kit::flowBoxes(
        entrySizes,
        width,
        {.spacing = lineLegendSpacing, .runSpacing = lineLegendRunSpacing, .centredLines = true});
    std::vector<QPointF> positions;
    positions.reserve(boxes.size());
    for (const QRectF &box : boxes) {
        positions.push_back(box.topLeft() + QPointF(0, lineLegendTopGap));
    }
    // The gap moves the boxes down and so must be added to the height too: boxes ending at 30 give
    // a legend 38 high.
    return {std::move(positions), kit::flowBottom(boxes) + lineLegendTopGap};
}

} // namespace tavrolo::training_charts
