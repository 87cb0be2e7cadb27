#include "tavrolo_ui_library/maps/polyline_raster.h"

#include "tavrolo_ui_library/maps/polyline_layer.h"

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
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int most = std::max({std::abs(qRed(p) - qRed(q)),
                                       std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q)),
                                       std::abs(qAlpha(p) - qAlpha(q))});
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

const QColor translucentRed(230, 30, 40, 77);
const QColor translucentGreen(20, 200, 60, 120);

const std::vector<Case> &cases()
{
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
         {{wave(30, 12), 9, QColor(255, 255, 255, 200)}, {wave(30, 12), 6, QColor(0xE9, 0x1E, 0x63)}}},
        {"cut by every frame edge",
         {{{{-30, 10}, {50, -20}, {130, 30}, {70, 90}, {-12, 61}}, 8},
          {{{0, 0}, {96, 0}}, 6, translucentGreen},
          {{{98.5, 20}, {98.5, 40}}, 6}}},
        {"huge coordinates", {{{{-1e9, 20}, {1e9, 24}}, 5}, {{{-1e15, 44}, {40, 50}, {1e15, 30}}, 4}}},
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
            SCOPED_TRACE(::testing::Message() << c.name << " on " << qPrintable(background.name(QColor::HexArgb)));
            const auto [reference, rastered] = drawnBoth(c.strokes, background);
            const Difference difference = differenceOf(reference, rastered);
            // Lone pixels where the two differ most: a pixel in the inner corner of a sharp turn
            // is covered by the union of the two segments' areas, here by the nearer of them.
            EXPECT_LE(difference.largest, 112);
            EXPECT_LE(difference.beyondShade, 40);
            EXPECT_LE(difference.total, 6000);
        }
    }
}

} // namespace
} // namespace tavrolo::maps
