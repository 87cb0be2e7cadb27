#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace tavrolo::content_widgets::internal {

/// The grid lines of a table cell in the colour: 0.8 px wide, antialiased, just past its bottom
/// (`below`) and its right edge (`right`), with square ends.
///
/// Drawn as lines, each goes through the painter's stroker and rasterizer, whose spans of a
/// translucent colour Qt shares out to its fill threads: on a list's scroll step, a sixth of the
/// paint. On a painter that maps the cell one to one onto device pixels, they are filled instead
/// as the pixel runs the rasterizer covers, each in the colour at the coverage it gives them
/// (measured once from a line it draws), which leaves the very same pixels; on any other
/// painter they are drawn as lines.
void paintCellGridLines(
    QPainter &painter, const QRect &cell, const QColor &line, bool below, bool right);

/// The lines drawn as lines, whatever the painter: what paintCellGridLines matches.
void strokeCellGridLines(
    QPainter &painter, const QRect &cell, const QColor &line, bool below, bool right);

} // namespace tavrolo::content_widgets::internal
