/*
 * Renders the session map with three overlapping routes and without routes, in the light and the
 * dark theme, and saves the four pictures as one sheet. Each call of shoot registers a theme,
 * builds and fills a map, turns the event loop, grabs the picture and then takes the theme away
 * again. The registry and the application's style sheet are shared by the whole process, so that
 * clean-up has to precede the next shot. The test checks only that a file was written, not its
 * pixels.
 */
#include "runtime/service_registry.h"
#include "support/screenshots.h"
#include "support/shot_pages.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/maps/generated_tile_provider.h"
#include "ui_kit/maps/session_map_widget.h"
#include "ui_kit/maps/tile_map_widget.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::maps {
namespace {

std::vector<SessionRoute> fixtureRoutes()
{
    std::vector<SessionRoute> routes;
    for (int i = 0; i < 3; ++i) {
        SessionRoute route;
        route.sessionId = QStringLiteral("run-%1").arg(i);
        for (int k = 0; k <= 80; ++k) {
            // The 81 points run once round an ellipse, and the last meets the first. Each further
            // route is shifted north-east and is wider by a tenth of the first one's width.
            const double angle = 2 * M_PI * k / 80;
            route.points.push_back({60.17 + 0.01 * i + 0.012 * std::sin(angle),
                                    24.94 + 0.015 * i + 0.025 * std::cos(angle) * (1 + 0.1 * i)});
        }
        route.startPosition = route.points.front();
        // Point 70 lies at 315 degrees, so the end dot stays clear of the start dot at 0 degrees;
        // the last point would put one on the other.
        route.endPosition = route.points[70];
        routes.push_back(route);
    }
    return routes;
}

QImage shoot(bool dark, int width)
{
    const QList<QColor> palette{
        QColor(0x21, 0x96, 0xF3), QColor(0xE9, 0x1E, 0x63), QColor(0xFF, 0x98, 0x00)};
    auto theme = std::make_shared<kit::ThemeService>(dark);
    runtime::ServiceRegistry::instance().put<kit::ThemeService>(theme);
    SessionMapCallbacks callbacks;
    callbacks.sessionOverlay = [](const SessionRoute &route, const QVariantMap &) -> QWidget * {
        auto *label = new QLabel(route.sessionId);
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    SessionMapWidget map(callbacks, nullptr, new GeneratedTileProvider);
    map.setRouteColor([palette](const SessionRoute &, int i) { return palette.at(i % 3); });
    map.resize(width, 360);
    map.show();
    // The width also picks the case: 520 gets routes, a selection and a hover position, 300 stays
    // empty. Point 20 is at 90 degrees, the northern tip of the selected route.
    if (width > 300) {
        const auto routes = fixtureRoutes();
        map.setRoutes(routes);
        map.setSelectedRoute(routes[1]);
        map.setExternalHoverPosition(routes[1].points[20], routes[1].sessionId);
    }
    // Gives work queued for later turns of the event loop a chance to run before the grab. This is
    // a fixed number of turns, not a wait for a condition.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QImage shot = map.grab().toImage();
    runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
    qApp->setStyleSheet(QString());
    return shot;
}

TEST(SessionMapScreenshot, RoutesAndTheEmptyMapInLightAndDark)
{
    // The elements of a braced list are evaluated from left to right, so one shot has finished
    // before the next registers its theme.
    const QImage sheet = testing::shotsInARow(
        {shoot(false, 520), shoot(false, 300), shoot(true, 520), shoot(true, 300)});
    const QString path = testing::saveScreenshot(sheet, QStringLiteral("maps-session-map.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::maps
