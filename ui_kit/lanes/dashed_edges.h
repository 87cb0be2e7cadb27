#pragma once

#include <QColor>
#include <QLineF>
#include <QSizeF>

#include <vector>

class QPainter;

namespace tavrolo::lanes {

/// Which pair of a box's edges is dashed: a lane's sides or a section's top and bottom.
enum class DashedEdges { LeftAndRight, TopAndBottom };

/// Dashes of 4 pixels with gaps of 4 along both edges, from 0 while a dash's start lies on the
/// edge; the last dash may run past the edge's end.
[[nodiscard]] std::vector<QLineF> dashedEdgeSegments(QSizeF size, DashedEdges edges);

/// Strokes the dashes 2 pixels wide; each dash is its own segment, so no pen dash pattern is
/// involved.
void paintDashedEdges(QPainter &painter, QSizeF size, const QColor &color, DashedEdges edges);

} // namespace tavrolo::lanes
