/*
 * Turns a list of session routes into what a map needs: a colour per session, a camera, lines, end
 * dots and the route point nearest a position. Everything here is a free function that keeps no
 * state, so results depend on the arguments alone. Lines look their colours up by session id in a
 * hash such as routeColors builds, while lines and dots carry the route's index in the full list,
 * which ties them back to it. Both take a range, so a caller can build a part of the list with the
 * same indices.
 */
#include "ui_kit/maps/session_map_model.h"

#include "ui_kit/kit/painting.h"

#include <algorithm>

namespace tavrolo::maps {

namespace {

constexpr double emphasisedWidth = 6.0;
constexpr double similarWidth = 5.0;
constexpr double plainWidth = 4.0;
constexpr double haloExtraWidth = 3.0;
constexpr double dimmedAlpha = 0.3;
// Compared with a sum of squared degree differences, so it reaches about 0.022 degrees, the root
// of 0.0005.
constexpr double hoverPointLimit = 0.0005;

bool contains(const std::vector<SessionRoute> &routes, const SessionRoute &route)
{
    return std::find(routes.begin(), routes.end(), route) != routes.end();
}

// Routes are compared by value, so equal entries in the list are emphasised together.
bool isEmphasised(const RouteEmphasis &emphasis, const SessionRoute &route)
{
    return emphasis.hovered == route || emphasis.selected == route
           || emphasis.externallyHovered == route;
}

} // namespace

// When two routes share a session id, the later one's colour replaces the earlier's.
QHash<QString, QColor> routeColors(const std::vector<SessionRoute> &routes,
                                   const RouteColorFunction &color)
{
    QHash<QString, QColor> colors;
    for (std::size_t i = 0; i < routes.size(); ++i)
        colors.insert(routes[i].sessionId, color(routes[i], static_cast<int>(i)));
    return colors;
}

// The mean over points, not over routes: a route with 300 points pulls the centre three times as
// hard as one with 100.
GeoPoint routesCenter(const std::vector<SessionRoute> &routes)
{
    double latitudes = 0;
    double longitudes = 0;
    std::size_t count = 0;
    for (const SessionRoute &route : routes) {
        for (const GeoPoint &point : route.points) {
            latitudes += point.latitude;
            longitudes += point.longitude;
            ++count;
        }
    }
    // Routes may be present yet hold no points; this keeps the division from being by zero.
    if (count == 0)
        return {};
    return {latitudes / static_cast<double>(count), longitudes / static_cast<double>(count)};
}

MapCamera initialSessionCamera(const std::vector<SessionRoute> &routes)
{
    return MapCamera{routesCenter(routes), routes.empty() ? 3.0 : 12.0, 3.0, 18.0};
}

MapCamera fittedSessionCamera(const std::vector<SessionRoute> &routes, QSizeF view)
{
    std::vector<GeoPoint> points;
    for (const SessionRoute &route : routes) {
        const std::vector<GeoPoint> drawn = route.drawnPoints();
        points.insert(points.end(), drawn.begin(), drawn.end());
    }
    const MapCamera initial = initialSessionCamera(routes);
    const std::optional<GeoBounds> bounds = boundsOf(points);
    // With nothing to fit, the zoom is 12 even for an empty list, where the initial camera has 3.
    if (!bounds)
        return initial.atZoom(12.0);
    return fitBounds(initial, *bounds, view, FitOptions{});
}

std::vector<MapPolyline> sessionPolylines(const std::vector<SessionRoute> &routes,
                                          const QHash<QString, QColor> &colors,
                                          const RouteEmphasis &emphasis,
                                          RouteRange range)
{
    // Similar routes alone do not count as focus: they get their width and halo, but the others
    // stay undimmed.
    const bool focus = emphasis.hovered || emphasis.selected || emphasis.externallyHovered;
    std::vector<MapPolyline> lines;
    // The end is clamped to the list, so a range reaching past it is cut short, and one starting
    // past it yields nothing.
    for (std::size_t i = range.first; i < std::min(range.last, routes.size()); ++i) {
        const SessionRoute &route = routes[i];
        const QColor color = colors.value(route.sessionId, QColor::fromRgba(fallbackRouteColor));
        const bool emphasised = isEmphasised(emphasis, route);
        const bool similar = contains(emphasis.similar, route);
        const double width = emphasised ? emphasisedWidth : similar ? similarWidth : plainWidth;
        const bool dimmed = focus && !emphasised && !similar;
        std::vector<GeoPoint> points = route.drawnPoints();
        if (points.empty())
            continue;
        const QVariant hit = static_cast<int>(i);
        // The halo goes into the list ahead of its line, 9 wide under an emphasised 6 or 8 under a
        // similar 5. It copies the points, which must happen before the line below moves them
        // away.
        if (emphasised || similar)
            lines.push_back({points,
                             width + haloExtraWidth,
                             kit::withOpacity(color, dimmedAlpha),
                             0,
                             Qt::transparent,
                             hit});
        lines.push_back({std::move(points),
                         width,
                         dimmed ? kit::withOpacityScaled(color, dimmedAlpha) : color,
                         0,
                         Qt::transparent,
                         hit});
    }
    return lines;
}

// Dots depend on the end positions alone, so a route without drawn points can still have them.
// Being similar changes nothing here.
std::vector<RouteDot> sessionRouteDots(const std::vector<SessionRoute> &routes,
                                       const RouteEmphasis &emphasis,
                                       RouteRange range)
{
    std::vector<RouteDot> dots;
    for (std::size_t i = range.first; i < std::min(range.last, routes.size()); ++i) {
        const SessionRoute &route = routes[i];
        const bool emphasised = isEmphasised(emphasis, route);
        const auto dot = [&](const GeoPoint &position, QRgb fill, bool isStart) {
            dots.push_back({static_cast<int>(i),
                            position,
                            QColor::fromRgba(fill),
                            emphasised ? QColor(Qt::black) : QColor(Qt::white),
                            emphasised ? 3 : 1,
                            emphasised ? 14 : 10,
                            isStart});
        };
        if (route.startPosition)
            dot(*route.startPosition, startDotColor, true);
        if (route.endPosition)
            dot(*route.endPosition, endDotColor, false);
    }
    return dots;
}

std::optional<GeoPoint> nearestRoutePoint(const SessionRoute &route, const GeoPoint &point)
{
    std::optional<GeoPoint> nearest;
    double best = hoverPointLimit;
    for (const GeoPoint &candidate : route.points) {
        const double dLat = candidate.latitude - point.latitude;
        const double dLon = candidate.longitude - point.longitude;
        const double squared = dLat * dLat + dLon * dLon;
        // Strictly less: the first of equally near points wins, and one right at the limit is left
        // out. Differences of 0.01 and 0.01 give 0.0002 and pass; 0.03 and 0 give 0.0009 and do
        // not.
        if (squared < best) {
            best = squared;
            nearest = candidate;
        }
    }
    return nearest;
}

} // namespace tavrolo::maps
