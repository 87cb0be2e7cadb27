#pragma once

#include "ui_kit/chart_core/chart_annotations.h"
#include "ui_kit/chart_core/chart_axis_titles.h"
#include "ui_kit/chart_core/chart_canvas_types.h"

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace tavrolo::chart_core {

/// Everything one chart canvas draws: a line layer (with fills) or a bar layer, its ranges
/// and the titles of its sides.
struct ChartCanvasData
{
    std::vector<ChartLineSeries> lineSeries{};
    std::vector<ChartFillBetween> fills{};
    std::vector<ChartBarGroup> barGroups{};
    double minX = 0.0;
    double maxX = 1.0;
    double minY = 0.0;
    double maxY = 1.0;
    /// maxY at the bottom and minY at the top (a pace axis, where faster is smaller and higher).
    bool invertedY = false;
    ChartAxisTitles titles{};
    bool showGrid = true;
    /// Room kept free around the plot besides the titles, so that the labels at the plot's
    /// edges are not cut off.
    QMarginsF padding{};
    /// Bands behind the series and lines over them.
    ChartRangeAnnotations rangeAnnotations{};
    std::vector<ChartHorizontalLine> extraLines{};
    ChartGridStyle gridStyle{};
};

/// The plot inside the widget: the widget less the padding and the room the shown titles
/// reserve.
[[nodiscard]] QRectF
chartPlotRect(QSizeF size, const ChartAxisTitles &titles, const QMarginsF &padding = {});

/// The tick values of an axis: `origin` plus the multiples of the interval inside the range,
/// with the ends when asked. Without an interval about four ticks on a nice step.
[[nodiscard]] std::vector<double> chartTickValues(double min,
                                                  double max,
                                                  std::optional<double> interval,
                                                  bool includeMin,
                                                  bool includeMax,
                                                  double origin = 0.0);

/// Whether the data can move from one state to the other: the same series and groups with
/// the same counts of spots and rods, on an axis of the same direction.
[[nodiscard]] bool canMoveBetween(const ChartCanvasData &from, const ChartCanvasData &to);

/// The data on the way from one state to the next (t from 0 to 1): ranges, spot and rod
/// values move linearly where both states have the same shape; otherwise the new state.
[[nodiscard]] ChartCanvasData
interpolateCanvasData(const ChartCanvasData &from, const ChartCanvasData &to, double t);

} // namespace tavrolo::chart_core
