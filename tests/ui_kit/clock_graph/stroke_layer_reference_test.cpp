/*
 * Checks that strokes composed by StrokeLayer come out byte for byte as a slow rasterizer paints
 * them. A stroke list goes down two paths: referenceImage turns each pixel's distance into
 * coverage and coverage into a blended colour, while layerImage feeds the same list to the layer.
 * The tests compare the two images, then the layer with itself under other band counts, and lastly
 * the routines that blend pixels four at a time with composeOver. The comparison is exact, so the
 * rounding in byteMultiply and composeOver is part of the expected result.
 */
#include "ui_kit/clock_graph/internal/four_pixel_ink.h"
#include "ui_kit/clock_graph/internal/stroke_layer.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <variant>
#include <vector>

// The layer against a plain rasterizer that visits every pixel of the image and works out its
// coverage from the distance alone: whatever spans, cores and shortcuts the layer takes, the
// bytes must come out the same.
namespace tavrolo::clock_graph::internal {
namespace per_pixel {

// Scales the four channels by factor / 255, rounded, two channels per multiplication. For a
// channel of 128 and a factor of 128 the product is 16384, and (16384 + 64 + 128) >> 8 gives 64,
// as 64.25 rounds to.
QRgb byteMultiply(QRgb x, unsigned factor)
{
    unsigned low = (x & 0xff00ffU) * factor;
    // Each channel has a 16-bit lane. The largest sum, 65025 + 254 + 128 = 65407, still fits, so
    // nothing carries into the neighbouring channel.
    low = ((low + ((low >> 8) & 0xff00ffU) + 0x800080U) >> 8) & 0xff00ffU;
    unsigned high = ((x >> 8) & 0xff00ffU) * factor;
    // The upper pair is masked where it stands instead of being shifted down, as its results
    // already lie in the high byte of each lane.
    high = (high + ((high >> 8) & 0xff00ffU) + 0x800080U) & 0xff00ff00U;
    return high | low;
}

// Blends the colour over a premultiplied pixel in place. The coverage, from 0 to 1, is first
// rounded to a weight of 0 to 255, so 0.5 becomes 128; coverage that rounds to 0 leaves the pixel
// as it is.
void composeOver(QRgb &pixel, const QColor &color, float coverage)
{
    const QRgb premultiplied = color.rgba64().premultiplied().toArgb32();
    const auto weight = static_cast<unsigned>(coverage * 255 + 0.5F);
    if (weight == 0)
        return;
    // Whole weight skips the multiplication without changing the result, since byteMultiply by 255
    // returns its input.
    const QRgb source = weight == 255 ? premultiplied : byteMultiply(premultiplied, weight);
    // qAlpha(~source) is 255 minus the source's alpha, the share of the old pixel that shows
    // through. The plain addition of packed pixels cannot overflow a channel as long as both are
    // premultiplied, with no channel above its alpha.
    pixel = source + byteMultiply(pixel, qAlpha(~source));
}

// Coverage falls from 1 to 0 over one pixel centred on the stroke's edge. At width 12 a distance
// of 5.5 gives 1, 6 gives 0.5 and 6.5 gives 0. A stroke of 0.7 never gets past 0.85, even on its
// centre line.
float coverageAt(float distance, float width)
{
    return std::clamp(width / 2 + 0.5F - distance, 0.0F, 1.0F);
}

// Angles count from three o'clock, and a positive span runs counterclockwise, a negative one
// clockwise. The widths are composed one after another over the same arc, so translucent ones
// build up towards the middle.
struct ArcStroke
{
    QPointF centre;
    double radius = 0;
    double startDegrees = 0;
    double spanDegrees = 0;
    std::vector<double> widths;
    QColor color;
};

struct LineStroke
{
    QPointF from;
    QPointF to;
    double width = 0;
    QColor color;
};

// The sine is negated because image rows grow downwards: 90 degrees gives (0, -1), straight up.
QPointF directionAt(double degrees)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    return {std::cos(radians), -std::sin(radians)};
}

/// Distance of the pixel centre (px, py), relative to the arc's centre, from the arc: to the
/// circle within the sweep, to the nearer end beyond it.
float distanceFromArc(float px, float py, const ArcStroke &arc)
{
    // A clockwise arc is turned into the counterclockwise one over the same points: a start of 100
    // with a span of -25 becomes 75 with a sweep of 25. The side tests below rely on this order.
    const double sweep = std::abs(arc.spanDegrees);
    const double from = arc.spanDegrees < 0 ? arc.startDegrees + arc.spanDegrees : arc.startDegrees;
    const QPointF a = directionAt(from);
    const QPointF b = directionAt(from + sweep);
    // The sign of a cross product tells on which side of an end's direction the pixel lies. With
    // the sweep starting at 0 degrees a is (1, 0), and the test passes for py <= 0, the upper
    // half.
    const bool afterFrom = a.x() * py - a.y() * px <= 0;
    const bool beforeTo = px * b.y() - py * b.x() <= 0;
    // Up to 180 degrees the sector is where both half planes overlap; beyond that it is their
    // union, since a sweep of 250 holds points that are on the right side of just one end. From
    // 360 on the ends no longer limit anything.
    const bool within =
        sweep >= 360 || (sweep <= 180 ? afterFrom && beforeTo : afterFrom || beforeTo);
    const auto r = static_cast<float>(arc.radius);
    if (within)
        return std::abs(std::sqrt(px * px + py * py) - r);
    // The ends in image coordinates, as the pixel centres are.
    const auto cx = static_cast<float>(arc.centre.x());
    const auto cy = static_cast<float>(arc.centre.y());
    float nearest = 1e9F;
    // Measuring to the end points themselves is what gives the strokes round caps. The pixel is
    // moved back by the centre first, so both sides of the subtraction are image coordinates.
    for (const QPointF end : {arc.centre + r * a, arc.centre + r * b}) {
        const float dx = px + cx - static_cast<float>(end.x());
        const float dy = py + cy - static_cast<float>(end.y());
        nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy));
    }
    return nearest;
}

// px and py are relative to line.from, so the start is the origin here. The pixel is projected on
// the line and the foot held within the segment: for a line from (0, 0) to (10, 0), the pixel (13,
// 4) gets t = 1 and the distance 5.
float distanceFromLine(float px, float py, const LineStroke &line)
{
    const QPointF along = line.to - line.from;
    const auto lengthSquared = static_cast<float>(QPointF::dotProduct(along, along));
    const auto ax = static_cast<float>(along.x());
    const auto ay = static_cast<float>(along.y());
    // A line without length would divide by zero; t = 0 makes it the single point at its start,
    // painted as a dot.
    const float t =
        lengthSquared > 0 ? std::clamp((px * ax + py * ay) / lengthSquared, 0.0F, 1.0F) : 0.0F;
    const float dx = px - t * ax;
    const float dy = py - t * ay;
    return std::sqrt(dx * dx + dy * dy);
}

using Stroke = std::variant<ArcStroke, LineStroke>;

// Later strokes are blended over earlier ones, so the order of the list shows in the result
// wherever translucent strokes cross.
QImage referenceImage(QSize size, const std::vector<Stroke> &strokes)
{
    // The premultiplied format lets the rows be written directly as the QRgb values that
    // composeOver expects.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (const Stroke &stroke : strokes)
        for (int y = 0; y < size.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                if (const auto *arc = std::get_if<ArcStroke>(&stroke)) {
                    const float cx = static_cast<float>(arc->centre.x());
                    const float cy = static_cast<float>(arc->centre.y());
                    // The added 0.5 moves from the pixel's corner to its centre.
                    const float distance = distanceFromArc(
                        static_cast<float>(x) + 0.5F - cx, static_cast<float>(y) + 0.5F - cy, *arc);
                    // One distance serves the whole set of widths; only the coverage differs
                    // between them.
                    for (const double width : arc->widths)
                        composeOver(
                            line[x], arc->color, coverageAt(distance, static_cast<float>(width)));
                } else {
                    const auto &l = std::get<LineStroke>(stroke);
                    const float distance = distanceFromLine(
                        static_cast<float>(x) + 0.5F - static_cast<float>(l.from.x()),
                        static_cast<float>(y) + 0.5F - static_cast<float>(l.from.y()),
                        l);
                    composeOver(
                        line[x], l.color, coverageAt(distance, static_cast<float>(l.width)));
                }
            }
        }
    return image;
}

/// The layer's image of the strokes, composed in `bands` bands of rows (0: as many as the
/// layer picks).
QImage layerImage(QSize size, const std::vector<Stroke> &strokes, int bands = 0)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    StrokeLayer layer(painter, size);
    layer.setBands(bands);
    for (const Stroke &stroke : strokes) {
        if (const auto *arc = std::get_if<ArcStroke>(&stroke)) {
            const auto &w = arc->widths;
            // The widths are passed as a braced list of three or of one. With another count just
            // the first would reach the layer, while referenceImage would paint them all.
            if (w.size() == 3)
                layer.strokeArc(arc->centre,
                                arc->radius,
                                arc->startDegrees,
                                arc->spanDegrees,
                                {w[0], w[1], w[2]},
                                arc->color);
            else
                layer.strokeArc(arc->centre,
                                arc->radius,
                                arc->startDegrees,
                                arc->spanDegrees,
                                {w[0]},
                                arc->color);
        } else {
            const auto &l = std::get<LineStroke>(stroke);
            layer.strokeLine(l.from, l.to, l.width, l.color);
        }
    }
    // Copied as it is, not composed over what the image holds.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    layer.drawOnto(painter);
    return image;
}

} // namespace per_pixel

namespace {

/// Arcs on a dozen circles, the first one again after all the others.
std::vector<per_pixel::Stroke> manyRadii()
{
    std::vector<per_pixel::Stroke> strokes;
    // The radii run 14, 17 and so on up to 47; at i = 12 the remainder is 0, so the last arc is
    // back on radius 14, now starting at 240 degrees.
    for (int i = 0; i <= 12; ++i)
        strokes.emplace_back(per_pixel::ArcStroke{
            {60.3, 58.7}, 14.0 + 3 * (i % 12), 20.0 * i, 50, {5}, QColor(20, 80, 200, 90)});
    return strokes;
}

struct ReferenceCase
{
    const char *name;
    std::vector<per_pixel::Stroke> strokes;
};

// The cases cover each branch of the reference: both directions, sweeps up to and above 180
// degrees, the full circle, caps, nested widths and a line without length.
std::vector<ReferenceCase> referenceCases()
{
    using namespace per_pixel;
    const QColor faint(20, 80, 200, 60);
    const QColor glow(29, 78, 216, 13);
    const QColor halfRed(220, 30, 30, 128);
    // The fractions keep the centre off the pixel grid, so the two sides of a stroke get different
    // coverage and a mirrored or half-pixel error shows.
    const QPointF mid(60.3, 58.7);

    // Some numbers sit on limits: a span of 0.0625 at radius 40 is about 0.04 pixels long, a width
    // of 24 at radius 10 reaches past the centre, and the arc around (10, 110) ends at x = -10,
    // outside the image.
    return {
        {"short clockwise arc", {ArcStroke{mid, 40, 100, -25, {12}, Qt::black}}},
        {"counterclockwise over three o'clock", {ArcStroke{mid, 40, -40, 100, {8}, halfRed}}},
        {"arc across nine o'clock", {ArcStroke{mid, 35, 160, 45, {10}, halfRed}}},
        {"arc across six and twelve", {ArcStroke{mid, 30, 60, 180, {9}, faint}}},
        {"longer than half the circle", {ArcStroke{mid, 40, 200, -250, {10}, halfRed}}},
        {"whole circle", {ArcStroke{mid, 44, 0, 360, {6}, faint}}},
        {"tiny span is all caps", {ArcStroke{mid, 40, 33.3, 0.0625, {12}, halfRed}}},
        {"nested translucent widths", {ArcStroke{mid, 36, 30, -70, {21, 15, 9}, glow}}},
        {"narrower than a pixel", {ArcStroke{mid, 40, 250, 40, {0.7}, Qt::black}}},
        {"wider than the radius", {ArcStroke{mid, 10, 20, 80, {24}, halfRed}}},
        {"cut by the image's edges", {ArcStroke{{10, 110}, 40, 0, 120, {12}, halfRed}}},
        {"overlapping strokes compose in order",
         {ArcStroke{mid, 36, 95, -40, {10}, halfRed},
          ArcStroke{mid, 40, 80, -30, {21, 15, 9}, faint},
          ArcStroke{mid, 38, 70, -50, {12}, glow}}},
        {"arcs on one circle, of one width and of another",
         {ArcStroke{mid, 38, 10, 50, {10}, halfRed},
          ArcStroke{mid, 38, 40, 70, {10}, faint},
          ArcStroke{mid, 38, 150, -100, {21, 15, 9}, glow},
          ArcStroke{mid, 38, 200, 30, {10}, Qt::black}}},
        {"arcs of more radii than the layer keeps the weights of", manyRadii()},
        {"lines", {LineStroke{mid, {110, 20}, 3, halfRed}, LineStroke{mid, {60.3, 115}, 3, faint}}},
        {"a point of a line", {LineStroke{mid, mid, 5, halfRed}}},
    };
}

TEST(StrokeLayerTest, EveryPixelMatchesAPlainPerPixelRasterizer)
{
    using namespace per_pixel;
    const std::vector<ReferenceCase> cases = referenceCases();
    const QSize size(120, 120);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage expected = referenceImage(size, c.strokes);
        const QImage actual = layerImage(size, c.strokes);
        int painted = 0;
        int unlike = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                painted += expected.pixel(x, y) != 0;
                // The count goes on for each differing pixel, but only the first three are
                // printed, which keeps a broken case readable.
                if (expected.pixel(x, y) != actual.pixel(x, y) && ++unlike <= 3)
                    ADD_FAILURE() << "at " << x << "," << y << std::hex << ": want "
                                  << expected.pixel(x, y) << ", got " << actual.pixel(x, y);
            }
        // Guards against two empty images agreeing. The dot of width 5 reaches pixel centres
        // within 3 of its own, about 28 pixels.
        EXPECT_GT(painted, 20);
        EXPECT_EQ(unlike, 0);
    }
}

// Bands of rows composed at once on several threads give the bytes of one band: bands of many
// rows, of one row each and more bands than the image has rows.
TEST(StrokeLayerTest, BandsOfRowsComposeTheBytesOfOneBand)
{
    using namespace per_pixel;
    const QSize size(120, 120);
    for (const ReferenceCase &c : referenceCases()) {
        SCOPED_TRACE(c.name);
        // This compares the layer with itself. The test above ties the band count the layer picks
        // on its own to the reference.
        const QImage oneBand = layerImage(size, c.strokes, 1);
        for (const int bands : {2, 3, 7, 120, 300}) {
            SCOPED_TRACE(bands);
            EXPECT_EQ(layerImage(size, c.strokes, bands), oneBand);
        }
    }
}

TEST(StrokeLayerTest, EveryWayOfComposingGivesTheBytesOfThePlainFormula)
{
    using namespace per_pixel;
    std::mt19937 random(7);
    const auto byte = [&] { return static_cast<unsigned>(random() % 256); };
    // Mostly the weights strokes give most: none and whole.
    const auto weightByte = [&] {
        // About 31% of the weights are 0 and as many 255; the rest are spread over the whole byte.
        const unsigned pick = byte();
        return pick < 80 ? 0U : pick < 160 ? 255U : byte();
    };
    const QColor colors[] = {QColor(20, 80, 200, 60),
                             QColor(29, 78, 216, 13),
                             Qt::black,
                             QColor(220, 30, 30, 255),
                             QColor(255, 255, 255, 1)};
    for (const QColor &color : colors)
        for (std::size_t layers = 1; layers <= maxLayers; ++layers) {
            SCOPED_TRACE(color.name(QColor::HexArgb).toStdString() + " " + std::to_string(layers));
            // Fifty fours are 200 pixels, enough for long runs as well as mixed weights.
            const std::size_t fours = 50;
            std::vector<QRgb> below(fours * 4);
            for (QRgb &pixel : below) {
                // Channels are drawn from 0 up to alpha, which keeps the pixel premultiplied;
                // otherwise the sums in composeOver could carry into the next channel. An alpha of
                // 0 takes the remainder by 1 and gives 0.
                const unsigned alpha = byte();
                pixel =
                    qRgba(byte() % (alpha + 1), byte() % (alpha + 1), byte() % (alpha + 1), alpha);
            }
            // A plane of weights per layer, a little longer than the fours.
            const std::size_t stride = fours + 3;
            std::vector<FourWeights> weights(stride * layers);
            for (FourWeights &four : weights)
                four = weightByte() | weightByte() << 8 | weightByte() << 16 | weightByte() << 24;

            std::vector<QRgb> expected = below;
            for (std::size_t pixel = 0; pixel < expected.size(); ++pixel)
                for (std::size_t layer = 0; layer < layers; ++layer) {
                    // Pixel 6 takes its weight from four 1, bits 16 to 23: the lowest byte belongs
                    // to the leftmost pixel.
                    const FourWeights four = weights[layer * stride + pixel / 4];
                    // Dividing by 255 undoes the scaling in composeOver, whose rounding returns
                    // the same byte weight.
                    composeOver(
                        expected[pixel], color, ((four >> (8 * (pixel % 4))) & 0xffU) / 255.0F);
                }
            for (const ComposeFours compose : composeFoursVariants()) {
                // Composing changes the pixels in place, so each routine starts from a fresh copy.
                std::vector<QRgb> actual = below;
                compose(
                    color.rgba64().premultiplied().toArgb32(),
                    actual.data(),
                    {.first = weights.data(), .fours = fours, .layers = layers, .stride = stride});
                EXPECT_EQ(actual, expected);
            }
        }
}

} // namespace
} // namespace tavrolo::clock_graph::internal
