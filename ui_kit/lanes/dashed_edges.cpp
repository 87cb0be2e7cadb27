/*
 * Computes the dashes along two opposite edges of a box as plain line segments and strokes them
 * with a solid pen.
 */
#include "ui_kit/lanes/dashed_edges.h"

#include <QPainter>
#include <QPen>

namespace tavrolo::lanes {

namespace {
constexpr double dashLength = 4;
constexpr double dashPeriod = 8;
constexpr double strokeWidth = 2;
} // namespace

std::vector<QLineF> dashedEdgeSegments(QSizeF size, DashedEdges edges)
{
    std::vector<QLineF> segments;
    const bool sides = edges == DashedEdges::LeftAndRight;
    const double length = sides ? size.height() : size.width();
    // Walks the near edge, then the far one. A length of 20 gives dashes at 0-4, 8-12 and 16-20 on
    // each; a length of 0 gives none.
    for (const double offset : {0.0, sides ? size.width() : size.height()}) {
        for (double start = 0; start < length; start += dashPeriod) {
            const double end = start + dashLength;
            segments.push_back(sides ? QLineF(offset, start, offset, end)
                                     : QLineF(start, offset, end, offset));
        }
    }
    return segments;
}

void paintDashedEdges(QPainter &painter, QSizeF size, const QColor &color, DashedEdges edges)
{
    // Saving and restoring leaves the caller's pen unchanged.
    painter.save();
    painter.setPen(QPen(color, strokeWidth));
    const std::vector<QLineF> segments = dashedEdgeSegments(size, edges);
    painter.drawLines(segments.data(), static_cast<int>(segments.size()));
    painter.restore();
}

} // namespace tavrolo::lanes
