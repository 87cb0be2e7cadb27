/*
 * Works out which waypoint segment a tap on the map belongs to, so that a new point can be
 * inserted there. waypointSegmentNear projects the drawn line to the screen and finds the nearest
 * line segment in pixels. For a routed line, which has its own points, it then maps that segment
 * back through the anchor index of each waypoint.
 */
#include "screens/routes/ui/route_editor_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavrolo::routes {

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double lengthSquared = QPointF::dotProduct(d, d);
    QPointF nearest = a;
    // A segment whose ends coincide has no direction; skipping the division leaves a as the
    // nearest point.
    if (lengthSquared != 0.0) {
        // Clamping keeps the nearest point on the segment. For a = (0,0), b = (10,0), p = (13,4),
        // t goes from 1.3 to 1 and the distance is 5.
        const double t = std::clamp(QPointF::dotProduct(p - a, d) / lengthSquared, 0.0, 1.0);
        nearest = a + t * d;
    }
    const QPointF gap = p - nearest;
    return std::hypot(gap.x(), gap.y());
}

std::optional<int> nearestPolylineSegment(QPointF p, std::span<const QPointF> polyline)
{
    std::optional<int> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    // Written as i + 1 < size because size - 1 would wrap around for an empty line.
    for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
        const double distance = distanceToSegment(p, polyline[i], polyline[i + 1]);
        if (distance <= waypointInsertTolerance && distance <= bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

std::vector<int> waypointAnchorIndices(std::span<const RoutePointInput> polyline,
                                       std::span<const RoutePointInput> waypoints)
{
    std::vector<int> anchors;
    if (polyline.empty())
        return anchors;
    anchors.reserve(waypoints.size());
    std::size_t from = 0;
    for (const RoutePointInput &waypoint : waypoints) {
        std::size_t best = from;
        double bestDistance = std::numeric_limits<double>::infinity();
        for (std::size_t i = from; i < polyline.size(); ++i) {
            const double dLat = polyline[i].latitude - waypoint.latitude;
            const double dLon = polyline[i].longitude - waypoint.longitude;
            // The squared distance is enough, as it is only compared.
            const double distance = dLat * dLat + dLon * dLon;
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        anchors.push_back(static_cast<int>(best));
        // Starting at the last match keeps the anchors in order, so where a route passes the same
        // place twice a later waypoint cannot match a point before the previous anchor.
        from = best;
    }
    return anchors;
}

int waypointSegmentForPolylineSegment(std::span<const int> anchors, int polylineSegment)
{
    if (anchors.size() < 2)
        return 0;
    const int lastSegment = static_cast<int>(anchors.size()) - 2;
    int segment = 0;
    for (int i = 0; i <= lastSegment; ++i) {
        // Anchors {0, 4, 9} put line segment 3 in waypoint segment 0 and line segment 4 in segment
        // 1.
        if (anchors[static_cast<std::size_t>(i)] <= polylineSegment)
            segment = i;
    }
    return segment;
}

std::optional<int>
waypointSegmentNear(const WaypointTapInput &input, const ScreenProjection &project, QPointF tap)
{
    if (input.waypoints.size() < 2)
        return std::nullopt;
    std::vector<QPointF> screen;
    screen.reserve(input.drawnLine.size());
    for (const RoutePointInput &point : input.drawnLine)
        screen.push_back(project(point));
    const std::optional<int> segment = nearestPolylineSegment(tap, screen);
    // An unrouted line joins the waypoints themselves, so its segment number is already the
    // answer.
    if (!segment || !input.drawnLineIsRouted)
        return segment;
    const std::vector<int> anchors = waypointAnchorIndices(input.drawnLine, input.waypoints);
    return waypointSegmentForPolylineSegment(anchors, *segment);
}

} // namespace tavrolo::routes
