#pragma once

#include "screens/training/charts/single_chart_model.h"

#include <QPointF>
#include <QSizeF>

#include <functional>

// The general line chart of chart rows as data: its series, x range, layers and legend.
namespace tavrolo::training_charts {

/// Reserved room beside the line chart's plot, in logical pixels.
inline constexpr double lineChartLeftAxisSize = 44.0;
inline constexpr double lineChartRightAxisSize = 40.0;
inline constexpr double lineChartBottomAxisSize = 36.0;

using VariableColor = std::function<ArgbColor(QStringView key)>;

/// What picks the series of a line chart.
struct LineChartSeriesInputs
{
    QStringList variables{};
    /// Left where a variable has no entry.
    QHash<QString, YAxisSide> variableAxisSides{};
    /// Drawn against the right axis whatever the sides say.
    QStringList rightAxisVariables{};
    VariableColor colorForVariable{};
};

/// One series per variable with finite values, in order.
[[nodiscard]] std::vector<SeriesConfig> lineChartSeries(const ChartRows &rows,
                                                        const LineChartSeriesInputs &inputs);

/// The first series' first x to the largest x of all series; (0, 0) without series.
[[nodiscard]] std::pair<double, double> lineChartXRange(const std::vector<SeriesConfig> &configs);

struct LineLayerInputs
{
    double width = 0.0;
    double minX = 0.0;
    double maxX = 1.0;
    common::DateTime startTime{};
    /// Room kept on the right when any series belongs to the right axis.
    double rightInset = 0.0;
    std::optional<ArgbColor> gridColor{};
    bool showGrid = true;
};

/// One layer's canvas data: curved 2 px lines, the dashed grid, the axes the plan shows with
/// the elapsed minutes and seconds below; no bands and no lines.
[[nodiscard]] chart_core::ChartCanvasData lineLayerCanvasData(
    const std::vector<SeriesConfig> &configs, const LayerPlan &plan, const LineLayerInputs &inputs);

/// The legend under the chart: entries wrapped into centred lines.
struct LegendLayout
{
    std::vector<QPointF> positions{};
    /// Including the gap above the first line; 0 without entries.
    double height = 0.0;
};

[[nodiscard]] LegendLayout legendLayout(const std::vector<QSizeF> &entrySizes, double width);

} // namespace tavrolo::training_charts
