#include "ui_kit/clock_graph/circular_clock_painter.h"

#include "ui_kit/clock_graph/circular_clock_geometry.h"
#include "ui_kit/clock_graph/clock_angles.h"
#include "ui_kit/clock_graph/internal/dial_face_cache.h"
#include "ui_kit/clock_graph/internal/stroke_layer.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/painting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace tavrolo::clock_graph {

namespace {

using widget_spec::ClockFormat;

QColor colorOf(ArgbColor color, double alpha)
{
    return kit::withOpacity(QColor::fromRgba(color.argb), alpha);
}

QPen roundPen(const QColor &color, double width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void drawTicks(
    QPainter &painter, const DialGeometry &dial, int count, double fraction, int skipEvery)
{
    for (int i = 0; i < count; ++i) {
        if (skipEvery > 0 && i % skipEvery == 0)
            continue;
        const double angle = i * 360.0 / count;
        painter.drawLine(pointOnDial(dial.centre, dial.radius * (1 - fraction), angle),
                         pointOnDial(dial.centre, dial.radius, angle));
    }
}

void drawClockFace(QPainter &painter, QSizeF canvas, const CircularClockScene &scene)
{
    const DialGeometry dial = dialGeometry(canvas);
    const ClockFormat format = scene.configuration.clockFormat;
    painter.setPen(QPen(scene.baseColor, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(dial.centre, dial.radius, dial.radius);
    drawTicks(painter, dial, hoursOnDial(format), hourTickFraction(dial.radius), 0);

    painter.setFont(kit::monoFont(12));
    const QFontMetricsF metrics(painter.font());
    for (const HourNumber &number : hourNumbers(canvas, format)) {
        QRectF box = metrics.boundingRect(number.text);
        box.moveCenter(number.centre);
        painter.drawText(box, Qt::AlignCenter, number.text);
    }
    painter.setPen(QPen(kit::withOpacity(scene.baseColor, 0.5), 1));
    drawTicks(painter, dial, 60, minuteTickFraction(dial.radius), 5);
}

void drawDensityCurves(QPainter &painter,
                       const DialGeometry &dial,
                       const CircularClockScene &scene,
                       common::LocalCalendar &calendar)
{
    for (const auto &curve : itemsOfKind<ClockGraphKDECurve>(scene.data)) {
        if (curve.samples.empty())
            continue;
        const double opacity = seriesOpacity(scene.highlightedLabel, curve.label);
        const bool emphasised = scene.highlightedLabel == curve.label;
        const double fade = scene.animationValue * opacity;
        const QPainterPath band =
            densityBandPath(dial, curve, scene.configuration.clockFormat, calendar);
        painter.fillPath(band, colorOf(curve.color, (emphasised ? 0.55 : 0.4) * fade));
        painter.strokePath(
            band,
            QPen(colorOf(curve.color, (emphasised ? 0.95 : 0.6) * fade), emphasised ? 2.5 : 1.5));
    }
}

void drawClusters(QPainter &painter,
                  const DialGeometry &dial,
                  const CircularClockScene &scene,
                  common::LocalCalendar &calendar)
{
    const auto clusters = itemsOfKind<ClockGraphCluster>(scene.data);
    if (clusters.empty())
        return;
    const ClockFormat format = scene.configuration.clockFormat;
    const double fade = scene.animationValue;
    const ClockGraphCluster &first = clusters.front();
    painter.setPen(Qt::NoPen);
    if (clusters.size() >= 2)
        painter.fillPath(
            clusterOutline(dial, clusters, format, calendar),
            colorOf(first.color, 0.3 * fade * seriesOpacity(scene.highlightedLabel, first.label)));
    for (const ClockGraphCluster &cluster : clusters) {
        const double opacity = fade * seriesOpacity(scene.highlightedLabel, cluster.label);
        painter.setBrush(colorOf(cluster.color, 0.8 * opacity));
        painter.drawEllipse(clusterDot(dial, cluster, format, calendar), 4, 4);
        painter.setBrush(colorOf(cluster.color, 0.6 * opacity));
        for (const auto &edge : {cluster.minTime, cluster.maxTime})
            painter.drawEllipse(pointOnDial(dial.centre,
                                            0.95 * dial.radius,
                                            angleDegreesForTime(edge, format, calendar)),
                                2,
                                2);
    }
}

/// drawArc's angles: whole sixteenths of a degree.
double sixteenths(double degrees)
{
    return static_cast<int>(degrees * 16) / 16.0;
}

void drawRanges(internal::StrokeLayer &layer,
                const DialGeometry &dial,
                const CircularClockScene &scene,
                common::LocalCalendar &calendar)
{
    const ClockFormat format = scene.configuration.clockFormat;
    for (const auto &range : itemsOfKind<ClockGraphRange>(scene.data)) {
        const double fade =
            seriesOpacity(scene.highlightedLabel, range.label) * scene.animationValue;
        const double start = angleDegreesForTime(range.time, format, calendar);
        const double sweep = rangeSweepDegrees(
            start, angleDegreesForTime(range.endTime, format, calendar), range.wrapsAround);
        const double arcStart = sixteenths(qtArcAngle(start));
        const double arcSpan = sixteenths(qtArcSpan(sweep));
        for (int ring = 0; ring < 3; ++ring)
            layer.strokeArc(dial.centre,
                            (0.7 + 0.1 * ring) * dial.radius,
                            arcStart,
                            arcSpan,
                            {(0.8 + 0.2 * ring) * 10},
                            colorOf(range.color, (0.6 + 0.2 * ring) * fade));
        // A soft edge like a blur of sigma 3: the 15-wide stroke in three nested widths whose
        // alphas add up to the glow's alpha at its core.
        if (fade > 0.5)
            layer.strokeArc(dial.centre,
                            0.85 * dial.radius,
                            arcStart,
                            arcSpan,
                            {21.0, 15.0, 9.0},
                            colorOf(range.color, 0.15 * fade / 3));
    }
}

void drawPoints(internal::StrokeLayer &layer,
                const DialGeometry &dial,
                const CircularClockScene &scene,
                common::LocalCalendar &calendar)
{
    for (const auto &point : itemsOfKind<ClockGraphPoint>(scene.data)) {
        const double fade =
            seriesOpacity(scene.highlightedLabel, point.label) * scene.animationValue;
        layer.strokeLine(
            dial.centre,
            pointOnDial(dial.centre,
                        0.9 * dial.radius,
                        angleDegreesForTime(point.time, scene.configuration.clockFormat, calendar)),
            3,
            colorOf(point.color, fade));
    }
}

void drawAverages(QPainter &painter,
                  const DialGeometry &dial,
                  const CircularClockScene &scene,
                  common::LocalCalendar &calendar)
{
    for (const auto &average : itemsOfKind<ClockGraphAverageIndicator>(scene.data)) {
        const bool emphasised = !scene.highlightedLabel || *scene.highlightedLabel == average.label;
        QPainterPath hand(dial.centre);
        hand.lineTo(pointOnDial(
            dial.centre,
            dial.radius,
            angleDegreesForTime(average.time, scene.configuration.clockFormat, calendar)));
        const QPainterPath dashed = emphasised ? dashedPath(hand, 7, 2) : dashedPath(hand, 5, 3);
        const double alpha = emphasised ? scene.animationValue : 0.7 * 0.32 * scene.animationValue;
        painter.strokePath(dashed, QPen(colorOf(average.color, alpha), emphasised ? 3 : 2));
    }
}

void drawHand(
    QPainter &painter, const DialGeometry &dial, double angle, const QColor &color, bool emphasised)
{
    const QPointF tip = pointOnDial(dial.centre, dial.radius, angle);
    painter.setPen(
        roundPen(kit::withOpacity(color, emphasised ? 0.65 : 0.35), emphasised ? 2.5 : 1.5));
    painter.drawLine(dial.centre, tip);
    painter.setPen(roundPen(color, emphasised ? 3.5 : 3));
    painter.drawLine(pointOnDial(dial.centre, 0.9 * dial.radius, angle),
                     pointOnDial(dial.centre, 1.04 * dial.radius, angle));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const double dot = emphasised ? 5 : 4;
    painter.drawEllipse(tip, dot, dot);
}

} // namespace

void paintCircularClock(QPainter &painter, QSizeF canvas, const CircularClockScene &scene)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    internal::drawCachedFace(
        painter,
        canvas,
        static_cast<int>(scene.configuration.clockFormat),
        scene.baseColor.rgba(),
        [&](QPainter &facePainter) { drawClockFace(facePainter, canvas, scene); });
    const DialGeometry dial = dialGeometry(canvas);
    common::LocalCalendar calendar;
    switch (dialLayerOf(scene.data)) {
    case DialLayer::Nothing:
        break;
    case DialLayer::DensityCurves:
        drawDensityCurves(painter, dial, scene, calendar);
        break;
    case DialLayer::Clusters:
        drawClusters(painter, dial, scene, calendar);
        break;
    case DialLayer::RangesAndPoints: {
        // Hundreds of overlapping thick strokes: composed in a layer of their own, in order.
        internal::StrokeLayer layer(painter, canvas);
        drawRanges(layer, dial, scene, calendar);
        drawPoints(layer, dial, scene, calendar);
        layer.drawOnto(painter);
        break;
    }
    }
    drawAverages(painter, dial, scene, calendar);
    if (scene.hoverAngle)
        drawHand(painter, dial, *scene.hoverAngle, scene.baseColor, false);
    else if (scene.highlightAngle && scene.highlightColor)
        drawHand(painter, dial, *scene.highlightAngle, *scene.highlightColor, true);
    painter.restore();
}

} // namespace tavrolo::clock_graph
