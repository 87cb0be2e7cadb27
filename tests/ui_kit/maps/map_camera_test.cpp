/*
 * Checks the Web Mercator arithmetic and the camera operations built on it, from tile lookup to
 * fitting bounds and listing visible tiles. The tests build plain camera values and compare what
 * the calls return, so they need neither a map widget nor an event loop. Zoom and pan are checked
 * by following one coordinate: it is read from the screen under the old camera and projected again
 * under the new one.
 */
#include "ui_kit/maps/map_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tavrolo::maps {
namespace {

TEST(WebMercator, OriginLiesInTheMiddleTilesAtZoomThree)
{
    EXPECT_EQ(tileAt({0, 0}, 3), (TileId{3, 4, 4}));
    // Column: (24.94 + 180) / 360 * 1024 is about 582.9, and the fraction is dropped. A TileId
    // lists zoom, column, row.
    EXPECT_EQ(tileAt({60.17, 24.94}, 10), (TileId{10, 582, 296}));
    // The poles clamp into the first and last rows.
    EXPECT_EQ(tileAt({90, -180}, 2), (TileId{2, 0, 0}));
    // Longitude 180 works out at column 4 of 4, one past the end, so it has to be clamped to 3.
    EXPECT_EQ(tileAt({-90, 180}, 2), (TileId{2, 3, 3}));
}

TEST(WebMercator, LatitudesBeyondEightyFiveCountAsEightyFive)
{
    EXPECT_DOUBLE_EQ(mercatorY(89.9), mercatorY(85.0));
    EXPECT_DOUBLE_EQ(mercatorY(-120.0), mercatorY(-85.0));
    EXPECT_LT(mercatorY(84.0), mercatorY(85.0));
    EXPECT_DOUBLE_EQ(toWorldPixel({88, 0}, 5).y(), toWorldPixel({85, 0}, 5).y());
}

TEST(MapCamera, ScreenToCoordinateToScreenRoundTrips)
{
    const QSizeF view(800, 600);
    const std::vector<QPointF> screens{{0, 0}, {400, 300}, {799, 1}, {13.7, 577.3}};
    for (const double zoom : {3.0, 12.5, 18.0}) {
        const MapCamera camera{{60.1699, 24.9384}, zoom, 3, 18};
        for (const QPointF screen : screens) {
            const QPointF back = geoToScreen(camera, view, screenToGeo(camera, view, screen));
            EXPECT_NEAR(back.x(), screen.x(), 0.01) << zoom;
            EXPECT_NEAR(back.y(), screen.y(), 0.01) << zoom;
        }
        const QPointF centre = geoToScreen(camera, view, camera.center);
        EXPECT_NEAR(centre.x(), 400, 1e-6);
        EXPECT_NEAR(centre.y(), 300, 1e-6);
    }
}

TEST(MapCamera, ZoomStepsStayWithinTheLimits)
{
    const MapCamera camera{{0, 0}, 17.5, 3, 18};
    // 17.5 + 1 would be 18.5 and is cut to the upper limit; zoom 1 below is lifted to the lower
    // one.
    EXPECT_DOUBLE_EQ(camera.zoomedBy(1).zoom, 18.0);
    EXPECT_DOUBLE_EQ(camera.zoomedBy(-1).zoom, 16.5);
    EXPECT_DOUBLE_EQ(camera.atZoom(1).zoom, 3.0);
}

TEST(MapCamera, ZoomAroundKeepsThePointUnderTheAnchor)
{
    const QSizeF view(500, 400);
    const MapCamera camera{{47.0, 8.0}, 10.25, 3, 18};
    const QPointF anchor(120, 330);
    const GeoPoint before = screenToGeo(camera, view, anchor);
    const MapCamera zoomed = zoomedAround(camera, view, anchor, 1.5);
    EXPECT_DOUBLE_EQ(zoomed.zoom, 11.75);
    const QPointF after = geoToScreen(zoomed, view, before);
    EXPECT_NEAR(after.x(), anchor.x(), 0.01);
    EXPECT_NEAR(after.y(), anchor.y(), 0.01);
}

TEST(MapCamera, PanMovesTheContentWithThePointer)
{
    const QSizeF view(500, 400);
    const MapCamera camera{{47.0, 8.0}, 12, 3, 18};
    const GeoPoint grabbed = screenToGeo(camera, view, {100, 100});
    const MapCamera panned = pannedBy(camera, view, {100, 100}, {160, 40});
    const QPointF now = geoToScreen(panned, view, grabbed);
    EXPECT_NEAR(now.x(), 160, 0.01);
    EXPECT_NEAR(now.y(), 40, 0.01);
}

TEST(MapCamera, BoundsOfPoints)
{
    EXPECT_FALSE(boundsOf({}).has_value());
    const std::vector<GeoPoint> points{{60, 24}, {61, 23}, {59.5, 25}};
    EXPECT_EQ(*boundsOf(points), (GeoBounds{61, 59.5, 25, 23}));
}

struct FitCase
{
    const char *name;
    GeoBounds bounds;
    QSizeF view;
    double zoom;
};

TEST(MapCamera, FitBoundsComputesTheUnroundedZoomWithinTheLimits)
{
    // One degree is 256 / 360 px wide at zoom 0. The expected zoom is where it fills 512 px, 56 px
    // less than the 568 px view: 512 * 360 / 256 = 720, whose log2 is the zoom.
    const double log2of720 = std::log2(720.0);
    // The same 56 px taken from a view 50 px wide leave nothing, hence the 1 px used there. For
    // the latitudes beyond 85 the log2 comes to about 1.005, so std::max makes the lower limit 3
    // the expected zoom.
    const std::vector<FitCase> cases{
        {"one degree on the equator", {0, 0, 0.5, -0.5}, {568, 400}, log2of720},
        {"a single point", {60, 60, 24, 24}, {568, 400}, 15},
        {"the whole world on 256 px", {10, -10, 180, -180}, {256, 256}, 3},
        {"a tiny box on a large map", {60.00001, 60, 24.00001, 24}, {2000, 2000}, 17},
        {"a map 50 px wide uses 1 px", {0, 0, 1, 0}, {50, 400}, 3},
        {"latitudes beyond 85 count as 85",
         {89, -89, 0, 0},
         {568, 568},
         std::max(3.0, std::log2(512.0 / (std::abs(2 * mercatorY(85)) / (2 * M_PI) * 256)))},
    };
    for (const FitCase &c : cases) {
        const MapCamera fitted = fitBounds(MapCamera{}, c.bounds, c.view, FitOptions{});
        EXPECT_NEAR(fitted.zoom, c.zoom, 1e-9) << c.name;
        // The centre is the mean of the edges in degrees, not the middle of the projected box.
        EXPECT_DOUBLE_EQ(fitted.center.latitude, (c.bounds.north + c.bounds.south) / 2) << c.name;
        EXPECT_DOUBLE_EQ(fitted.center.longitude, (c.bounds.east + c.bounds.west) / 2) << c.name;
    }
    // Within 3..17 the one-degree box keeps its fractional zoom.
    EXPECT_NEAR(log2of720, 9.4919, 1e-4);
}

TEST(MapCamera, VisibleTilesCoverTheViewAndWrapColumns)
{
    // Zoom 1 (two tiles a side) centred on 0/0 in a 512 x 512 view: all four tiles.
    const auto tiles = visibleTiles(MapCamera{{0, 0}, 1, 0, 18}, {512, 512});
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles.front().id, (TileId{1, 0, 0}));
    EXPECT_EQ(tiles.front().screenRect, QRectF(0, 0, 256, 256));
    EXPECT_EQ(tiles.back().id, (TileId{1, 1, 1}));
    // At zoom 1.5 a tile is drawn 362 px wide.
    const auto scaled = visibleTiles(MapCamera{{0, 0}, 1.5, 0, 18}, {100, 100});
    ASSERT_EQ(scaled.size(), 4u);
    EXPECT_NEAR(scaled.front().screenRect.width(), 256 * std::sqrt(2.0), 1e-9);
    // Looking across the date line wraps to column 0 and the last column.
    const auto wrapped = visibleTiles(MapCamera{{30, 180}, 2, 0, 18}, {100, 10});
    // Latitude 30 lies at row 1.65 of the four rows, about 90 px from the nearest row edge. A view
    // 10 px high therefore stays within one row, and the two tiles are the columns on either side
    // of the date line.
    ASSERT_EQ(wrapped.size(), 2u);
    EXPECT_EQ(wrapped[0].id.x, 3);
    EXPECT_EQ(wrapped[1].id.x, 0);
}

} // namespace
} // namespace tavrolo::maps
