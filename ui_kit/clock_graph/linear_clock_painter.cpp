/*
 * Paints the linear clock strip and the legend's arc swatch. paintLinearClock derives one range
 * from all curves and one plot from the canvas, then hands both to the helpers, which is what
 * keeps axis, curves, marks and labels aligned. The layers go from back to front: grid and ticks,
 * areas, hover or highlight mark, average lines, labels. The helpers change pen, brush and font
 * freely, because the caller saves and restores the painter around them.
 */
#include "ui_kit/clock_graph/linear_clock_painter.h"

#include "ui_kit/clock_graph/circular_clock_geometry.h"
#include "ui_kit/clock_graph/linear_clock_geometry.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/painting.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tavrolo::clock_graph {

namespace {

using kit::withOpacity;

// Adds an overload for ArgbColor next to the one for QColor. The using-declaration above is
// needed: without it the call inside would find just this function.
QColor withOpacity(ArgbColor color, double alpha)
{
    return withOpacity(QColor::fromRgba(color.argb), alpha);
}

// Takes hours already on the range's scale, such as ticks and label positions, and moves nothing
// past midnight; clock times go through timeToX instead. On 18 to 30, hour 24 lies in the middle
// of the plot.
double xOnPlot(double hours, DisplayRange range, const StripPlot &plot)
{
    return plot.left + (hours - range.start) / (range.end - range.start) * (plot.right - plot.left);
}

bool insidePlot(double x, const StripPlot &plot)
{
    return x >= plot.left && x <= plot.right;
}

void drawTimeAxis(QPainter &painter, DisplayRange range, const StripPlot &plot, const QColor &base)
{
    painter.setPen(QPen(withOpacity(base, 0.3), 1));
    // Five lines, edges included, divide the height into quarters.
    for (int i = 0; i <= 4; ++i) {
        const double y = plot.top + i / 4.0 * (plot.bottom - plot.top);
        painter.drawLine(QPointF(plot.left, y), QPointF(plot.right, y));
    }
    painter.setPen(QPen(withOpacity(base, 0.3), 2));
    for (const double value : tickValues(range)) {
        const double x = xOnPlot(value, range, plot);
        if (insidePlot(x, plot))
            painter.drawLine(QPointF(x, plot.bottom), QPointF(x, plot.bottom + 5));
    }
}

void drawAreaCurve(QPainter &painter,
                   const ClockGraphKDECurve &curve,
                   DisplayRange range,
                   const StripPlot &plot,
                   const LinearClockScene &scene)
{
    if (curve.samples.empty())
        return;
    // Without a highlighted label the comparison is false, so no curve is emphasised and the areas
    // are drawn at the plain 0.5 and 0.8.
    const bool emphasised = scene.highlightedLabel == curve.label;
    // Both factors scale fill and outline alike. An emphasised curve with a fade of 0.5 is filled
    // at 0.65 * 0.5 = 0.325.
    const double fade = scene.animationValue * seriesOpacity(scene.highlightedLabel, curve.label);
    const QPainterPath area = areaPath(curve, range, plot);
    painter.fillPath(area, withOpacity(curve.color, (emphasised ? 0.65 : 0.5) * fade));
    painter.strokePath(
        area,
        QPen(withOpacity(curve.color, (emphasised ? 1.0 : 0.8) * fade), emphasised ? 2.5 : 2.0));
}

void drawMarks(QPainter &painter,
               QSizeF canvas,
               DisplayRange range,
               const StripPlot &plot,
               const LinearClockScene &scene)
{
    painter.setPen(Qt::NoPen);
    // The hover line takes precedence: while there is a hover position the highlighted time is not
    // drawn.
    if (scene.hoverPosition) {
        // Clamped to the canvas, not the plot, so the line can follow the pointer into the side
        // margins.
        const double x = std::clamp(scene.hoverPosition->x(), 0.0, canvas.width());
        painter.setPen(QPen(withOpacity(scene.baseColor, 0.6), 1.5));
        painter.drawLine(QPointF(x, plot.top), QPointF(x, plot.bottom));
        painter.setPen(Qt::NoPen);
        painter.setBrush(scene.baseColor);
        // The centre lies one radius above the plot, so the dot just touches the top of the line.
        painter.drawEllipse(QPointF(x, plot.top - 3), 3, 3);
    } else if (scene.highlightTime && scene.highlightColor) {
        const double x = timeToX(*scene.highlightTime, range, plot.left, plot.right);
        // A time of day outside the range is left out, not moved to the nearest edge, where it
        // would show a wrong time.
        if (!insidePlot(x, plot))
            return;
        painter.setPen(QPen(withOpacity(*scene.highlightColor, 0.85), 2.5));
        painter.drawLine(QPointF(x, plot.top), QPointF(x, plot.bottom));
        painter.setPen(Qt::NoPen);
        painter.setBrush(*scene.highlightColor);
        painter.drawEllipse(QPointF(x, plot.top - 4), 4, 4);
        painter.drawEllipse(QPointF(x, plot.bottom + 4), 4, 4);
    }
}

void drawAverageLines(QPainter &painter,
                      DisplayRange range,
                      const StripPlot &plot,
                      const LinearClockScene &scene)
{
    for (const ClockGraphAverageIndicator &average : scene.averages) {
        const double x = timeToX(average.time, range, plot.left, plot.right);
        if (!insidePlot(x, plot))
            continue;
        // Unlike the curves, average lines are all emphasised when nothing is highlighted. A
        // highlight matches either the variable or the label; the other lines drop to 0.7 * 0.32 =
        // 0.224 and a thinner pen.
        const bool emphasised = !scene.highlightedLabel
                                || *scene.highlightedLabel == average.variable
                                || *scene.highlightedLabel == average.label;
        QPainterPath line(QPointF(x, plot.top));
        line.lineTo(x, plot.bottom);
        painter.strokePath(
            dashedPath(line, 5, 3),
            QPen(withOpacity(average.color, emphasised ? 1.0 : 0.7 * 0.32), emphasised ? 3 : 2));
    }
}

void drawLabels(QPainter &painter, DisplayRange range, const StripPlot &plot, const QColor &base)
{
    painter.setFont(kit::monoFont(10));
    painter.setPen(base);
    // Measured from the painter's font after it is set, so the widths fit the text that is drawn.
    const QFontMetricsF metrics(painter.font());
    for (const double position : labelPositions(range, plot.right - plot.left)) {
        const double x = xOnPlot(position, range, plot);
        if (!insidePlot(x, plot))
            continue;
        const QString text = labelText(position);
        const double width = metrics.horizontalAdvance(text);
        // Centred under its position; the offset of 8 clears the ticks, which reach 5 below the
        // plot.
        painter.drawText(
            QRectF(x - width / 2, plot.bottom + 8, width, metrics.height()), Qt::AlignCenter, text);
    }
}

} // namespace

void paintLinearClock(QPainter &painter, QSizeF canvas, const LinearClockScene &scene)
{
    if (scene.curves.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Curves without samples still count as curves here: the axis is then drawn over the default
    // 18 to 30.
    const DisplayRange range = displayRangeOf(scene.curves);
    const StripPlot plot = stripPlot(canvas);
    drawTimeAxis(painter, range, plot, scene.baseColor);
    for (const ClockGraphKDECurve &curve : scene.curves)
        drawAreaCurve(painter, curve, range, plot, scene);
    drawMarks(painter, canvas, range, plot, scene);
    drawAverageLines(painter, range, plot, scene);
    drawLabels(painter, range, plot, scene.baseColor);
    painter.restore();
}

void paintArcSwatch(QPainter &painter, QSizeF canvas, const QColor &color)
{
    // Half the pen width of 3.5, so the outer edge of the stroke meets the canvas edge and is not
    // cut off.
    constexpr double inset = 1.75;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 3.5);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // From -171° clockwise over the top to 27°, in Qt's counter-clockwise angles.
    painter.drawArc(
        QRectF(QPointF(inset, inset), canvas - QSizeF(2 * inset, 2 * inset)), 171 * 16, -198 * 16);
    painter.restore();
}

} // namespace tavrolo::clock_graph
