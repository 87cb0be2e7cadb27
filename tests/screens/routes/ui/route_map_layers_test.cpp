/*
 * Checks the lines, markers and fit box a route map is given, and the search for the route point
 * nearest to a tap. One content value holds the points, section overlays and selected indices; the
 * line and marker functions each read it on their own, so an index can count for one and not for
 * the other. The nearest-point search is also compared with a full geodesic scan over
 * pseudo-random points.
 */
#include "screens/routes/ui/route_map_layers.h"

#include "features/training/session_db_scan/geo_distance.h"

#include <gtest/gtest.h>

#include <random>

namespace tavrolo::routes {
namespace {

// The points lie on latitude 60, 0.001 degrees apart, so `eastward(5)` has the valid indices 0 to
// 4.
std::vector<maps::GeoPoint> eastward(int count)
{
    std::vector<maps::GeoPoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back({60.0, 24.0 + i * 0.001});
    return points;
}

TEST(RouteMapLayersTest, AOnePointRouteShowsBothMarkersOnIt)
{
    const RouteMapContent content{.points = {{60.17, 24.94}}};
    const auto markers = routeMapMarkers(content);
    ASSERT_EQ(markers.size(), 2U);
    EXPECT_EQ(markers[0].point, content.points[0]);
    EXPECT_EQ(markers[0].fill, QColor::fromRgba(0xFF22C55E));
    EXPECT_EQ(markers[1].point, content.points[0]);
    EXPECT_EQ(markers[1].fill, QColor::fromRgba(0xFFEF4444));
    // A single point spans no area, so there is no box to fit.
    EXPECT_FALSE(routeMapFitBox(content.points));
    EXPECT_TRUE(routeMapLines({}).empty());
    EXPECT_TRUE(routeMapMarkers({}).empty());
}

TEST(RouteMapLayersTest, OverlaysDrawOnlyValidStretchesOverAFaintRouteLine)
{
    struct Case
    {
        const char *what;
        SectionOverlay overlay;
        std::size_t drawnPoints;
    };

    const QColor green(0x10, 0xB9, 0x81);
    // Both indices are inclusive and must lie within 0 to 4: 2 to 4 draws three points, while an
    // end of 5 drops the whole stretch instead of cutting it short. Equal indices are valid and
    // still add a line, of one point.
    const Case cases[] = {
        {"end index equal to the point count", {green, 2, 5}, 0},
        {"end index on the last point", {green, 2, 4}, 3},
        {"start below zero", {green, -1, 3}, 0},
        {"end before start", {green, 3, 2}, 0},
        {"one point", {green, 3, 3}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto lines = routeMapLines({.points = eastward(5), .sectionOverlays = {c.overlay}});
        ASSERT_EQ(lines.size(), c.drawnPoints == 0 ? 1U : 2U);
        // The route line turns thin and faint as soon as an overlay is given, even if that overlay
        // is then dropped as invalid. Without overlays it is 3 wide and blue, as checked at the
        // end.
        EXPECT_EQ(lines[0].width, 2.0);
        EXPECT_EQ(lines[0].color.rgb(), QColor(Qt::black).rgb());
        EXPECT_EQ(lines[0].color.alpha(), 46);
        if (c.drawnPoints > 0) {
            EXPECT_EQ(lines[1].points.size(), c.drawnPoints);
            EXPECT_EQ(lines[1].width, 4.0);
            EXPECT_EQ(lines[1].color, green);
        }
    }
    const auto dark = routeMapLines(
        {.points = eastward(5), .sectionOverlays = {{green, 0, 1}}, .darkTheme = true});
    EXPECT_EQ(dark[0].color.rgb(), QColor(Qt::white).rgb());
    // An alpha kept in steps of 1 / 255 cannot hit 0.25 exactly: 64 / 255 is about 0.251.
    EXPECT_NEAR(dark[0].color.alphaF(), 0.25, 0.01);

    const auto plain = routeMapLines({.points = eastward(5)});
    ASSERT_EQ(plain.size(), 1U);
    EXPECT_EQ(plain[0].width, 3.0);
    EXPECT_EQ(plain[0].color, QColor::fromRgba(0xFF3B82F6));
}

TEST(RouteMapLayersTest, TheSelectionDrawsAStretchAndMarkersOnlyForValidIndices)
{
    struct Case
    {
        const char *what;
        std::optional<int> start, end;
        bool stretch;
        std::size_t markers;
    };

    // Two markers stand for the route's own ends, and each valid index adds one. Reversed ends are
    // both valid, so they give four markers, yet no stretch is drawn between them.
    const Case cases[] = {
        {"both ends", 1, 3, true, 4},
        {"only a start", 1, std::nullopt, false, 3},
        {"an end past the points", 1, 5, false, 3},
        {"reversed ends", 3, 1, false, 4},
        {"a negative start", -1, 2, false, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RouteMapContent content{
            .points = eastward(5), .selectedStartIndex = c.start, .selectedEndIndex = c.end};
        const auto lines = routeMapLines(content);
        EXPECT_EQ(lines.size(), c.stretch ? 2U : 1U);
        if (c.stretch) {
            // The selection comes after the route line in the list, hence the look at the last
            // entry.
            EXPECT_EQ(lines.back().width, 5.0);
            EXPECT_EQ(lines.back().color, QColor::fromRgba(0xFFF97316));
        }
        const auto markers = routeMapMarkers(content);
        ASSERT_EQ(markers.size(), c.markers);
        // Starts at 2 to pass over the markers of the route's start and end.
        for (std::size_t i = 2; i < markers.size(); ++i) {
            EXPECT_EQ(markers[i].diameter, 16);
            EXPECT_EQ(markers[i].borderWidth, 2);
        }
    }
}

TEST(RouteMapLayersTest, TheFitBoxWidensEachSpanByFifteenPercent)
{
    const std::vector<maps::GeoPoint> points{{60.0, 24.0}, {61.0, 26.0}, {60.5, 25.0}};
    const auto box = routeMapFitBox(points);
    ASSERT_TRUE(box);
    // The latitude span of 1 degree adds 0.15 on each side, the longitude span of 2 degrees adds
    // 0.3.
    EXPECT_DOUBLE_EQ(box->south, 59.85);
    EXPECT_DOUBLE_EQ(box->north, 61.15);
    EXPECT_DOUBLE_EQ(box->west, 23.7);
    EXPECT_DOUBLE_EQ(box->east, 26.3);
    // One latitude: a box of no height, left to the fit's padding.
    const std::vector<maps::GeoPoint> flat{{60.0, 24.0}, {60.0, 25.0}};
    EXPECT_DOUBLE_EQ(routeMapFitBox(flat)->north, 60.0);
    EXPECT_DOUBLE_EQ(routeMapFitBox(flat)->south, 60.0);
}

TEST(RouteMapLayersTest, ATapPicksTheNearestPointAndTheLowerIndexOnATie)
{
    const std::vector<maps::GeoPoint> points{{0.0, 0.0}, {0.0, 0.002}, {0.0, 0.004}};

    struct Case
    {
        const char *what;
        maps::GeoPoint tap;
        int expected;
    };

    // Longitude 0.001 is equally far from 0 and 0.002, so index 0 wins; 0.003 ties indices 1 and 2
    // and gives 1. There is no distance limit: a tap many degrees away still picks a point.
    const Case cases[] = {
        {"exactly between the first two", {0.0, 0.001}, 0},
        {"exactly between the last two", {0.0, 0.003}, 1},
        {"beside the last", {0.0005, 0.0041}, 2},
        {"far away", {10.0, 10.0}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nearestRoutePointIndex(points, c.tap), c.expected);
    }
    const std::vector<maps::GeoPoint> one{{5.0, 5.0}};
    EXPECT_EQ(nearestRoutePointIndex(one, {0.0, 0.0}), 0);
}

TEST(RouteMapLayersTest, TheFlatPrefilterPicksTheSameWinnerAsTheGeodesicScan)
{
    // The fixed seed repeats the same points and taps on every run, so a failure can be
    // reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(-0.02, 0.02);
    // A degree of longitude shrinks with the cosine of the latitude, to about 0.35 of its equator
    // length at 69.5. A flat distance that ignored this would rank the points wrongly in the
    // north.
    for (const double latitude : {0.0, 45.0, 69.5}) {
        std::vector<maps::GeoPoint> points;
        for (int i = 0; i < 400; ++i)
            points.push_back({latitude + jitter(random), 24.0 + jitter(random)});
        for (int tap = 0; tap < 40; ++tap) {
            // Taps spread twice as far as the points, so some can fall outside the cloud.
            const maps::GeoPoint at{latitude + jitter(random) * 2, 24.0 + jitter(random) * 2};
            int expected = 0;
            double best = std::numeric_limits<double>::infinity();
            for (std::size_t i = 0; i < points.size(); ++i) {
                const double d = session_db_scan::geodesicDistanceMeters(
                    {at.latitude, at.longitude}, {points[i].latitude, points[i].longitude});
                // The strict comparison keeps the lower index on a tie, the same rule the search
                // itself follows.
                if (d < best) {
                    best = d;
                    expected = static_cast<int>(i);
                }
            }
            SCOPED_TRACE(latitude);
            EXPECT_EQ(nearestRoutePointIndex(points, at), expected);
        }
    }
}

} // namespace
} // namespace tavrolo::routes
