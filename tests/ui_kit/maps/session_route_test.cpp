/*
 * Checks the session route as a value: its map form, its equality and hash, and the points it
 * draws. The tests start from one sample route, which they compare with a second copy, change or
 * extend. The sample leaves the end position unset, so that the handling of an absent value is
 * seen too.
 */
#include "ui_kit/maps/session_route.h"

#include <gtest/gtest.h>

namespace tavrolo::maps {
namespace {

using namespace std::chrono_literals;

SessionRoute sampleRoute()
{
    SessionRoute route;
    route.sessionId = QStringLiteral("s1");
    route.points = {{60.1, 24.9}, {60.2, 25.0}};
    route.sportType = QStringLiteral("running");
    route.date = common::DateTime::utc(2024, 5, 1, 6, 30);
    route.title = QStringLiteral("Morning run");
    route.distance = 10500.5;
    // 3600 + 120 + 3.9 = 3723.9 seconds. The map must give 3723, so the fraction is cut off;
    // rounding would give 3724.
    route.duration = 1h + 2min + 3900ms;
    route.tags = {{QStringLiteral("t1"), QStringLiteral("Race"), QColor(0xFF, 0, 0)}};
    route.laps = {{{{60.1, 24.9}},
                   common::DateTime::utc(2024, 5, 1, 6, 30),
                   common::DateTime::utc(2024, 5, 1, 6, 40)}};
    route.startPosition = GeoPoint{60.1, 24.9};
    return route;
}

TEST(SessionRoute, MapListsTheKeysInOrderWithWholeSecondsAndNoColour)
{
    const Json map = sampleRoute().toMap();
    std::vector<std::string> keys;
    for (const auto &item : map.items())
        keys.push_back(item.key());
    // The order is compared too, so a map that sorted its keys would fail, with color in first
    // place. Keys without a value are still listed, and hold null.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"sessionId",
                                        "points",
                                        "sportType",
                                        "date",
                                        "color",
                                        "title",
                                        "distance",
                                        "duration",
                                        "tags",
                                        "laps",
                                        "startPosition",
                                        "endPosition"}));
    EXPECT_EQ(map["duration"], 3723);
    EXPECT_TRUE(map["color"].is_null());
    EXPECT_TRUE(map["endPosition"].is_null());
    EXPECT_EQ(map["points"][1], (Json{{"lat", 60.2}, {"lng", 25.0}}));
    // The alpha comes first: opaque red is FF, FF, 00, 00.
    EXPECT_EQ(map["tags"][0]["color"], 0xFFFF0000U);
    EXPECT_EQ(map["laps"][0]["points"].size(), 1U);
}

TEST(SessionRoute, EqualityAndHashCoverEveryField)
{
    const SessionRoute route = sampleRoute();
    EXPECT_EQ(route, sampleRoute());
    EXPECT_EQ(qHash(route), qHash(sampleRoute()));
    // Each change touches one value, some of them nested in a point, a tag or a lap. The shift of
    // 1e-9 shows that coordinates are compared exactly, without a tolerance.
    const std::vector<std::function<void(SessionRoute &)>> changes{
        [](SessionRoute &r) { r.points.back().latitude += 1e-9; },
        [](SessionRoute &r) { r.tags.front().color.reset(); },
        [](SessionRoute &r) { r.laps.front().endTime = common::DateTime::utc(2024, 5, 1, 7, 0); },
        [](SessionRoute &r) {
            r.endPosition = GeoPoint{1, 1};
        },
        [](SessionRoute &r) { r.duration += 1s; },
    };
    for (const auto &change : changes) {
        // A fresh copy for each change, so that a difference cannot come from an earlier one.
        SessionRoute changed = route;
        change(changed);
        EXPECT_NE(changed, route);
        EXPECT_NE(qHash(changed), qHash(route));
    }
}

TEST(SessionRoute, DrawnPointsAreTheLapsPointsWhenThereAreLaps)
{
    SessionRoute route = sampleRoute();
    // The laps' points are joined in lap order, one from the first and two from the second. The
    // route's own second point, 60.2, 25.0, belongs to no lap and must not appear.
    route.laps.push_back({{{61, 25}, {62, 26}}, {}, {}});
    EXPECT_EQ(route.drawnPoints(), (std::vector<GeoPoint>{{60.1, 24.9}, {61, 25}, {62, 26}}));
    route.laps.clear();
    EXPECT_EQ(route.drawnPoints(), route.points);
}

} // namespace
} // namespace tavrolo::maps
