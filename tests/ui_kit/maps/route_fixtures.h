#pragma once

#include "ui_kit/maps/session_map_model.h"

#include <optional>
#include <vector>

namespace tavrolo::maps {

/// A route of the id through the points, nothing else set.
inline SessionRoute routeThrough(const QString &id, std::vector<GeoPoint> points)
{
    SessionRoute route;
    route.sessionId = id;
    route.points = std::move(points);
    return route;
}

/// The emphasis with the given routes in focus.
inline RouteEmphasis focusOn(std::optional<SessionRoute> hovered,
                             std::optional<SessionRoute> selected = std::nullopt,
                             std::optional<SessionRoute> external = std::nullopt,
                             std::vector<SessionRoute> similar = {})
{
    RouteEmphasis emphasis;
    emphasis.hovered = std::move(hovered);
    emphasis.selected = std::move(selected);
    emphasis.externallyHovered = std::move(external);
    emphasis.similar = std::move(similar);
    return emphasis;
}

} // namespace tavrolo::maps
