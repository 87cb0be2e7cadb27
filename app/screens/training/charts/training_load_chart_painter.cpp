/*
 * Draws the chart in plot-area coordinates, taking its positions from the given TrainingLoadPlot.
 * paintTrainingLoadChart() checks that plot and points fit together, then paints from back to
 * front: baseline, long-term line, short-term line, bars, hover marks and the ring on the last
 * day. The helpers set the pen and brush they need without putting the old ones back, so none may
 * count on what an earlier one left.
 */
#include "screens/training/charts/training_load_chart_painter.h"

#include "ui_kit/kit/painting.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrolo::training_charts {

namespace {

// Two circles: the 1.8 stroke around radius 4.2 covers 3.3 to 5.1, then the filled disc, drawn
// without a pen, reaches 2.5.
void drawRing(
    QPainter &painter, QPointF centre, const QColor &color, const QColor &fill, double radius = 4.2)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, 1.8));
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(centre, radius - 1.7, radius - 1.7);
}

void drawDot(QPainter &painter, QPointF centre, const QColor &color, double radius)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(centre, radius, radius);
}

// `value` picks the field to plot, so both trend lines share this code.
template<typename Value>
void drawLine(QPainter &painter,
              const TrainingLoadPlot &plot,
              std::span<const TrainingLoadChartPoint> points,
              Value value,
              const QColor &color,
              double width)
{
    QPainterPath path;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const QPointF at(plot.xAt(i), plot.yAt(value(points[static_cast<std::size_t>(i)])));
        if (i == 0) {
            path.moveTo(at);
        } else {
            path.lineTo(at);
        }
    }
    // drawPath() also fills with the current brush, so one left over from an earlier step would
    // shade the area enclosed by the open line.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

void drawBars(QPainter &painter,
              const TrainingLoadPlot &plot,
              std::span<const TrainingLoadChartPoint> points,
              const QColor &color)
{
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        QPainterPath bar;
        bar.addRoundedRect(plot.barRect(i, points[static_cast<std::size_t>(i)].load), 4, 4);
        // Fill and outline are both translucent, so the trend lines drawn earlier still show
        // through the bars.
        painter.fillPath(bar, kit::withOpacityScaled(color, 0.55));
        painter.strokePath(bar, QPen(kit::withOpacityScaled(color, 0.95), 1.0));
    }
}

void drawHover(QPainter &painter,
               const TrainingLoadPlot &plot,
               const TrainingLoadChartPoint &point,
               int index,
               const TrainingLoadChartColors &colors)
{
    const double x = plot.xAt(index);
    painter.setPen(QPen(colors.hoverLine, 1.0));
    painter.drawLine(QPointF(x, plot.yAt(plot.scaleTop)), QPointF(x, plot.baseline()));
    drawDot(painter, QPointF(x, plot.baseline()), kit::withOpacityScaled(colors.load, 0.12), 9.0);
    drawRing(painter, QPointF(x, plot.yAt(point.shortTerm)), colors.shortTerm, colors.ringFill);
    drawRing(painter, QPointF(x, plot.yAt(point.longTerm)), colors.longTerm, colors.ringFill);
    // The load ring comes last and slightly larger, so it stays visible when the values coincide.
    drawRing(painter, QPointF(x, plot.yAt(point.load)), colors.load, colors.ringFill, 4.6);
}

} // namespace

void paintTrainingLoadChart(QPainter &painter,
                            const TrainingLoadPlot &plot,
                            std::span<const TrainingLoadChartPoint> points,
                            const TrainingLoadChartColors &colors,
                            std::optional<int> hoverIndex)
{
    // Equal counts make an index valid for both the plot and the points, and isDrawable() asks for
    // at least two days, so points.back() has an element to return.
    if (!plot.isDrawable() || static_cast<int>(points.size()) != plot.count) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.baseline, 0.5));
    painter.drawLine(QPointF(plot.xAt(0), plot.baseline()),
                     QPointF(plot.xAt(0) + plot.w, plot.baseline()));
    drawLine(
        painter, plot, points, [](const auto &p) { return p.longTerm; }, colors.longTerm, 1.6);
    drawLine(
        painter, plot, points, [](const auto &p) { return p.shortTerm; }, colors.shortTerm, 1.5);
    drawBars(painter, plot, points, colors.load);
    // The index may date from a longer series; out of range, it draws no hover marks.
    if (hoverIndex && *hoverIndex >= 0 && *hoverIndex < plot.count) {
        drawHover(
            painter, plot, points[static_cast<std::size_t>(*hoverIndex)], *hoverIndex, colors);
    }
    const int last = plot.count - 1;
    const QPointF lastAt(plot.xAt(last), plot.yAt(points.back().load));
    // The last day gets its halo and ring whether or not a day is hovered.
    drawDot(painter, lastAt, kit::withOpacityScaled(colors.load, 0.14), 7.0);
    drawRing(painter, lastAt, colors.load, colors.ringFill);
    painter.restore();
}

} // namespace tavrolo::training_charts
