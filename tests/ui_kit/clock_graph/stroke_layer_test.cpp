/*
 * Compares two shortcuts with what QPainter draws directly: strokes composed on a StrokeLayer and
 * dial faces drawn through drawCachedFace. In both tests painted supplies a white canvas with a
 * given device ratio and translation, and a callback fills it, once directly and once by the
 * shortcut. Both callbacks use the same geometry around (90, 90), so the images can be compared
 * pixel by pixel. Antialiasing may differ, hence limits instead of equality.
 */
#include "ui_kit/clock_graph/internal/stroke_layer.h"

#include "support/pixel_difference.h"
#include "ui_kit/clock_graph/internal/dial_face_cache.h"

#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

#include <functional>

namespace tavrolo::clock_graph::internal {
namespace {

using tavrolo::testing::largestDifference;

// An arc lies on the circle of radius 60 around (90, 90). For a line, the two numbers are the
// point it is drawn to from (90, 90), and only a line's first width reaches the layer.
struct Stroke
{
    bool arc = true;
    double startDegrees = 0; // or the line's start x
    double spanDegrees = 0;  // or the line's start y
    std::vector<double> widths;
    QColor color;
};

// The callback paints in logical units: the canvas is 200 by 200 of them at any ratio, which at
// 1.5 means 300 by 300 pixels.
QImage
painted(double deviceRatio, QPointF translation, const std::function<void(QPainter &)> &paint)
{
    QImage image(QSize(200, 200) * deviceRatio, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter starts on the image, since the painter takes its scale from the ratio
    // at that moment.
    image.setDevicePixelRatio(deviceRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(translation);
    paint(painter);
    return image;
}

// Draws the widths in their given order with round caps, the shape the layer gives its strokes.
void paintWithQPainter(QPainter &painter, const Stroke &stroke)
{
    for (const double width : stroke.widths) {
        QPen pen(stroke.color, width);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        if (stroke.arc)
            painter.drawArc(QRectF(30, 30, 120, 120),
                            static_cast<int>(stroke.startDegrees * 16),
                            static_cast<int>(stroke.spanDegrees * 16));
        else
            painter.drawLine(QPointF(90, 90), QPointF(stroke.startDegrees, stroke.spanDegrees));
    }
}

void paintOnLayer(QPainter &painter, const Stroke &stroke)
{
    // The area of 180 holds the strokes of the cases: the widest arc reaches 60 + 10.5 from the
    // centre, so from 19.5 to 160.5.
    StrokeLayer layer(painter, QSizeF(180, 180));
    if (stroke.arc) {
        if (stroke.widths.size() == 3)
            layer.strokeArc({90, 90},
                            60,
                            stroke.startDegrees,
                            stroke.spanDegrees,
                            {stroke.widths[0], stroke.widths[1], stroke.widths[2]},
                            stroke.color);
        else
            layer.strokeArc({90, 90},
                            60,
                            stroke.startDegrees,
                            stroke.spanDegrees,
                            {stroke.widths[0]},
                            stroke.color);
    } else {
        layer.strokeLine(
            {90, 90}, {stroke.startDegrees, stroke.spanDegrees}, stroke.widths[0], stroke.color);
    }
    layer.drawOnto(painter);
}

TEST(StrokeLayerTest, StrokesLookAsQPainterDrawsThem)
{
    const QColor faint(20, 80, 200, 60);

    // Ratio and translation default to 1 and none; the last two cases change them to see that the
    // layer follows the painter's transform, at a fraction of a pixel and at two pixels per unit.
    const struct
    {
        const char *name;
        Stroke stroke;
        double deviceRatio = 1;
        QPointF translation{};
    } cases[] = {
        {"short clockwise arc at the top", {true, 100, -25, {12}, Qt::black}},
        {"counterclockwise arc over three o'clock", {true, -40, 100, {8}, Qt::darkGreen}},
        {"arc longer than half the circle", {true, 200, -250, {10}, Qt::black}},
        {"whole circle", {true, 0, 360, {6}, Qt::black}},
        {"nested translucent widths", {true, 30, -70, {21, 15, 9}, faint}},
        {"diagonal line", {false, 150, 40, {3}, Qt::black}},
        {"line straight down", {false, 90, 170, {3}, Qt::red}},
        {"translated by a fraction", {true, 100, -60, {12}, Qt::black}, 1, {10.5, 7.25}},
        {"twice the device pixels", {true, 100, -60, {12}, Qt::black}, 2, {4, 3}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage expected = painted(c.deviceRatio, c.translation, [&](QPainter &painter) {
            paintWithQPainter(painter, c.stroke);
        });
        const QImage actual = painted(c.deviceRatio, c.translation, [&](QPainter &painter) {
            paintOnLayer(painter, c.stroke);
        });
        // From here on the name hides the function painted, so both images have to be made above
        // this line.
        int painted = 0;
        int unlike = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                const QRgb want = expected.pixel(x, y);
                const QRgb got = actual.pixel(x, y);
                // Counts what QPainter drew on the white ground, the base for the share of unlike
                // pixels allowed below.
                painted += want != qRgb(255, 255, 255);
                const int difference = tavrolo::testing::channelDifference(want, got);
                // Edge pixels may differ in their antialiasing by less than half a pixel's
                // coverage, nothing more.
                unlike += difference > 112;
            }
        // Without a minimum, a case that draws nothing would pass.
        EXPECT_GT(painted, 100);
        // One pixel in a hundred may be off, rounded down: 450 painted pixels allow 4.
        EXPECT_LE(unlike, painted / 100);
    }
}

TEST(DialFaceCacheTest, ACachedFaceLooksAsPaintedDirectlyWhereverTheCanvasSits)
{
    // Returns a painting function that holds its colour by value, so it stays usable after this
    // call ends.
    const auto face = [](QColor color) {
        return [color](QPainter &painter) {
            painter.setPen(QPen(color, 2));
            painter.drawEllipse(QPointF(90, 90), 60, 60);
            painter.drawLine(QPointF(90, 30), QPointF(90, 40));
        };
    };

    // The offsets put the face between device pixels as well as on them: 3.3 units at ratio 1.5
    // are 4.95 pixels.
    const struct
    {
        double deviceRatio;
        QPointF translation;
    } cases[] = {{1, {}}, {1, {10.5, 7.25}}, {2, {4, 3}}, {1.5, {3.3, 0}}};

    for (const auto &c : cases) {
        // The x offset is different in each case, which makes it enough to name the failing one.
        SCOPED_TRACE(c.translation.x());
        const QImage direct =
            painted(c.deviceRatio, c.translation, [&](QPainter &p) { face(Qt::black)(p); });
        // Twice: made, then reused.
        for (int round = 0; round < 2; ++round) {
            const QImage cached = painted(c.deviceRatio, c.translation, [&](QPainter &p) {
                drawCachedFace(p, QSizeF(180, 180), 0, qRgb(0, 0, 0), face(Qt::black));
            });
            EXPECT_LE(largestDifference(direct, cached), 2) << round;
        }
    }
    // A new colour (a theme change) is painted afresh, not taken from the kept face.
    const QImage blue = painted(1, {}, [&](QPainter &p) {
        // Size, ratio and position repeat the first case, so the colour alone sets this call
        // apart. The kept black face would be off by up to 255 in the blue channel.
        drawCachedFace(p, QSizeF(180, 180), 0, qRgb(0, 0, 255), face(Qt::blue));
    });
    EXPECT_LE(largestDifference(blue, painted(1, {}, face(Qt::blue))), 2);
}

} // namespace
} // namespace tavrolo::clock_graph::internal
