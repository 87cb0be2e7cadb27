/*
 * Shows the session map twice, with three computed routes and with none. Routes are generated from
 * sine and cosine and drawn over generated tiles, so the picture depends on neither recorded data
 * nor a network. The map is configured through callbacks for its overlays and route colours before
 * the routes are set and one of them is selected.
 */
#include "ui_kit/gallery/maps_section.h"

#include "ui_kit/gallery/gallery_section.h"
#include "ui_kit/maps/generated_tile_provider.h"
#include "ui_kit/maps/session_map_widget.h"

#include <QLabel>

#include <cmath>
#include <numbers>

namespace tavrolo::gallery {

namespace {

/// Three overlapping loops in Helsinki with their start and end positions.
std::vector<maps::SessionRoute> galleryRoutes()
{
    std::vector<maps::SessionRoute> routes;
    for (int i = 0; i < 3; ++i) {
        maps::SessionRoute route;
        route.sessionId = QStringLiteral("gallery-run-%1").arg(i);
        route.title = QStringLiteral("Evening run %1").arg(i + 1);
        // Runs to 80 inclusive, giving 81 points; the last angle is a full turn, so the loop
        // closes on its first point.
        for (int k = 0; k <= 80; ++k) {
            const double angle = 2 * std::numbers::pi * k / 80;
            // Each route shifts north and east by a fixed step, and its east-west radius grows by
            // a tenth per route: 0.025 for the first, 0.03 for the third. That keeps the loops
            // overlapping but distinguishable.
            route.points.push_back({60.17 + 0.01 * i + 0.012 * std::sin(angle),
                                    24.94 + 0.015 * i + 0.025 * std::cos(angle) * (1 + 0.1 * i)});
        }
        route.startPosition = route.points.front();
        // Point 70 of 80 lies at 315 degrees, short of the closing point, so the end position
        // doesn't coincide with the start.
        route.endPosition = route.points[70];
        routes.push_back(std::move(route));
    }
    return routes;
}

QWidget *sessionMap(bool withRoutes)
{
    maps::SessionMapCallbacks callbacks;
    callbacks.sessionOverlay = [](const maps::SessionRoute &route, const QVariantMap &) {
        // Falls back to the session id when a route has no title.
        auto *label = new QLabel(route.title.value_or(route.sessionId));
        label->setTextFormat(Qt::PlainText);
        return static_cast<QWidget *>(label);
    };
    callbacks.hoverOverlay = callbacks.sessionOverlay;
    auto *map = new maps::SessionMapWidget(callbacks, nullptr, new maps::GeneratedTileProvider);
    map->setObjectName(withRoutes ? QStringLiteral("gallerySessionMap")
                                  : QStringLiteral("galleryEmptySessionMap"));
    map->setFixedSize(withRoutes ? QSize(440, 300) : QSize(240, 300));
    if (withRoutes) {
        const QList<QColor> colors{
            QColor(0x21, 0x96, 0xF3), QColor(0xE9, 0x1E, 0x63), QColor(0xFF, 0x98, 0x00)};
        // The list is captured by value because the callback outlives this function. The modulo
        // keeps the index inside the three colours, so a fourth route would reuse the first.
        map->setRouteColor(
            [colors](const maps::SessionRoute &, int index) { return colors.at(index % 3); });
        // Kept in a local so that the middle route, "Evening run 2", can be selected after the
        // whole list is set.
        const auto routes = galleryRoutes();
        map->setRoutes(routes);
        map->setSelectedRoute(routes[1]);
    }
    return map;
}

} // namespace

GallerySection *makeMapsSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Maps"),
        QStringLiteral("The session map over generated tiles: routes with one selected, and the "
                       "map without position data."));
    section->addRow(QStringLiteral("Session map"), {sessionMap(true), sessionMap(false)});
    return section;
}

} // namespace tavrolo::gallery
