#pragma once

#include "common/date_time.h"
#include "core/widget_spec/graph_enums.h"
#include "screens/training/charts/chart_rows.h"
#include "screens/training/charts/multi_value_graph_x_range.h"
#include "screens/training/charts/plot_bands.h"
#include "ui_kit/chart_core/chart_canvas_data.h"
#include "ui_kit/chart_core/chart_tooltip_data.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The single multi-value chart as data: its series, layers, ranges, labels and tooltip.
namespace tavrolo::training_charts {

using widget_spec::YAxisSide;

/// One drawn variable: its points (x epoch ms, y the chart value) in row order.
struct SeriesConfig
{
    ArgbColor color{};
    QString name{};
    YAxisSide side = YAxisSide::Left;
    std::vector<chart_core::ChartSpot> spots{};
};

/// Reserved room beside the plot of every layer, in logical pixels.
inline constexpr double leftAxisSize = 44.0;
inline constexpr double rightAxisSize = 40.0;
inline constexpr double bottomAxisSize = 32.0;

/// The spot nearest to x in spots sorted by x (the earlier on a tie); none without spots.
[[nodiscard]] const chart_core::ChartSpot *
nearestSpot(const std::vector<chart_core::ChartSpot> &spots, double x);

/// The variable's finite values as points, in row order.
[[nodiscard]] std::vector<chart_core::ChartSpot> variableSpots(const ChartRows &rows,
                                                               ChartVariable variable);

/// One series per visible variable that has finite values, in the order given.
[[nodiscard]] std::vector<SeriesConfig> seriesConfigs(const ChartRows &rows,
                                                      const QStringList &visibleVariables,
                                                      const QHash<QString, YAxisSide> &sides);

/// A variable's points.
using VariableSpots = std::function<std::vector<chart_core::ChartSpot>(ChartVariable)>;

/// One series per visible variable that has points, in the order given.
[[nodiscard]] std::vector<SeriesConfig> seriesConfigs(const QStringList &visibleVariables,
                                                      const QHash<QString, YAxisSide> &sides,
                                                      const VariableSpots &spotsOf);

/// The x range shown: the graph's range (zoomed view or data bounds), else the points' span.
[[nodiscard]] std::pair<double, double> chartXRange(const MultiValueGraphXRange *xRange,
                                                    const std::vector<SeriesConfig> &configs);

/// One chart layer: the series drawn in it and the axes it labels.
struct LayerPlan
{
    std::vector<std::size_t> configIndices{};
    bool showBottom = true;
    bool showLeft = true;
    bool showRight = false;

    bool operator==(const LayerPlan &) const = default;
};

/// Left and right layers when both sides have series, else one layer labelled on the left.
[[nodiscard]] std::vector<LayerPlan> planLayers(const std::vector<SeriesConfig> &configs);

/// 40 when any series belongs to the right axis, else 0.
[[nodiscard]] double rightInset(const std::vector<SeriesConfig> &configs);

/// A layer's y range: its finite values' span widened by a tenth plus one on each side.
struct LayerYRange
{
    double min = -1.0;
    double max = 1.0;
    std::optional<double> labelInterval{};
};

[[nodiscard]] LayerYRange layerYRange(const std::vector<const SeriesConfig *> &series);

/// A layer's lines over [minX, maxX] (an empty span widened) with the layer's y range and
/// its value labels on the sides the plan shows; the bottom axis, bands and grid are left to
/// the caller.
struct LayerBase
{
    chart_core::ChartCanvasData data{};
    LayerYRange y{};
};

struct LayerFrame
{
    double minX = 0.0;
    double maxX = 1.0;
    double plotWidth = 0.0;
    double leftReserved = 0.0;
    double rightReserved = 0.0;
};

[[nodiscard]] LayerBase
layerBase(const std::vector<SeriesConfig> &configs, const LayerPlan &plan, const LayerFrame &frame);

/// What one layer's canvas needs besides its series.
struct LayerInputs
{
    double width = 0.0;
    double minX = 0.0;
    double maxX = 1.0;
    bool isMobile = false;
    common::DateTime startTime{};
    /// Room kept on the right when any layer labels the right axis (all layers line up).
    double rightInset = 0.0;
    /// Merged bands of the layer's variables, before clamping to the window.
    std::optional<BandSet> bands{};
    std::vector<chart_core::ChartHorizontalLine> extraLines{};
    std::optional<ArgbColor> gridColor{};
    bool showGrid = true;
};

/// The canvas data of one layer: curved 2 px lines, clamped bands, threshold lines, grid and
/// the labels of the sides it shows; every layer keeps the same plot rectangle.
[[nodiscard]] chart_core::ChartCanvasData layerCanvasData(const std::vector<SeriesConfig> &configs,
                                                          const LayerPlan &plan,
                                                          const LayerInputs &inputs);

/// The tooltip at the hovered x: the elapsed and clock time, then each series' value nearest
/// to it (the earlier one on a tie); none without a hovered x.
[[nodiscard]] std::optional<chart_core::ChartTooltipData>
tooltipAt(const std::vector<SeriesConfig> &configs,
          std::optional<double> hoveredX,
          const common::DateTime &startTime);

/// The value text of a tooltip entry for a variable key.
using TooltipValueText = std::function<QString(QStringView key, double value)>;

/// As above, with the entries' value texts from `valueText`.
[[nodiscard]] std::optional<chart_core::ChartTooltipData>
tooltipAt(const std::vector<SeriesConfig> &configs,
          std::optional<double> hoveredX,
          const common::DateTime &startTime,
          const TooltipValueText &valueText);

/// The x values of the chart's hover controller: every row's x.
[[nodiscard]] std::vector<double> rowXValues(const ChartRows &rows);

} // namespace tavrolo::training_charts
