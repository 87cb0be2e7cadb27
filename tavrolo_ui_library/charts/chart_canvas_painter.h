#pragma once

#include "tavrolo_ui_library/chart_core/chart_canvas_data.h"
#include "tavrolo_ui_library/chart_core/chart_canvas_geometry.h"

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
};

/// Paints a canvas's data into its frame: grid, rods, then fills, areas, lines and dots over them,
/// then the tick labels. The plot is clipped; labels are drawn outside it.
void paintChartCanvas(QPainter &painter,
                      const chart_core::ChartCanvasData &data,
                      const chart_core::ChartCanvasFrame &frame,
                      const ChartCanvasStyle &style);

} // namespace tavrolo::charts
