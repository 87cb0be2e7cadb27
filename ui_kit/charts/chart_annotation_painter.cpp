/*
 * Draws a chart's value bands and extra horizontal lines straight onto the caller's painter, with
 * data values turned into pixels by the frame. Neither pass clips or saves state: the canvas
 * painter sets the plot clip before calling them and restores the painter afterwards. The line
 * pass leaves its last pen and label font on the painter, so whoever draws next must set their
 * own.
 */
#include "ui_kit/charts/chart_annotation_painter.h"

#include "ui_kit/charts/internal/qcolor_of.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/painting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tavrolo::charts {

using internal::qColorOf;

namespace {

// A marker (a band of no width) is drawn as a line this wide.
constexpr double markerWidth = 2.0;

QFont lineLabelFont(const chart_core::ChartLineLabel &label, const QFont &labelFont)
{
    QFont font = labelFont;
    if (label.monospace)
        font.setFamily(QString(kit::monoFamily));
    // QFont rejects a pixel size of zero or less, so a size of 0.4, which rounds to 0, is raised
    // to 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(label.fontSize))));
    font.setWeight(static_cast<QFont::Weight>(label.fontWeight));
    return font;
}

void paintLineLabel(QPainter &painter,
                    const chart_core::ChartLineLabel &label,
                    double lineY,
                    const QRectF &plot,
                    const QFont &labelFont)
{
    if (label.text.isEmpty())
        return;
    painter.setFont(lineLabelFont(label, labelFont));
    painter.setPen(qColorOf(label.color));
    const QFontMetricsF metrics(painter.font());
    // The text is right-aligned: its end, not its start, stands one padding in from the plot's
    // right edge.
    const double x = plot.right() - label.padding.right() - metrics.horizontalAdvance(label.text);
    // drawText takes a baseline, so the descent comes off too; the lowest glyph parts then stay
    // the padding above the line.
    const double baseline = lineY - label.padding.bottom() - metrics.descent();
    painter.drawText(QPointF(x, baseline), label.text);
}

} // namespace

void paintRangeAnnotations(QPainter &painter,
                           const chart_core::ChartRangeAnnotations &annotations,
                           const chart_core::ChartCanvasFrame &frame)
{
    const QRectF &plot = frame.plot;
    for (const auto &band : annotations.horizontal) {
        // A band may name its two ends in either order.
        const double top = frame.yToPixel(std::max(band.y1, band.y2));
        const double bottom = frame.yToPixel(std::min(band.y1, band.y2));
        painter.fillRect(QRectF(plot.left(), top, plot.width(), bottom - top),
                         qColorOf(band.color));
    }
    for (const auto &band : annotations.vertical) {
        double left = frame.xToPixel(std::min(band.x1, band.x2));
        double right = frame.xToPixel(std::max(band.x1, band.x2));
        // The exact comparison picks out markers: at pixel 100 one fills 99 to 101, where its own
        // width of 0 would show nothing.
        if (band.x1 == band.x2) {
            left -= markerWidth / 2;
            right += markerWidth / 2;
        }
        painter.fillRect(QRectF(left, plot.top(), right - left, plot.height()),
                         qColorOf(band.color));
    }
}

void paintExtraLines(QPainter &painter,
                     const std::vector<chart_core::ChartHorizontalLine> &lines,
                     const chart_core::ChartCanvasFrame &frame,
                     const QFont &labelFont)
{
    const QRectF &plot = frame.plot;
    for (const auto &line : lines) {
        const double y = frame.yToPixel(line.y);
        QPen pen = kit::pixelDashPen(qColorOf(line.color), line.width, line.dashPattern);
        // The cap is set last, on the finished pen, so it overrides whatever cap the dash pen came
        // with.
        pen.setCapStyle(line.flatCap ? Qt::FlatCap : Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        if (line.label)
            paintLineLabel(painter, *line.label, y, plot, labelFont);
    }
}

} // namespace tavrolo::charts
