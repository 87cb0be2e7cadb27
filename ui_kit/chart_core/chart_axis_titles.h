#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace tavrolo::chart_core {

/// What the canvas tells a label builder about the tick it labels.
struct ChartTitleMeta
{
    double min = 0.0;
    double max = 1.0;
    /// The length of the axis in pixels.
    double axisPixels = 0.0;
    /// The tick interval the canvas applied.
    double appliedInterval = 1.0;
};

/// A tick label; an empty text draws nothing.
struct ChartAxisLabel
{
    QString text{};
    /// Rotation in radians (negative turns the text up towards the right).
    double angle = 0.0;
    /// Extra downward shift in pixels.
    double offsetY = 0.0;
    /// Shifted to stay within the axis extent.
    bool fitInside = false;

    bool operator==(const ChartAxisLabel &) const = default;
};

using ChartLabelBuilder = std::function<ChartAxisLabel(double value, const ChartTitleMeta &meta)>;

/// The titles of one side of the chart.
struct ChartSideTitles
{
    bool shown = false;
    /// Pixels kept free beside the plot for the labels.
    double reservedSize = 22.0;
    /// None lets the canvas choose the ticks.
    std::optional<double> interval{};
    bool includeMin = true;
    bool includeMax = true;
    /// The value the ticks count their interval from (an elapsed-time axis: the start); zero
    /// when none.
    std::optional<double> tickOrigin{};
    ChartLabelBuilder labelBuilder{};
    /// The labels' point size; the canvas's label font's when none.
    std::optional<double> fontSize{};
};

struct ChartAxisTitles
{
    ChartSideTitles left{};
    ChartSideTitles top{};
    ChartSideTitles right{};
    ChartSideTitles bottom{};
};

} // namespace tavrolo::chart_core
