#pragma once

#include "ui_kit/chart_core/chart_canvas_data.h"
#include "ui_kit/chart_core/chart_canvas_geometry.h"

#include <QColor>
#include <QFont>

class QPainter;

namespace tavrolo::charts {

/// The theme facts the canvas paints with.
struct ChartCanvasStyle
{
    QColor gridColor{};
    QColor labelColor{};
    QFont labelFont{};
    /// The widget's size: a bottom label at an end is moved in to stay whole (none: as placed).
    QSizeF canvasSize{};
};

/// Paints a canvas's data into its frame: grid, rods, then fills, areas, lines and dots over them,
/// then the tick labels, none over another. The plot is clipped; labels are drawn outside it.
/// `titles` are the data's, as fitted to the widget.
void paintChartCanvas(QPainter &painter,
                      const chart_core::ChartCanvasData &data,
                      const chart_core::ChartCanvasFrame &frame,
                      const ChartCanvasStyle &style,
                      const chart_core::ChartAxisTitles &titles);

void paintChartCanvas(QPainter &painter,
                      const chart_core::ChartCanvasData &data,
                      const chart_core::ChartCanvasFrame &frame,
                      const ChartCanvasStyle &style);

} // namespace tavrolo::charts
