/*
 * Turns the locations stored in a query row into a small route drawing. crumbTrailOf reads the
 * row, crumbTrailPoints fits the locations into a box, crumbTrailSketch makes a line and two end
 * points of them, and paintCrumbTrailSketch draws the result at an origin. Sketch coordinates are
 * relative to the box, so the same sketch can be painted in different places.
 */
#include "ui_kit/content_widgets/crumb_trail.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace tavrolo::content_widgets {

namespace {

// Starts inside out, so the first point sets all four limits. lowest() is needed for the maxima
// because coordinates can be negative. The spans mean something only after at least one point;
// callers return early on an empty trail.
struct TrailBounds
{
    double minLat = std::numeric_limits<double>::max();
    double maxLat = std::numeric_limits<double>::lowest();
    double minLon = std::numeric_limits<double>::max();
    double maxLon = std::numeric_limits<double>::lowest();

    [[nodiscard]] double latSpan() const { return maxLat - minLat; }

    [[nodiscard]] double lonSpan() const { return maxLon - minLon; }
};

TrailBounds boundsOf(const std::vector<CrumbTrailLocation> &trail)
{
    TrailBounds bounds;
    for (const CrumbTrailLocation &point : trail) {
        bounds.minLat = std::min(bounds.minLat, point.latitude);
        bounds.maxLat = std::max(bounds.maxLat, point.latitude);
        bounds.minLon = std::min(bounds.minLon, point.longitude);
        bounds.maxLon = std::max(bounds.maxLon, point.longitude);
    }
    return bounds;
}

/// The scale of the trail: 80 % of the limiting side; a side without span does not limit, and
/// a trail without any span has no scale (0).
double trailScale(const TrailBounds &bounds, QSizeF box)
{
    // Infinity stands for no limit found yet, and is still there at the end if neither side has a
    // span.
    double scale = std::numeric_limits<double>::infinity();
    if (bounds.lonSpan() > 0)
        scale = box.width() / bounds.lonSpan();
    if (bounds.latSpan() > 0)
        scale = std::min(scale, box.height() / bounds.latSpan());
    // One scale serves both axes, so the trail keeps its proportions. A box of 100 by 60 with
    // spans of 0.02 longitude and 0.01 latitude allows 5000 and 6000; the smaller, times 0.8,
    // gives 4000 and a trail of 80 by 40.
    return std::isinf(scale) ? 0.0 : scale * 0.8;
}

// A missing key and a value that is not a number both give nullopt.
std::optional<double> numberUnder(const metric_query::Row &row, QStringView key)
{
    const auto *value = row.find(key);
    if (!value || !value->isNumber())
        return std::nullopt;
    return value->toDouble();
}

} // namespace

std::vector<CrumbTrailLocation> crumbTrailOf(const metric_query::Row &row)
{
    std::vector<CrumbTrailLocation> trail;
    const auto *list = row.find(u"crumbTrailLocations");
    if (!list || !list->isList())
        return trail;
    trail.reserve(list->toList().size());
    for (const metric_query::Value &entry : list->toList()) {
        // Entries that are not maps or lack a coordinate are skipped, so the trail can be shorter
        // than the list; the order is kept.
        if (!entry.isMap())
            continue;
        const auto latitude = numberUnder(entry.toMap(), u"latitude");
        const auto longitude = numberUnder(entry.toMap(), u"longitude");
        if (!latitude || !longitude)
            continue;
        const auto *time = entry.toMap().find(u"time");
        // The time is optional: a missing or non-integer one becomes 0 and the location still
        // counts.
        trail.push_back({*latitude, *longitude, time && time->isInt() ? time->toInt() : 0});
    }
    return trail;
}

std::vector<QPointF> crumbTrailPoints(const std::vector<CrumbTrailLocation> &trail, QSizeF box)
{
    std::vector<QPointF> points;
    if (trail.empty())
        return points;
    const TrailBounds bounds = boundsOf(trail);
    const double scale = trailScale(bounds, box);
    // Half the unused space goes on each side: 10 and 10 in a box of 100 by 60 with a trail of 80
    // by 40. With a scale of 0 these are half the box, which puts every point in its centre.
    const double left = (box.width() - bounds.lonSpan() * scale) / 2;
    const double bottom = (box.height() - bounds.latSpan() * scale) / 2;
    points.reserve(trail.size());
    for (const CrumbTrailLocation &point : trail) {
        // Latitude grows northwards but Qt's y grows downwards, so y is taken from the box's
        // height and north ends up on top.
        points.emplace_back((point.longitude - bounds.minLon) * scale + left,
                            box.height() - ((point.latitude - bounds.minLat) * scale + bottom));
    }
    return points;
}

bool crumbTrailHasLine(const std::vector<CrumbTrailLocation> &trail)
{
    if (trail.size() < 2)
        return false;
    // Several locations at one and the same place make no line, just the dots.
    const TrailBounds bounds = boundsOf(trail);
    return bounds.latSpan() > 0 || bounds.lonSpan() > 0;
}

CrumbTrailSketch crumbTrailSketch(const std::vector<CrumbTrailLocation> &trail, QSizeF box)
{
    CrumbTrailSketch sketch;
    if (trail.empty())
        return sketch;
    const std::vector<QPointF> points = crumbTrailPoints(trail, box);
    if (crumbTrailHasLine(trail)) {
        sketch.line.moveTo(points.front());
        for (std::size_t i = 1; i < points.size(); ++i)
            sketch.line.lineTo(points[i]);
    }
    // A single location gives the same point for start and end.
    sketch.start = points.front();
    sketch.end = points.back();
    return sketch;
}

void paintCrumbTrailSketch(QPainter &painter,
                           const CrumbTrailSketch &sketch,
                           QPointF origin,
                           const QColor &color,
                           double strokeWidth)
{
    if (sketch.isEmpty())
        return;
    painter.save();
    // Moves the box's own coordinates to the origin; restore() undoes this for the caller.
    painter.translate(origin);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!sketch.line.isEmpty()) {
        painter.setPen(QPen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A brush left by the caller would fill the area enclosed by the route.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(sketch.line);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(crumbTrailStartColor);
    painter.drawEllipse(*sketch.start, crumbTrailDotRadius, crumbTrailDotRadius);
    // The end dot comes last and covers the start dot where a route returns to its beginning.
    painter.setBrush(crumbTrailEndColor);
    painter.drawEllipse(*sketch.end, crumbTrailDotRadius, crumbTrailDotRadius);
    painter.restore();
}

} // namespace tavrolo::content_widgets
