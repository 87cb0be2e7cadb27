/*
 * Checks how session routes and the focus on them become polylines, cameras, hover points and
 * dots. The tests build small routes by hand, pass them to the model's functions and compare the
 * returned values, without showing a widget. For the lines, expectLooks compares width, alpha and
 * route index in drawing order, so a halo that moves above its line fails as surely as a wrong
 * width.
 */
#include "ui_kit/maps/session_map_model.h"

#include "route_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::maps {
namespace {

// Looked up by session id, not by index. The id x used further down is left out on purpose, to
// reach the fallback colour.
const QHash<QString, QColor> colors{
    {u"a"_qs, QColor(255, 0, 0)}, {u"b"_qs, QColor(0, 255, 0)}, {u"c"_qs, QColor(0, 0, 255)}};

std::vector<SessionRoute> threeRoutes()
{
    return {routeThrough(u"a"_qs, {{60, 24}, {60.1, 24.1}}),
            routeThrough(u"b"_qs, {{60.2, 24}, {60.3, 24.1}}),
            routeThrough(u"c"_qs, {{60.4, 24}, {60.5, 24.1}})};
}

// What the line tests compare: the width, the alpha from 0 to 255 and the index of the route in
// the list that was drawn.
struct LineLook
{
    double width;
    int alpha;
    int route;
};

std::vector<LineLook> looks(const std::vector<MapPolyline> &lines)
{
    // QVariant::toInt gives 0 for a value that is no number, so a line without a hit value would
    // read as one of route 0.
    std::vector<LineLook> result;
    for (const MapPolyline &line : lines)
        result.push_back({line.width, line.color.alpha(), line.hitValue.toInt()});
    return result;
}

void expectLooks(const std::vector<MapPolyline> &lines, const std::vector<LineLook> &expected)
{
    const auto actual = looks(lines);
    // Must come before the loop, which indexes both lists by the size of the first. A failed
    // ASSERT leaves only this helper; the calling test goes on with its next case.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_DOUBLE_EQ(actual[i].width, expected[i].width) << i;
        EXPECT_EQ(actual[i].alpha, expected[i].alpha) << i;
        EXPECT_EQ(actual[i].route, expected[i].route) << i;
    }
}

// A halo stands just before its own line and carries the same route index, so both are hit as one
// route. The alpha 77 is 30 % of 255, 76.5 rounded up, and serves for halos and dimmed lines
// alike.
TEST(SessionPolylines, WidthsHalosAndDimmingFollowTheFocus)
{
    const auto routes = threeRoutes();
    // Nothing in focus: all full colour, 4 wide.
    expectLooks(sessionPolylines(routes, colors, {}), {{4, 255, 0}, {4, 255, 1}, {4, 255, 2}});
    // The second selected: 6 wide over a 9-wide halo, the others at 30 %.
    expectLooks(sessionPolylines(routes, colors, focusOn(std::nullopt, routes[1])),
                {{4, 77, 0}, {9, 77, 1}, {6, 255, 1}, {4, 77, 2}});
    // Hovered the same way; a similar route is 5 wide over 8 and not dimmed.
    expectLooks(sessionPolylines(
                    routes, colors, focusOn(routes[1], std::nullopt, std::nullopt, {routes[2]})),
                {{4, 77, 0}, {9, 77, 1}, {6, 255, 1}, {8, 77, 2}, {5, 255, 2}});
    // Externally hovered counts as emphasised.
    expectLooks(sessionPolylines(routes, colors, focusOn(std::nullopt, std::nullopt, routes[0])),
                {{9, 77, 0}, {6, 255, 0}, {4, 77, 1}, {4, 77, 2}});
}

TEST(SessionPolylines, LapsReplaceTheOwnPointsAndEmptyRoutesDrawNothing)
{
    auto routes = threeRoutes();
    // Two laps, of two points and one, must join into a single line of three points. The third
    // route loses its points, so three routes give two lines.
    routes[0].laps = {{{{1, 1}, {2, 2}}, {}, {}}, {{{3, 3}}, {}, {}}};
    routes[2].points.clear();
    const auto lines = sessionPolylines(routes, colors, {});
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].points, (std::vector<GeoPoint>{{1, 1}, {2, 2}, {3, 3}}));
    // A route without a colour is blue.
    EXPECT_EQ(sessionPolylines({routeThrough(u"x"_qs, {{0, 0}})}, colors, {})[0].color.rgba(),
              fallbackRouteColor);
}

TEST(SessionMapCamera, InitialAndFittedViews)
{
    // No routes at all gives zoom 3, while routes without points give zoom 12, both around 0, 0.
    EXPECT_EQ(initialSessionCamera({}), (MapCamera{{0, 0}, 3, 3, 18}));
    const std::vector<SessionRoute> pointless{routeThrough(u"a"_qs, {}), routeThrough(u"b"_qs, {})};
    EXPECT_EQ(initialSessionCamera(pointless), (MapCamera{{0, 0}, 12, 3, 18}));
    EXPECT_EQ(fittedSessionCamera(pointless, {400, 300}), (MapCamera{{0, 0}, 12, 3, 18}));
    // The mean counts every point once: the route with more points weighs more.
    const std::vector<SessionRoute> weighted{routeThrough(u"a"_qs, {{0, 0}, {0, 0}, {0, 0}}),
                                             routeThrough(u"b"_qs, {{4, 8}})};
    // Latitude (3 * 0 + 4) / 4 = 1 and longitude (3 * 0 + 8) / 4 = 2. A mean of the two routes'
    // own centres would give 2, 4.
    EXPECT_EQ(routesCenter(weighted), (GeoPoint{1, 2}));
    const auto single = fittedSessionCamera({routeThrough(u"a"_qs, {{60, 24}})}, {400, 300});
    EXPECT_EQ(single.center, (GeoPoint{60, 24}));
    EXPECT_DOUBLE_EQ(single.zoom, 15);
    // Fitted by the laps' points, not the own points.
    SessionRoute lapped = routeThrough(u"a"_qs, {{10, 10}});
    // One degree of longitude on the equator, so the width decides. 568 - 56 leaves 512 pixels,
    // and with 256 pixels for 360 degrees at zoom 0 the zoom is log2(512 * 360 / 256) = log2(720).
    lapped.laps = {{{{0, -0.5}, {0, 0.5}}, {}, {}}};
    const auto fitted = fittedSessionCamera({lapped}, {568, 400});
    EXPECT_EQ(fitted.center, (GeoPoint{0, 0}));
    EXPECT_NEAR(fitted.zoom, std::log2(720.0), 1e-9);
}

TEST(SessionMapHover, NearestPointWithinTheLimit)
{
    const SessionRoute r = routeThrough(u"a"_qs, {{0, 0}, {0.01, 0}, {0.01, 0}, {0.02, 0.0}});
    EXPECT_EQ(nearestRoutePoint(r, {0.011, 0}), (GeoPoint{0.01, 0}));
    // The limit is 0.0005 degrees², not included.
    EXPECT_TRUE(nearestRoutePoint(routeThrough(u"a"_qs, {{0, 0}}), {std::sqrt(0.0004999), 0}));
    // The squared distance is compared, so the reach is about 0.0224 degrees. The point below,
    // 0.03 and 0.01 away, has 0.0009 + 0.0001 = 0.001 and is too far.
    EXPECT_FALSE(nearestRoutePoint(routeThrough(u"a"_qs, {{0, 0}}), {std::sqrt(0.0005001), 0}));
    EXPECT_FALSE(nearestRoutePoint(routeThrough(u"a"_qs, {{0, 0}}), {0.03, 0.01}).has_value());
    EXPECT_FALSE(nearestRoutePoint(routeThrough(u"a"_qs, {}), {0, 0}).has_value());
}

TEST(SessionMapDots, StartAndEndDotsGrowWhenEmphasised)
{
    SessionRoute r = routeThrough(u"a"_qs, {{0, 0}});
    r.startPosition = GeoPoint{0, 0};
    r.endPosition = GeoPoint{1, 1};
    const auto plain = sessionRouteDots({r}, {});
    // Checked before the dots are indexed: the start dot comes first, the end dot second.
    ASSERT_EQ(plain.size(), 2U);
    EXPECT_EQ(plain[0].fill.rgba(), startDotColor);
    EXPECT_EQ(plain[0].diameter, 10);
    EXPECT_EQ(plain[0].border, QColor(Qt::white));
    EXPECT_EQ(plain[1].fill.rgba(), endDotColor);
    const auto emphasised = sessionRouteDots({r}, focusOn(r));
    EXPECT_EQ(emphasised[0].diameter, 14);
    EXPECT_EQ(emphasised[0].borderWidth, 3);
    EXPECT_EQ(emphasised[0].border, QColor(Qt::black));
}

} // namespace
} // namespace tavrolo::maps
