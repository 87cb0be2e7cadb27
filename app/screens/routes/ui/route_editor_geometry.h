#pragma once

#include "features/routes/route_point_input.h"

#include <QPointF>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tavrolo::routes {

/// How far from the drawn line, in pixels, a tap still inserts a waypoint.
inline constexpr double waypointInsertTolerance = 24.0;

/// The distance from p to the nearest point of the segment from a to b, in pixels.
[[nodiscard]] double distanceToSegment(QPointF p, QPointF a, QPointF b);

/// The segment (from point i to i + 1) nearest to p within the tolerance; on equal distances
/// the later segment. None below two points or when every segment is farther.
[[nodiscard]] std::optional<int> nearestPolylineSegment(QPointF p,
                                                        std::span<const QPointF> polyline);

/// For each waypoint in order, the polyline index nearest to it in plain degrees, searched from
/// the previous waypoint's index on; the earliest index wins a tie. Empty for an empty polyline.
[[nodiscard]] std::vector<int> waypointAnchorIndices(std::span<const RoutePointInput> polyline,
                                                     std::span<const RoutePointInput> waypoints);

/// The waypoint segment a polyline segment lies in: the last anchor at or before it, at most the
/// last segment; 0 below two anchors.
[[nodiscard]] int waypointSegmentForPolylineSegment(std::span<const int> anchors,
                                                    int polylineSegment);

/// What the editor's map shows when a tap may insert a waypoint.
struct WaypointTapInput
{
    std::vector<RoutePointInput> waypoints{};
    /// The line drawn on the map.
    std::vector<RoutePointInput> drawnLine{};
    /// True when the drawn line is a routed path rather than the waypoints joined.
    bool drawnLineIsRouted = false;
};

/// The map's current projection of a position to a screen point.
using ScreenProjection = std::function<QPointF(const RoutePointInput &)>;

/// The waypoint segment a tap at `tap` is meant for; none (append) below two waypoints or when
/// the drawn line is farther than the tolerance.
[[nodiscard]] std::optional<int>
waypointSegmentNear(const WaypointTapInput &input, const ScreenProjection &project, QPointF tap);

} // namespace tavrolo::routes
