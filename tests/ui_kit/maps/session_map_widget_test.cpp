/*
 * Drives a shown session map with synthetic mouse events and setter calls, then checks its camera,
 * lines, dots and overlays. The fixture's callbacks append to its members, so a test can tell what
 * was reported and how often. Fitting the view and drawing many routes go on after setRoutes has
 * returned; tests that turn a coordinate into a pixel therefore wait for the fit first. The later
 * tests count lines and dots between turns of the event loop to see how the drawing is spread.
 */
#include "ui_kit/maps/session_map_widget.h"

#include "route_fixtures.h"
#include "support/wait_for.h"
#include "ui_kit/maps/generated_tile_provider.h"
#include "ui_kit/maps/route_dot_widget.h"
#include "ui_kit/maps/session_map_overlays.h"
#include "ui_kit/maps/tile_map_widget.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tavrolo::maps {
namespace {

/// A shown 500 x 400 session map over generated tiles, recording its callbacks.
class SessionMapWidgetTest : public ::testing::Test
{
protected:
    // The callbacks capture this and write to the members below. The context menu callback is left
    // empty, and the two overlay callbacks return a new label with the session id.
    SessionMapWidgetTest()
        : m_widget(
            SessionMapCallbacks{
                .onRouteTap = [this](const SessionRoute &r) { m_tappedRoutes.push_back(r); },
                .onMapTap = [this](const GeoPoint &p) { m_mapTaps.push_back(p); },
                .onRouteHover =
                    [this](const std::optional<SessionRoute> &r) { m_hovers.push_back(r); },
                .onHoverPosition = [this](const QString &,
                                          const GeoPoint &p) { m_hoverPositions.push_back(p); },
                .onRouteContextMenu = {},
                .hoverOverlay = [](const SessionRoute &r, const QVariantMap &) -> QWidget * {
                    return new QLabel(r.sessionId);
                },
                .sessionOverlay = [this](const SessionRoute &r,
                                         const QVariantMap &info) -> QWidget * {
                    // The info map is kept for each request, so a test can read from the last
                    // entry what the card was told, such as similarCount.
                    m_sessionInfos.push_back(info);
                    return new QLabel(r.sessionId);
                },
                .openLink = [this](const QUrl &url) { m_openedLinks.push_back(url); },
                .onSimilarCleared = [this] { ++m_similarCleared; }},
            nullptr,
            new GeneratedTileProvider)
    {
        m_widget.resize(500, 400);
        m_widget.show();
        QCoreApplication::processEvents();
    }

    std::vector<SessionRoute> m_tappedRoutes;
    std::vector<GeoPoint> m_mapTaps;
    // An entry without a value records that the hover ended.
    std::vector<std::optional<SessionRoute>> m_hovers;
    std::vector<GeoPoint> m_hoverPositions;
    std::vector<QUrl> m_openedLinks;
    std::vector<QVariantMap> m_sessionInfos;
    int m_similarCleared = 0;
    // Declared last, so it is built after the records its callbacks write to and destroyed before
    // them. Moved further up, a callback during construction or destruction could touch a vector
    // that does not exist.
    SessionMapWidget m_widget;
};

TEST_F(SessionMapWidgetTest, WithoutRoutesItShowsTheNoDataOverlayAndATapIsAMapTap)
{
    auto *overlay = m_widget.findChild<NoPositionDataOverlay *>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->accessibleName(), u"No position data available"_qs);
    EXPECT_EQ(m_widget.map()->camera(), (MapCamera{{0, 0}, 3, 3, 18}));
    EXPECT_TRUE(m_widget.map()->polylines().empty());
    // The middle of the 500 x 400 map, which shows the camera's centre, latitude 0. The event is
    // sent to the map itself, whatever overlay lies above it.
    QTest::mouseClick(m_widget.map(), Qt::LeftButton, {}, {250, 200});
    ASSERT_EQ(m_mapTaps.size(), 1U);
    EXPECT_NEAR(m_mapTaps[0].latitude, 0, 1e-9);
}

TEST_F(SessionMapWidgetTest, RoutesThatArriveLaterAreFittedOnceAndThenKeepTheUsersView)
{
    // Both points lie on the equator, so only the width limits the zoom.
    m_widget.setRoutes({routeThrough(u"a"_qs, {{0, -0.5}, {0, 0.5}})});
    EXPECT_FALSE(m_widget.findChild<NoPositionDataOverlay *>()->isVisible());
    ASSERT_TRUE(tavrolo::testing::waitFor([this] { return m_widget.isViewFitted(); }));
    // 500 - 56 = 444 px for one degree.
    EXPECT_NEAR(m_widget.map()->camera().zoom, std::log2(444.0 * 360 / 256), 1e-9);
    // Stands for the user's own zooming, after which new routes far away must leave the camera
    // alone.
    m_widget.map()->zoomBy(-2);
    const MapCamera users = m_widget.map()->camera();
    m_widget.setRoutes({routeThrough(u"a"_qs, {{10, 10}, {11, 11}})});
    // A second fit would be queued like the first, so it gets its chance to run before the camera
    // is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_widget.map()->camera(), users);
}

TEST_F(SessionMapWidgetTest, HoverEmphasisesTheRouteAndReportsTheNearestPoint)
{
    const std::vector<SessionRoute> routes{routeThrough(u"a"_qs, {{0, -0.01}, {0, 0}, {0, 0.01}}),
                                           routeThrough(u"b"_qs, {{0.005, -0.01}, {0.005, 0.01}})};
    m_widget.setRoutes(routes);
    // The pixel below is worked out from the camera, so a fit that came later would leave it
    // pointing elsewhere.
    ASSERT_TRUE(tavrolo::testing::waitFor([this] { return m_widget.isViewFitted(); }));
    const QPoint onA = m_widget.map()->geoToScreen({0, 0.001}).toPoint();
    QTest::mouseMove(m_widget.map(), onA);
    ASSERT_EQ(m_hovers.size(), 1U);
    EXPECT_EQ(m_hovers[0], routes[0]);
    ASSERT_EQ(m_hoverPositions.size(), 1U);
    // The pointer is at longitude 0.001; of the route's points at -0.01, 0 and 0.01 the middle one
    // is nearest, and that point is reported, not the pointer's own place.
    EXPECT_EQ(m_hoverPositions[0], (GeoPoint{0, 0}));
    // Index 0 is the halo of the hovered route, index 1 its line and index 2 the other route.
    EXPECT_EQ(m_widget.map()->polylines()[1].width, 6);
    EXPECT_TRUE(m_widget.findChild<QWidget *>(u"hoverInfoOverlay"_qs)->isVisible());
    QTest::mouseClick(m_widget.map(), Qt::LeftButton, {}, onA);
    ASSERT_EQ(m_tappedRoutes.size(), 1U);
    EXPECT_EQ(m_tappedRoutes[0], routes[0]);
    // Off every route: cleared once.
    const QPoint away = m_widget.map()->geoToScreen({-0.004, 0}).toPoint();
    // The fit puts 0.02 degrees on 444 pixels, so 0.004 degrees is about 89 pixels below the
    // nearest route. The second move, still off the routes, must not report again.
    QTest::mouseMove(m_widget.map(), away);
    QTest::mouseMove(m_widget.map(), away + QPoint(2, 0));
    ASSERT_EQ(m_hovers.size(), 2U);
    EXPECT_FALSE(m_hovers[1].has_value());
    EXPECT_FALSE(m_widget.findChild<QWidget *>(u"hoverInfoOverlay"_qs)->isVisible());
}

TEST_F(SessionMapWidgetTest, ATapOnARoutesEndDotReportsThatRoute)
{
    std::vector<SessionRoute> routes{routeThrough(u"a"_qs, {{0, -0.01}, {0, 0.01}}),
                                     routeThrough(u"b"_qs, {{0.005, -0.01}, {0.005, 0.01}})};
    for (SessionRoute &route : routes) {
        route.startPosition = route.points.front();
        route.endPosition = route.points.back();
    }
    m_widget.setRoutes(routes);
    ASSERT_TRUE(tavrolo::testing::waitFor([this] { return m_widget.isViewFitted(); }));
    // The routes replaced by ones of other points: a dot reports the route as it is now.
    routes[1].points.push_back({0.006, 0.01});
    // The end position is unchanged and the view is not fitted again, so the dot keeps its place
    // while the route behind it has one more point.
    m_widget.setRoutes(routes);
    const QPoint endOfB = m_widget.map()->geoToScreen(*routes[1].endPosition).toPoint();
    QWidget *dot = nullptr;
    // A dot's geometry is in the map's coordinates, the same as geoToScreen gives. The other dots
    // are over a hundred pixels away, so one at most contains the point.
    for (auto *marker : m_widget.map()->findChildren<RouteDotWidget *>()) {
        if (marker->geometry().contains(endOfB))
            dot = marker;
    }
    ASSERT_NE(dot, nullptr);
    QTest::mouseClick(dot, Qt::LeftButton, {}, dot->rect().center());
    ASSERT_EQ(m_tappedRoutes.size(), 1U);
    // Compares whole routes: a dot that still held the route from the first call would lack the
    // added point and fail here.
    EXPECT_EQ(m_tappedRoutes[0], routes[1]);
}

TEST_F(SessionMapWidgetTest, HighlightedRoutesShowTheBannerUntilItsClearButton)
{
    const std::vector<SessionRoute> routes{routeThrough(u"a"_qs, {{0, -0.01}, {0, 0.01}}),
                                           routeThrough(u"b"_qs, {{0.005, -0.01}, {0.005, 0.01}})};
    m_widget.resize(700, 400);
    m_widget.setRoutes(routes);
    auto *banner = m_widget.similarBanner();
    auto *sessionCard = m_widget.findChild<QWidget *>(u"sessionInfoOverlay"_qs);
    // isHidden asks for the banner's own state, whether or not its parents are on screen.
    EXPECT_TRUE(banner->isHidden());
    m_widget.setSelectedRoute(routes[0]);
    EXPECT_EQ(sessionCard->y(), 32);
    EXPECT_EQ(m_sessionInfos.back().value(u"similarCount"_qs), 0);

    // The selected route is among the similar ones and is counted too, hence 2. The banner at 16
    // pushes the card from 32 down to 80, and the card's info is asked for again.
    m_widget.setSimilarRoutes(routes);
    EXPECT_FALSE(banner->isHidden());
    EXPECT_EQ(banner->text(), u"2 similar routes highlighted"_qs);
    EXPECT_EQ(banner->y(), 16);
    // Beside the zoom controls, not over them.
    const auto *zoom = m_widget.findChild<QWidget *>(u"mapZoomControls"_qs);
    EXPECT_FALSE(banner->geometry().intersects(zoom->geometry()));
    EXPECT_EQ(sessionCard->y(), 80);
    EXPECT_EQ(m_sessionInfos.back().value(u"similarCount"_qs), 2);

    // The click must do both: empty the widget's own list and tell the owner, exactly once.
    QTest::mouseClick(banner->findChild<QWidget *>(u"clearHighlightedRoutes"_qs), Qt::LeftButton);
    EXPECT_EQ(m_similarCleared, 1);
    EXPECT_TRUE(m_widget.similarRoutes().empty());
    EXPECT_TRUE(banner->isHidden());
    EXPECT_EQ(sessionCard->y(), 32);
}

// `count` short east-west routes side by side, each with its start and end dot.
std::vector<SessionRoute> parallelRoutes(std::size_t count)
{
    std::vector<SessionRoute> routes;
    for (std::size_t i = 0; i < count; ++i) {
        const double latitude = 0.001 * static_cast<double>(i);
        SessionRoute route = routeThrough(QString::number(i), {{latitude, 0}, {latitude, 0.01}});
        // Both ends are copied out of the points before the route is moved into the list.
        route.startPosition = route.points.front();
        route.endPosition = route.points.back();
        routes.push_back(std::move(route));
    }
    return routes;
}

// New routes are drawn a slice a turn, each line hit as its route and the dots made once; a
// change of emphasis meanwhile draws every route at once, and a hover position given again
// makes no dot anew.
TEST_F(SessionMapWidgetTest, ManyRoutesAreDrawnASliceATurn)
{
    constexpr std::size_t slice = SessionMapWidget::routesPerSlice;
    // Two full slices and a rest of three, so the last turn has to cope with a slice that is not
    // full.
    std::vector<SessionRoute> routes = parallelRoutes(2 * slice + 3);
    const auto dots = [this] { return m_widget.map()->findChildren<RouteDotWidget *>().size(); };
    m_widget.setRoutes(routes);
    // The first slice is drawn within setRoutes itself, as no event has been processed yet. Two
    // dots a route make 2 * slice dots.
    EXPECT_EQ(m_widget.drawnRoutes(), slice);
    EXPECT_EQ(m_widget.map()->polylines().size(), slice);
    EXPECT_EQ(dots(), 2 * slice);
    ASSERT_TRUE(tavrolo::testing::waitFor([&] { return m_widget.drawnRoutes() == routes.size(); }));
    const std::vector<MapPolyline> &lines = m_widget.map()->polylines();
    ASSERT_EQ(lines.size(), routes.size());
    // The index must count through all routes; one that started again with each slice would make a
    // tap report the wrong route.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].hitValue.toInt(), static_cast<int>(i));
    EXPECT_EQ(dots(), 2 * routes.size());

    m_widget.setExternalHoverPosition(GeoPoint{0, 0.005}, routes[1].sessionId);
    const auto before = m_widget.map()->findChildren<RouteDotWidget *>();
    m_widget.setExternalHoverPosition(GeoPoint{0, 0.005}, routes[1].sessionId);
    // Compares the widgets' pointers, so dots replaced by equal ones would show up as well.
    EXPECT_EQ(m_widget.map()->findChildren<RouteDotWidget *>(), before);

    routes.pop_back();
    // A new list starts the drawing over with one slice. No event is processed before the
    // selection, so the remaining routes can only have been drawn by setSelectedRoute.
    m_widget.setRoutes(routes);
    EXPECT_EQ(m_widget.drawnRoutes(), slice);
    m_widget.setSelectedRoute(routes.back());
    EXPECT_EQ(m_widget.drawnRoutes(), routes.size());
    // The selected route's halo below its line.
    EXPECT_EQ(m_widget.map()->polylines().size(), routes.size() + 1);
}

// Years of routes reach the map's lines a few times while they are drawn, each time their
// number has doubled, not once a slice (each hand-over copies every line drawn so far); a
// hover dot stays above the dots drawn after it.
TEST_F(SessionMapWidgetTest, ManyRoutesReachTheMapsLinesEachTimeTheirNumberDoubles)
{
    constexpr std::size_t count = 100;
    const std::vector<SessionRoute> routes = parallelRoutes(count);
    m_widget.setRoutes(routes);
    m_widget.setExternalHoverPosition(GeoPoint{0, 0.005}, routes[0].sessionId);
    // Begins with the lines of the first slice, handed over by setRoutes before any turn of the
    // loop.
    std::set<std::size_t> handedOver{m_widget.map()->polylines().size()};
    while (m_widget.drawnRoutes() < count) {
        QCoreApplication::processEvents();
        handedOver.insert(m_widget.map()->polylines().size());
    }
    constexpr std::size_t slice = SessionMapWidget::routesPerSlice;
    const std::set<std::size_t> doubled{slice, 2 * slice, 4 * slice, 8 * slice, count};
    // Asks that no other count was seen, such as 3 * slice, but not that each doubling was, since
    // one turn may process several slices. Both sets are sorted, as std::ranges::includes
    // requires.
    EXPECT_TRUE(std::ranges::includes(doubled, handedOver))
        << "the map had " << handedOver.size() << " line counts on the way";
    EXPECT_EQ(*handedOver.rbegin(), count);
    // The hover dot, made with the first slice, stays above the dots of the routes drawn after.
    const auto dots = m_widget.map()->findChildren<RouteDotWidget *>(Qt::FindDirectChildrenOnly);
    // 200 dots for the starts and ends and one for the hover position.
    ASSERT_EQ(dots.size(), 2 * count + 1);
    QWidget *topmost = nullptr;
    // Qt keeps a widget's children in stacking order, the topmost last, so the last dot found is
    // the one on top. The hover dot is told by letting mouse events through.
    for (QObject *child : m_widget.map()->children()) {
        if (auto *dot = qobject_cast<RouteDotWidget *>(child))
            topmost = dot;
    }
    ASSERT_NE(topmost, nullptr);
    EXPECT_TRUE(topmost->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(SessionMapWidgetTest, TheAttributionOpensItsFixedAddress)
{
    // The lower left corner, where the attribution is. The click must be used up there, so no map
    // tap follows.
    QTest::mouseClick(m_widget.map(), Qt::LeftButton, {}, {6, m_widget.height() - 4});
    ASSERT_EQ(m_openedLinks.size(), 1U);
    EXPECT_EQ(m_openedLinks[0], QUrl(u"https://www.openstreetmap.org/copyright"_qs));
    EXPECT_TRUE(m_mapTaps.empty());
}

TEST_F(SessionMapWidgetTest, TheZoomButtonsStepByOneLevel)
{
    // A zoom between two levels shows that a button adds or takes exactly 1 and does not snap to a
    // whole level: 10.5 to 11.5, then twice down to 9.5.
    m_widget.map()->moveTo({0, 0}, 10.5);
    auto *zoomIn = m_widget.findChild<QWidget *>(u"mapZoomIn"_qs);
    auto *zoomOut = m_widget.findChild<QWidget *>(u"mapZoomOut"_qs);
    ASSERT_TRUE(zoomIn && zoomOut);
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(m_widget.map()->camera().zoom, 11.5);
    QTest::mouseClick(zoomOut, Qt::LeftButton);
    QTest::mouseClick(zoomOut, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(m_widget.map()->camera().zoom, 9.5);
    EXPECT_EQ(m_widget.map()->camera().center, (GeoPoint{0, 0}));
}

} // namespace
} // namespace tavrolo::maps
