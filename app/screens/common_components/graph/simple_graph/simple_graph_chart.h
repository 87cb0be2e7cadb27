#pragma once

#include "screens/common_components/graph/simple_graph/simple_graph_data.h"
#include "ui_kit/chart_core/chart_canvas_data.h"
#include "ui_kit/chart_core/chart_tooltip_data.h"

#include <functional>
#include <optional>

namespace tavrolo::graph {

/// The text of an x value on the bottom axis and in the tooltip title.
using SimpleGraphXFormatter = std::function<QString(const SimpleGraphX &)>;

/// Room the axes take beside the plot.
inline constexpr double simpleGraphLeftReserved = 40.0;
inline constexpr double simpleGraphBottomReserved = 64.0;

/// The value range of a series: the bounds of the values and the chart's y range around them.
struct SimpleGraphScale
{
    int valueCount = 0; ///< points with a value
    double minValue = 0.0;
    double maxValue = 0.0;
    double pad = 1.0;
    /// Where bars start: below the smallest value when it is negative, else 0.
    double barBase = 0.0;
    double minY = 0.0;
    double maxY = 1.0;

    bool operator==(const SimpleGraphScale &) const = default;
};

/// None when no point has a value (or the series has no value field).
[[nodiscard]] std::optional<SimpleGraphScale> simpleGraphScale(const SimpleGraphData &data,
                                                               SimpleGraphType type);

/// Every stride-th bottom label is shown: as many as fit 48 px apart in the chart width.
[[nodiscard]] int simpleGraphLabelStride(int valueCount, double chartWidth);

/// Whether a bar chart of pointCount points labels the bar at index: all with stride 1, the
/// first and the last always, else the multiples of the stride except the one just below the
/// last, which would crowd it.
[[nodiscard]] bool simpleBarLabelShown(int index, int pointCount, int stride);

/// The x range of the chart: every point index for lines; half a slot around the first and
/// last bar for bars, so that bars sit in equal slots.
[[nodiscard]] std::pair<double, double> simpleGraphXRange(const SimpleGraphData &data,
                                                          SimpleGraphType type);

struct SimpleGraphLook
{
    widget_spec::ArgbColor gridColor{};
    /// The width of a label in the canvas's label font; without it the reserved sizes hold.
    std::function<double(const QString &)> measureText{};
};

/// What the chart canvas draws for the series at the width. The axes keep at least their
/// reserved sizes and grow to fit their widest label, slanted ones included.
[[nodiscard]] chart_core::ChartCanvasData simpleGraphCanvasData(const SimpleGraphData &data,
                                                                SimpleGraphType type,
                                                                const SimpleGraphScale &scale,
                                                                const SimpleGraphXFormatter &format,
                                                                double chartWidth,
                                                                const SimpleGraphLook &look);

/// The hover card at the hovered x: the point's x text and one entry with its value ("-"
/// without one); none without a hover or past the points.
[[nodiscard]] std::optional<chart_core::ChartTooltipData>
simpleGraphTooltip(const SimpleGraphData &data,
                   SimpleGraphType type,
                   const SimpleGraphXFormatter &format,
                   std::optional<double> hoveredX);

/// The plain text of an x value: digits, the text itself, an ISO date-time.
[[nodiscard]] QString simpleGraphPlainText(const SimpleGraphX &x);

} // namespace tavrolo::graph
