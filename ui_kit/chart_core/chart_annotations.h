#pragma once

#include "core/widget_spec/argb_color.h"

#include <QMarginsF>
#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::chart_core {

using widget_spec::ArgbColor;

/// A band across the plot's width between two y values (in either order).
struct ChartHorizontalBand
{
    double y1 = 0.0;
    double y2 = 0.0;
    ArgbColor color{};

    bool operator==(const ChartHorizontalBand &) const = default;
};

/// A band across the plot's height between two x values; equal ends draw a marker line.
struct ChartVerticalBand
{
    double x1 = 0.0;
    double x2 = 0.0;
    ArgbColor color{};

    bool operator==(const ChartVerticalBand &) const = default;
};

/// The bands drawn behind the series, each list in drawing order.
struct ChartRangeAnnotations
{
    std::vector<ChartHorizontalBand> horizontal{};
    std::vector<ChartVerticalBand> vertical{};

    bool operator==(const ChartRangeAnnotations &) const = default;
};

/// The text of an extra line, drawn at the line's top right inside the plot.
struct ChartLineLabel
{
    QString text{};
    ArgbColor color{};
    double fontSize = 10.0;
    int fontWeight = 500;
    /// The kit's monospaced family when true, else the label font.
    bool monospace = false;
    /// Space kept between the text and the plot's right edge (right) and the line (bottom).
    QMarginsF padding{};

    bool operator==(const ChartLineLabel &) const = default;
};

/// A line across the plot at a y value, drawn over the series.
struct ChartHorizontalLine
{
    double y = 0.0;
    ArgbColor color{};
    double width = 2.0;
    /// Dash and gap lengths in logical pixels; empty draws a solid line.
    std::vector<double> dashPattern{};
    bool flatCap = true;
    std::optional<ChartLineLabel> label{};

    bool operator==(const ChartHorizontalLine &) const = default;
};

/// How the grid is drawn; the default is the canvas's subtle horizontal grid.
struct ChartGridStyle
{
    bool vertical = false;
    /// The x step of the vertical lines (as the bottom labels' interval); about four lines on a
    /// nice step when none.
    std::optional<double> verticalInterval{};
    /// The theme's grid colour when none.
    std::optional<ArgbColor> color{};
    double width = 1.0;
    std::vector<double> dashPattern{};

    bool operator==(const ChartGridStyle &) const = default;
};

} // namespace tavrolo::chart_core
