/*
 * Checks the plane geometry behind map lines (distance to a segment, simplification, hit testing
 * with and without a grid) and then the layer that draws and hit-tests lines under a camera.
 * Geometry is compared with results worked out by hand, and the grid search also with the full
 * scan as its reference. Painting is compared image against image: two ways to the same picture
 * must agree in every pixel.
 */
#include "ui_kit/maps/polyline_geometry.h"

#include "tests/ui_kit/maps/painted_layer.h"
#include "ui_kit/maps/polyline_layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace tavrolo::maps {
namespace {

TEST(PolylineGeometry, DistanceToSegment)
{
    struct Case
    {
        QPointF p, a, b;
        double distance;
    };

    const std::vector<Case> cases{
        {{5, 3}, {0, 0}, {10, 0}, 3},  // above the middle
        {{-3, 4}, {0, 0}, {10, 0}, 5}, // beyond the start: to the end point
        {{13, 4}, {0, 0}, {10, 0}, 5}, // beyond the end
        {{3, 4}, {0, 0}, {0, 0}, 5},   // a segment of length 0
    };
    // The last three cases expect 5 = sqrt(3 * 3 + 4 * 4), measured to the nearest end; a segment
    // of length 0 counts as its point.
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(distanceToSegment(c.p, c.a, c.b), c.distance);
}

TEST(PolylineGeometry, SimplificationKeepsCornersAndDropsNearlyStraightPoints)
{
    const std::vector<QPointF> line{{0, 0}, {1, 0.2}, {2, -0.2}, {3, 0}, {3, 5}, {3.3, 6}, {3, 7}};
    // Points 1 and 2 lie 0.2 off the level stretch and point 5 lies 0.3 off the upright one, all
    // within 0.5, so only the corner and both ends stay.
    EXPECT_EQ(simplifiedIndices(line, 0.5), (std::vector<int>{0, 3, 6}));
    // At 0.2 point 5 stays, and point 4 with it, being 0.25 off the line from 3 to 5. Points 1 and
    // 2 lie just at the tolerance and are still dropped.
    EXPECT_EQ(simplifiedIndices(line, 0.2), (std::vector<int>{0, 3, 4, 5, 6}));
    EXPECT_EQ(simplifiedIndices(line, 10), (std::vector<int>{0, 6}));
    EXPECT_EQ(simplifiedIndices(line, 0).size(), line.size());
    EXPECT_EQ(simplifiedIndices(std::vector<QPointF>{{1, 1}}, 0.5), (std::vector<int>{0}));
    EXPECT_TRUE(simplifiedIndices({}, 0.5).empty());
}

TEST(PolylineGeometry, HitsAreTopmostFirstAndRespectTheRadius)
{
    const std::vector<QPointF> low{{0, 0}, {100, 0}};
    const std::vector<QPointF> high{{50, -50}, {50, 50}};
    const std::vector<QPointF> dot{{80, 30}};
    // The number beside the points is the reach on each side, not a full width: 2.9 px away hits,
    // 3.1 px does not. Later lines lie on top, so (50, 0) reports 1 before 0.
    const std::vector<HitLine> lines{{low, 3}, {high, 3}, {dot, 4}};

    struct Case
    {
        QPointF p;
        std::vector<int> hits;
    };

    const std::vector<Case> cases{
        {{50, 0}, {1, 0}},
        {{20, 2.9}, {0}},
        {{20, 3.1}, {}},
        {{52, 40}, {1}},
        {{82, 32}, {2}},
        {{200, 200}, {}},
    };
    SegmentGrid grid(16);
    // addLine() gets the points alone, so they must go in in the order of `lines` for the grid's
    // indices to agree with it.
    for (const HitLine &line : lines)
        grid.addLine(line.points);
    for (const Case &c : cases) {
        EXPECT_EQ(hitLines(lines, c.p), c.hits) << c.p.x() << "," << c.p.y();
        EXPECT_EQ(hitLines(lines, grid, c.p), c.hits) << c.p.x() << "," << c.p.y();
    }
}

TEST(PolylineGeometry, GridFindsWhatTheFullScanFinds)
{
    // The fixed seed repeats the same lines on every run. Segments here can be up to 707 px long
    // and run through many cells of 32 px, so a grid that filed them under their end points alone
    // would miss hits.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0, 500);
    std::vector<std::vector<QPointF>> storage(40);
    std::vector<HitLine> lines;
    SegmentGrid grid(32);
    for (auto &points : storage) {
        for (int i = 0; i < 20; ++i)
            points.emplace_back(coordinate(random), coordinate(random));
        lines.push_back({points, 5});
        grid.addLine(points);
    }
    for (int i = 0; i < 300; ++i) {
        const QPointF p(coordinate(random), coordinate(random));
        EXPECT_EQ(hitLines(lines, grid, p), hitLines(lines, p));
    }
}

TEST(PolylineLayer, HitValuesFollowTheCameraAndTheStrokeWidth)
{
    PolylineLayer layer;
    MapPolyline equator{{{0, -1}, {0, 1}}, 10, Qt::red, 0, Qt::transparent, QStringLiteral("eq")};
    MapPolyline meridian{{{-1, 0}, {1, 0}}, 4, Qt::blue, 2, Qt::white, QStringLiteral("mer")};
    MapPolyline silent{{{-1, 0.5}, {1, 0.5}}, 4, Qt::blue, 0, Qt::transparent, QVariant()};
    layer.setPolylines({equator, meridian, silent});
    // At zoom 8.5 a degree is about 257 px, so the lines run past the 400 px view at both ends,
    // and 0/0 lies at (200, 200).
    const MapCamera camera{{0, 0}, 8.5, 3, 18};
    const QSizeF view(400, 400);
    EXPECT_EQ(layer.hitValues(camera, view, {200, 200}), (QVariantList{u"mer"_qs, u"eq"_qs}));
    // Half of 10 plus the slop of 2 px.
    EXPECT_EQ(layer.hitValues(camera, view, {150, 206.9}), QVariantList{u"eq"_qs});
    EXPECT_TRUE(layer.hitValues(camera, view, {150, 207.1}).isEmpty());
    // Half of 4, the 2 px border and the slop.
    EXPECT_EQ(layer.hitValues(camera, view, {205.9, 150}), QVariantList{u"mer"_qs});
    EXPECT_TRUE(layer.hitValues(camera, view, {206.1, 150}).isEmpty());
    // A line without a hit value is tested but not reported.
    const double silentX = geoToScreen(camera, view, {0, 0.5}).x();
    EXPECT_EQ(layer.hitTest(camera, view, {silentX, 100}), (std::vector<int>{2}));
    EXPECT_TRUE(layer.hitValues(camera, view, {silentX, 100}).isEmpty());
}

} // namespace
} // namespace tavrolo::maps

namespace tavrolo::maps {
namespace {

QImage paintLayer(const PolylineLayer &layer, const MapCamera &camera)
{
    return paintedLayer(layer, camera, {300, 200});
}

TEST(PolylineLayer, APanWithinTheKeptFrameDrawsWhatAFreshPaintDraws)
{
    const std::vector<MapPolyline> lines{
        MapPolyline{{{60.1, 24.8}, {60.2, 25.0}, {60.15, 25.1}}, 5, Qt::red, 1, Qt::white, 1}};
    PolylineLayer panned;
    panned.setPolylines(lines);
    const MapCamera start{{60.15, 24.95}, 11, 3, 18};
    const auto movedBy = [&start](QPointF pixels) {
        MapCamera moved = start;
        // The shift is added in world pixels, where x grows east and y south. Whole numbers
        // therefore move the content by whole screen pixels, which lets the test ask for equal
        // images.
        moved.center = fromWorldPixel(toWorldPixel(start.center, start.zoom) + pixels, start.zoom);
        return moved;
    };
    // A layer whose map has moved draws its frame with the margin round the view (its first
    // frame covers the view alone): one that came from far away draws it afresh.
    const auto freshPaint = [&](const MapCamera &camera) {
        PolylineLayer fresh;
        fresh.setPolylines(lines);
        static_cast<void>(paintLayer(fresh, movedBy(QPointF(5000, 5000))));
        return paintLayer(fresh, camera);
    };
    static_cast<void>(paintLayer(panned, start));
    // Whole pixels east and south at zoom 11: the first move draws the frame anew, with its
    // margin; the next ones move it.
    for (const QPointF by : {QPointF(40, 30), QPointF(55, 42)}) {
        SCOPED_TRACE(by.x());
        const MapCamera moved = movedBy(by);
        EXPECT_EQ(paintLayer(panned, moved), freshPaint(moved));
    }
}

QImage paintLines(std::vector<MapPolyline> lines, const MapCamera &camera)
{
    PolylineLayer layer;
    layer.setPolylines(std::move(lines));
    return paintLayer(layer, camera);
}

TEST(PolylineLayer, PointsWithoutAPlaceAreLeftOut)
{
    const MapCamera camera{{60.15, 24.95}, 11, 3, 18};
    const std::vector<GeoPoint> points{{60.1, 24.8}, {60.2, 24.9}, {60.12, 25.0}, {60.18, 25.1}};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The point without a place goes in front, in the middle and at the end. In the middle its
    // neighbours must be joined, since the whole line has no gap there.
    for (const std::size_t at : {std::size_t{0}, std::size_t{2}, points.size()}) {
        SCOPED_TRACE(at);
        std::vector<GeoPoint> holed = points;
        holed.insert(holed.begin() + static_cast<std::ptrdiff_t>(at), GeoPoint{nan, 24.9});
        MapPolyline line{holed, 5, Qt::red, 0, Qt::transparent, 1};
        MapPolyline whole = line;
        whole.points = points;
        EXPECT_EQ(paintLines({line}, camera), paintLines({whole}, camera));
    }
}

TEST(PolylineLayer, ALineThatStaysPutIsADot)
{
    const MapCamera camera{{60.15, 24.95}, 11, 3, 18};
    // A width of one pixel is stroked by QPainter, wider ones by the raster.
    for (const double width : {1.0, 6.0}) {
        SCOPED_TRACE(width);
        const MapPolyline dot{{{60.15, 24.95}}, width, Qt::blue, 0, Qt::transparent, 1};
        MapPolyline still = dot;
        still.points.assign(3, dot.points.front());
        const QImage painted = paintLines({still}, camera);
        EXPECT_EQ(painted, paintLines({dot}, camera));
        // Two blank images would be equal too, so the middle pixel, where the camera's centre puts
        // the dot, must not be white.
        EXPECT_NE(painted.pixel(150, 100), qRgb(255, 255, 255));
    }
}

} // namespace
} // namespace tavrolo::maps
