#pragma once

#include "ui_kit/maps/map_camera.h"
#include "ui_kit/maps/map_polyline.h"
#include "ui_kit/maps/session_route.h"

#include <QColor>
#include <QHash>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::maps {

/// Lines and dots of routes no colour was given for.
inline constexpr QRgb fallbackRouteColor = 0xFF2196F3;
inline constexpr QRgb startDotColor = 0xFF4CAF50;
inline constexpr QRgb endDotColor = 0xFFF44336;
inline constexpr QRgb sessionMapBackground = 0xFFE0E0E0;

/// The routes in focus on the session map.
struct RouteEmphasis
{
    std::optional<SessionRoute> hovered;
    std::optional<SessionRoute> selected;
    std::optional<SessionRoute> externallyHovered;
    std::vector<SessionRoute> similar;
};

using RouteColorFunction = std::function<QColor(const SessionRoute &, int index)>;

/// Colour by session id from the function, called with each route's index.
[[nodiscard]] QHash<QString, QColor> routeColors(const std::vector<SessionRoute> &routes,
                                                 const RouteColorFunction &color);

/// The mean of every point of every route (own points); 0/0 without any.
[[nodiscard]] GeoPoint routesCenter(const std::vector<SessionRoute> &routes);

/// The camera before fitting: the routes' centre at zoom 12, or 0/0 at zoom 3 without routes;
/// zoom limits 3..18.
[[nodiscard]] MapCamera initialSessionCamera(const std::vector<SessionRoute> &routes);

/// The fitted camera: the box of the drawn points within 28 px padding at zoom 3..17 (15 for a
/// single position); 0/0 at zoom 12 without points.
[[nodiscard]] MapCamera fittedSessionCamera(const std::vector<SessionRoute> &routes, QSizeF view);

/// The routes from `first` up to, not including, `last` (past the end: to the end).
struct RouteRange
{
    std::size_t first = 0;
    std::size_t last = static_cast<std::size_t>(-1);
};

/// The lines of the routes in order, each emphasised route with a halo below it; the hit value
/// of each line is the route's index.
[[nodiscard]] std::vector<MapPolyline> sessionPolylines(const std::vector<SessionRoute> &routes,
                                                        const QHash<QString, QColor> &colors,
                                                        const RouteEmphasis &emphasis,
                                                        RouteRange range = {});

/// A start or end dot of a route.
struct RouteDot
{
    int routeIndex = 0;
    GeoPoint position;
    QColor fill;
    QColor border;
    int borderWidth = 1;
    int diameter = 10;
    bool isStart = true;
};

/// The dots of the routes in the range; a dot's route index counts from the list's start.
[[nodiscard]] std::vector<RouteDot> sessionRouteDots(const std::vector<SessionRoute> &routes,
                                                     const RouteEmphasis &emphasis,
                                                     RouteRange range = {});

/// The first of the route's own points nearest to the point in squared degrees, when nearer
/// than 0.0005 degrees².
[[nodiscard]] std::optional<GeoPoint> nearestRoutePoint(const SessionRoute &route,
                                                        const GeoPoint &point);

} // namespace tavrolo::maps
