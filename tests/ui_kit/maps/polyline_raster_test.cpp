/*
 * Compares the line raster with QPainter, which draws the same strokes with antialiasing as the
 * reference. Those images are judged by limits on their channel differences, since the two shade
 * edges differently. A second test attaches the raster to painters in various states and checks
 * that it either draws alike or refuses and leaves the image untouched. The last one compares the
 * raster with itself, in one batch and line by line, and demands equal pixels. The order of calls
 * is attach, strokes, flush, and only then is the image read.
 */
#include "ui_kit/maps/polyline_raster.h"

#include "support/pixel_difference.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace tavrolo::maps {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

struct Stroke
{
    std::vector<QPointF> points;
    double width = 4;
    QColor color{0x21, 0x96, 0xF3};
};

/// The points as QPainter is given them: finite ones only, since it strokes a line through a NaN
/// as stray shapes.
QPolygonF finitePart(const std::vector<QPointF> &points)
{
    QPolygonF finite;
    for (const QPointF &point : points) {
        if (std::isfinite(point.x()) && std::isfinite(point.y()))
            finite.append(point);
    }
    return finite;
}

void strokeWithPainter(QPainter &painter, const Stroke &stroke)
{
    painter.setPen(QPen(stroke.color, stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // front() is read below, so a stroke needs at least one finite point. With a lone point all_of
    // holds as well, and a dot is drawn.
    const QPolygonF points = finitePart(stroke.points);
    // QPainter draws a polyline of no length not at all, the raster a dot as for one point.
    if (std::ranges::all_of(points, [&](QPointF p) { return p == points.front(); }))
        painter.drawPoint(points.front());
    else
        painter.drawPolyline(points);
}

/// How far two images of one size lie apart: the largest difference of a channel, the count of
/// pixels differing by more than a faint shade, and the sum of the differences over all pixels.
struct Difference
{
    int largest = 0;
    int beyondShade = 0;
    int total = 0;
};

constexpr int faintShade = 24;

Difference differenceOf(const QImage &a, const QImage &b)
{
    Difference difference;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const int most = tavrolo::testing::channelDifference(a.pixel(x, y), b.pixel(x, y));
            difference.largest = std::max(difference.largest, most);
            difference.beyondShade += most > faintShade ? 1 : 0;
            difference.total += most;
        }
    }
    return difference;
}

QImage canvas(QColor background, QSize size = {96, 64})
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    return image;
}

/// The strokes drawn by QPainter and by the raster onto the same canvas.
std::pair<QImage, QImage> drawnBoth(const std::vector<Stroke> &strokes, QColor background)
{
    QImage reference = canvas(background);
    {
        QPainter painter(&reference);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const Stroke &stroke : strokes)
            strokeWithPainter(painter, stroke);
    }
    QImage rastered = canvas(background);
    {
        PolylineRaster raster;
        raster.attach(rastered, 1.0, {});
        for (const Stroke &stroke : strokes)
            raster.stroke(stroke.points, stroke.width, stroke.color);
        raster.flush();
    }
    return {reference, rastered};
}

/// A wavy line of `count` points across the canvas.
std::vector<QPointF> wave(int count, double amplitude, double y = 32)
{
    std::vector<QPointF> points;
    for (int i = 0; i < count; ++i) {
        // Runs from x = 4 to 92, so 4 px stay free at either side of the 96 px canvas. count must
        // be at least 2, because the division is by count - 1; 88.0 keeps it from being a
        // whole-number division.
        const double x = 4 + 88.0 * i / (count - 1);
        points.emplace_back(x, y + amplitude * std::sin(x / 9));
    }
    return points;
}

struct Case
{
    const char *name;
    std::vector<Stroke> strokes;
};

// Alpha below 255 makes overlaps visible: a pixel blended twice by one stroke would come out
// stronger than in QPainter's image, where a polyline is filled as one shape even where it crosses
// itself.
const QColor translucentRed(230, 30, 40, 77);
const QColor translucentGreen(20, 200, 60, 120);

const std::vector<Case> &cases()
{
    // The strokes of a case are drawn in list order, which matters where translucent ones overlap.
    // In the bordered case the 9 px line under the 6 px one leaves (9 - 6) / 2 = 1.5 px showing on
    // each side.
    static const std::vector<Case> all{
        {"thin diagonal", {{{{3.3, 4.1}, {90.6, 58.2}}, 1.5}}},
        {"wide shallow slope", {{{{6, 20.4}, {88, 36.9}}, 14}}},
        {"steep and level", {{{{20.5, 3}, {22.2, 60}, {80, 60.5}}, 5}}},
        {"sharp turns", {{{{8, 56}, {30, 8}, {48, 56}, {66, 8}, {88, 40}}, 7}}},
        {"gentle curve of many points", {{wave(120, 18), 4}}},
        {"short fat segment: its caps", {{{{40, 30}, {52, 34}}, 22}}},
        {"a lone point is a dot", {{{{47.3, 31.6}}, 11}}},
        {"translucent line crossing itself",
         {{{{10, 10}, {80, 50}, {80, 12}, {10, 52}, {30, 4}}, 9, translucentRed}}},
        {"translucent lines over one another in order",
         {{wave(40, 14, 28), 8, translucentRed},
          {{{10, 60}, {60, 2}, {90, 50}}, 6, translucentGreen},
          {{{4, 34}, {92, 30}}, 3, QColor(10, 10, 10, 200)}}},
        {"bordered like a selected route",
         {{wave(30, 12), 9, QColor(255, 255, 255, 200)},
          {wave(30, 12), 6, QColor(0xE9, 0x1E, 0x63)}}},
        {"cut by every frame edge",
         {{{{-30, 10}, {50, -20}, {130, 30}, {70, 90}, {-12, 61}}, 8},
          {{{0, 0}, {96, 0}}, 6, translucentGreen},
          {{{98.5, 20}, {98.5, 40}}, 6}}},
        {"huge coordinates",
         {{{{-1e9, 20}, {1e9, 24}}, 5}, {{{-1e15, 44}, {40, 50}, {1e15, 30}}, 4}}},
        {"repeated points", {{{{8, 8}, {8, 8}, {50, 30}, {50, 30}, {50, 30}, {88, 8}}, 8}}},
        {"all points in one place", {{{{30.5, 30.5}, {30.5, 30.5}, {30.5, 30.5}}, 9}}},
        {"points without a place",
         {{{{nan, nan}, {6, 40}, {30, 12}, {nan, 20}, {60, 50}, {inf, 3}, {90, 20}, {5, nan}}, 6}}},
    };
    return all;
}

TEST(PolylineRaster, DrawsWithinAShadeOfQPainter)
{
    for (const QColor background : {QColor(Qt::transparent), QColor(0xF2, 0xEE, 0xE6)}) {
        for (const Case &c : cases()) {
            SCOPED_TRACE(::testing::Message()
                         << c.name << " on " << qPrintable(background.name(QColor::HexArgb)));
            const auto [reference, rastered] = drawnBoth(c.strokes, background);
            const Difference difference = differenceOf(reference, rastered);
            // Lone pixels where the two differ most: a pixel in the inner corner of a sharp turn
            // is covered by the union of the two segments' areas, here by the nearer of them.
            EXPECT_LE(difference.largest, 112);
            EXPECT_LE(difference.beyondShade, 40);
            // The canvas has 96 * 64 = 6144 pixels, so 6000 allows less than one step of a channel
            // per pixel on average, while up to 40 pixels may differ by more than the faint shade.
            EXPECT_LE(difference.total, 6000);
        }
    }
}

} // namespace
} // namespace tavrolo::maps

namespace tavrolo::maps {
namespace {

/// How a painter onto a canvas is set up before it draws lines.
struct PainterSetup
{
    const char *name;
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    qreal pixelRatio = 1.0;
    // A default that does nothing lets the test call prepare for every setup; an empty
    // std::function would throw when called.
    std::function<void(QPainter &)> prepare = asItIs;
    bool drawsThrough = true;

    static void asItIs(QPainter &) {}
};

const std::vector<PainterSetup> &painterSetups()
{
    // attach() has to accept setups that only move a line or scale it evenly, a pixel ratio
    // included. It has to refuse other pixel formats, rotation, uneven scale, a clip, reduced
    // opacity and another composition mode.
    static const std::vector<PainterSetup> all{
        {"plain"},
        {"moved and scaled evenly",
         QImage::Format_ARGB32_Premultiplied,
         1.0,
         [](QPainter &p) {
             // The scale applies to a point first, then the translation: x becomes 1.5 * x + 10.5
             // and y becomes 1.5 * y - 3.25. The stroke's point (8, 50) lands on (22.5, 71.75),
             // below the canvas, and its width of 6 becomes 9.
             p.translate(10.5, -3.25);
             p.scale(1.5, 1.5);
         }},
        {"on a screen of twice the pixels", QImage::Format_ARGB32_Premultiplied, 2.0},
        {"into straight alpha", QImage::Format_ARGB32, 1.0, PainterSetup::asItIs, false},
        {"into opaque pixels", QImage::Format_RGB32, 1.0, PainterSetup::asItIs, false},
        {"rotated",
         QImage::Format_ARGB32_Premultiplied,
         1.0,
         [](QPainter &p) { p.rotate(10); },
         false},
        {"scaled unevenly",
         QImage::Format_ARGB32_Premultiplied,
         1.0,
         [](QPainter &p) { p.scale(1, 2); },
         false},
        {"clipped",
         QImage::Format_ARGB32_Premultiplied,
         1.0,
         [](QPainter &p) { p.setClipRect(10, 10, 40, 30); },
         false},
        {"half opaque",
         QImage::Format_ARGB32_Premultiplied,
         1.0,
         [](QPainter &p) { p.setOpacity(0.5); },
         false},
        {"replacing pixels",
         QImage::Format_ARGB32_Premultiplied,
         1.0,
         [](QPainter &p) { p.setCompositionMode(QPainter::CompositionMode_Source); },
         false},
    };
    return all;
}

/// A canvas of the setup's format and pixel ratio, 96 × 64 logical pixels.
QImage canvasFor(const PainterSetup &setup)
{
    // At ratio 2 the image holds 192 x 128 pixels while a painter still works in 96 x 64 units, so
    // one stroke serves all setups.
    QImage image(QSize(96, 64) * setup.pixelRatio, setup.format);
    image.setDevicePixelRatio(setup.pixelRatio);
    image.fill(QColor(0xF2, 0xEE, 0xE6));
    return image;
}

TEST(PolylineRaster, DrawsThroughPaintersItDrawsLike)
{
    const Stroke stroke{{{8, 50}, {30, 10}, {60, 40}, {88, 12}}, 6, translucentRed};
    for (const PainterSetup &setup : painterSetups()) {
        SCOPED_TRACE(setup.name);
        QImage reference = canvasFor(setup);
        {
            QPainter painter(&reference);
            setup.prepare(painter);
            // Set for the reference only: the raster's painter keeps its default hints, and
            // attach() has to accept it like that.
            painter.setRenderHint(QPainter::Antialiasing);
            strokeWithPainter(painter, stroke);
        }
        QImage rastered = canvasFor(setup);
        {
            QPainter painter(&rastered);
            setup.prepare(painter);
            PolylineRaster raster;
            ASSERT_EQ(raster.attach(painter), setup.drawsThrough);
            // Called after a refusal too: stroke() and flush() must then leave the image as it
            // was.
            raster.stroke(stroke.points, stroke.width, stroke.color);
            raster.flush();
        }
        if (!setup.drawsThrough) {
            EXPECT_EQ(rastered, canvasFor(setup)); // nothing drawn
            continue;
        }
        const Difference difference = differenceOf(reference, rastered);
        EXPECT_LE(difference.beyondShade, 40);
        // A ratio of 2 gives four times the pixels, so the total may grow to 24000; the count of
        // clearly differing pixels keeps its limit.
        EXPECT_LE(difference.total, 6000 * setup.pixelRatio * setup.pixelRatio);
    }
}

/// Many winding lines of many points each, enough to be drawn on several threads.
std::vector<Stroke> manyLines()
{
    std::vector<Stroke> lines;
    for (int line = 0; line < 60; ++line) {
        // Widths cycle through 2 to 6 and alpha rises from 90 to 149, so all lines are translucent
        // and the order of overlapping ones shows in the result.
        Stroke stroke{{}, 2.0 + line % 5, QColor::fromHsv(line * 37 % 360, 200, 220, 90 + line)};
        for (int i = 0; i < 120; ++i) {
            const double angle = i / 9.0 + line;
            // The horizontal radius grows up to 40 + 59 + 119 = 218 px round x = 150, so the
            // widest lines leave the 300 px canvas at both sides. Vertically they reach at most
            // 89.5 px from y = 110 and stay inside.
            stroke.points.emplace_back(150 + (40 + line + i) * std::cos(angle),
                                       110 + (30 + i / 2.0) * std::sin(angle * 1.3));
        }
        lines.push_back(std::move(stroke));
    }
    return lines;
}

TEST(PolylineRaster, ManyLinesAtOnceDrawAsOneByOne)
{
    const std::vector<Stroke> lines = manyLines();
    const auto drawn = [&](bool flushEach) {
        QImage image = canvas(Qt::transparent, {300, 220});
        PolylineRaster raster;
        raster.attach(image, 1.0, {});
        for (const Stroke &stroke : lines) {
            raster.stroke(stroke.points, stroke.width, stroke.color);
            if (flushEach)
                raster.flush();
        }
        raster.flush();
        return image;
    };
    // Exact equality, unlike the comparisons with QPainter: however the work of one batch is split
    // up, overlapping lines must be blended in the order they were given.
    EXPECT_EQ(drawn(false), drawn(true));
}

} // namespace
} // namespace tavrolo::maps
