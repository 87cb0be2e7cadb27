/*
 * Computes the shapes and positions of a clock dial as free functions that keep no state. Sizes
 * start from dialGeometry, and the functions that place times turn each one into an angle through
 * the clock format and calendar, then into a point at some share of the radius. Drawing and hover
 * testing thus agree as long as both use the same canvas size.
 */
#include "ui_kit/clock_graph/circular_clock_geometry.h"

#include "ui_kit/clock_graph/clock_angles.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace tavrolo::clock_graph {

namespace {

constexpr double dimmedSeriesOpacity = 0.32;
// Lets the pointer stray slightly past the rim, but ends before the circle on which the hour
// numbers are centred.
constexpr double hoverReach = 1.08;
// Outside the rim but still within the canvas: 1.15 of a radius that is 0.8 of the half side comes
// to 0.92 of it.
constexpr double numberRadius = 1.15;
constexpr double densityBandDepth = 0.3;

QRectF dialRect(const DialGeometry &dial, double radius)
{
    return {dial.centre.x() - radius, dial.centre.y() - radius, 2 * radius, 2 * radius};
}

} // namespace

// A canvas of 300 by 200 gives the centre (150, 100) and a radius of 80, which leaves a margin of
// 20 for the numbers.
DialGeometry dialGeometry(QSizeF canvas)
{
    return {{canvas.width() / 2, canvas.height() / 2},
            std::min(canvas.width(), canvas.height()) / 2 * 0.8};
}

double hourTickFraction(double radius)
{
    return std::clamp(radius / 150.0, 0.04, 0.1);
}

double minuteTickFraction(double radius)
{
    return std::clamp(radius / 300.0, 0.02, 0.05);
}

std::vector<HourNumber> hourNumbers(QSizeF canvas, widget_spec::ClockFormat format)
{
    const DialGeometry dial = dialGeometry(canvas);
    const int hours = hoursOnDial(format);
    // A smaller side of exactly 400 still gets every second hour. On a 12-hour dial that is 12, 2,
    // 4, 6, 8 and 10.
    const int step = std::min(canvas.width(), canvas.height()) > 400 ? 1 : 2;
    std::vector<HourNumber> numbers;
    for (int hour = 0; hour < hours; hour += step) {
        // Only the text changes: the 12 keeps the angle of hour 0, and a 24-hour dial shows 0
        // there.
        const int shown = (hour == 0 && hours == 12) ? 12 : hour;
        numbers.push_back(
            {QString::number(shown),
             pointOnDial(dial.centre, dial.radius * numberRadius, hour * 360.0 / hours)});
    }
    return numbers;
}

bool isOnDial(QSizeF canvas, QPointF pointer)
{
    const DialGeometry dial = dialGeometry(canvas);
    // A canvas without area has radius 0, and its centre would otherwise count as a hit. With
    // radius 80 the reach is 86.4.
    return dial.radius > 0 && QLineF(dial.centre, pointer).length() <= hoverReach * dial.radius;
}

double seriesOpacity(const std::optional<QString> &highlightedLabel, const QString &label)
{
    return !highlightedLabel || *highlightedLabel == label ? 1.0 : dimmedSeriesOpacity;
}

// Joins the samples in the order given along the inner edge, goes out to the rim at the last one
// and returns along the rim. Density 0 lies on the rim and density 0.5 at 0.85 of the radius. No
// samples give an empty path.
QPainterPath densityBandPath(const DialGeometry &dial,
                             const ClockGraphKDECurve &curve,
                             widget_spec::ClockFormat format,
                             common::LocalCalendar &calendar)
{
    QPainterPath path;
    if (curve.samples.empty())
        return path;
    const double firstAngle = angleDegreesForTime(curve.samples.front().time, format, calendar);
    const double lastAngle = angleDegreesForTime(curve.samples.back().time, format, calendar);
    for (std::size_t i = 0; i < curve.samples.size(); ++i) {
        const KDESample &sample = curve.samples[i];
        const QPointF inner = pointOnDial(dial.centre,
                                          (1.0 - densityBandDepth * sample.density) * dial.radius,
                                          angleDegreesForTime(sample.time, format, calendar));
        if (i == 0)
            path.moveTo(inner);
        else
            path.lineTo(inner);
    }
    // Steps out to the rim, where the arc back begins. Adding 360 before the remainder keeps the
    // sweep positive across the top of the dial: from a first angle of 330 to a last of 30 it is
    // 60.
    path.lineTo(pointOnDial(dial.centre, dial.radius, lastAngle));
    // Back along the rim to the first sample, counter-clockwise.
    const double sweepBack = std::fmod(lastAngle - firstAngle + 360.0, 360.0);
    path.arcTo(dialRect(dial, dial.radius), qtArcAngle(lastAngle), -qtArcSpan(sweepBack));
    path.lineTo(path.elementAt(0));
    path.closeSubpath();
    return path;
}

DialLayer dialLayerOf(const std::vector<ClockGraphItem> &items)
{
    if (items.empty())
        return DialLayer::Nothing;
    // The order of the tests sets the priority, so a list holding both curves and clusters is
    // drawn as curves.
    if (holdsKind<ClockGraphKDECurve>(items))
        return DialLayer::DensityCurves;
    if (holdsKind<ClockGraphCluster>(items))
        return DialLayer::Clusters;
    return DialLayer::RangesAndPoints;
}

// A higher intensity moves the dot towards the rim: 0 lies at half the radius and 1 at 0.9. With
// radius 80, an intensity of 0.5 lands at 56.
QPointF clusterDot(const DialGeometry &dial,
                   const ClockGraphCluster &cluster,
                   widget_spec::ClockFormat format,
                   common::LocalCalendar &calendar)
{
    return pointOnDial(dial.centre,
                       (0.5 + 0.4 * cluster.intensity) * dial.radius,
                       angleDegreesForTime(cluster.time, format, calendar));
}

QPainterPath clusterOutline(const DialGeometry &dial,
                            const std::vector<ClockGraphCluster> &clusters,
                            widget_spec::ClockFormat format,
                            common::LocalCalendar &calendar)
{
    QPainterPath path;
    // A single cluster has just one rim point and one dot, which enclose no area.
    if (clusters.size() < 2)
        return path;
    QPolygonF polygon;
    for (const ClockGraphCluster &cluster : clusters)
        polygon << pointOnDial(
            dial.centre, dial.radius, angleDegreesForTime(cluster.time, format, calendar));
    // Walked backwards so the outline returns beside the rim points. In forward order the edge
    // from the last rim point would cut across the shape.
    for (auto it = clusters.rbegin(); it != clusters.rend(); ++it)
        polygon << clusterDot(dial, *it, format, calendar);
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

// Starts the pattern afresh on each contour. A contour of length 9 with dash 4 and gap 2 gives
// dashes from 0 to 4 and from 6 to 9. The dash and gap must add up to more than zero, or the inner
// loop would not advance.
QPainterPath dashedPath(const QPainterPath &path, double dash, double gap)
{
    QPainterPath dashed;
    for (const QPolygonF &contour : path.toSubpathPolygons()) {
        // Each contour becomes a path of its own, so lengths and percentages are measured along it
        // alone.
        QPainterPath piece;
        piece.addPolygon(contour);
        const double length = piece.length();
        for (double from = 0.0; from < length; from += dash + gap) {
            const double to = std::min(from + dash, length);
            dashed.moveTo(piece.pointAtPercent(piece.percentAtLength(from)));
            // A dash is one straight line between its two ends, so one that spans a corner cuts it
            // off.
            dashed.lineTo(piece.pointAtPercent(piece.percentAtLength(to)));
        }
    }
    return dashed;
}

} // namespace tavrolo::clock_graph
