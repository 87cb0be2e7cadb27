#pragma once

#include "ui_kit/chart_core/chart_annotations.h"
#include "ui_kit/chart_core/chart_canvas_geometry.h"

#include <QFont>

#include <vector>

class QPainter;

namespace tavrolo::charts {

/// Paints the bands inside the frame's plot: horizontal bands, then vertical bands and markers.
void paintRangeAnnotations(QPainter &painter,
                           const chart_core::ChartRangeAnnotations &annotations,
                           const chart_core::ChartCanvasFrame &frame);

/// Paints the extra lines across the plot with their labels at the top right.
void paintExtraLines(QPainter &painter,
                     const std::vector<chart_core::ChartHorizontalLine> &lines,
                     const chart_core::ChartCanvasFrame &frame,
                     const QFont &labelFont);

} // namespace tavrolo::charts
