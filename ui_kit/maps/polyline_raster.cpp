#include "ui_kit/maps/polyline_raster.h"

#include "ui_kit/kit/drawing_threads.h"
#include "ui_kit/kit/pixel_bytes.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrolo::maps {

namespace {

using kit::pixel_bytes::composedOver;
#if defined(__SSE2__)
using kit::pixel_bytes::lanesOver;
#endif

/// Pixels along a side of a tile: the lines are drawn tile by tile, so that the pixels and the
/// coverage being worked on stay in the nearest caches.
constexpr int tilePixels = 64;
/// Fewer segments are drawn on the calling thread alone.
constexpr std::size_t segmentsWorthThreads = 4096;

/// Rows below the image's top and columns beyond its sides that a clipped segment still reaches:
/// its cut end lies so far out that no pixel of the image sees that end's cap.
constexpr double clipSlack = 2.0;

// Whole pixels need neither std::floor nor std::ceil, which are calls on baseline x86-64.
int floorOf(float value)
{
    const auto whole = static_cast<int>(value);
    return whole - static_cast<int>(static_cast<float>(whole) > value);
}

int ceilingOf(float value)
{
    const auto whole = static_cast<int>(value);
    return whole + static_cast<int>(static_cast<float>(whole) < value);
}

/// The part of the segment a-b inside the rectangle (Liang-Barsky), or false when none is.
bool clipToRect(QPointF &a, QPointF &b, const QRectF &rect)
{
    const QPointF along = b - a;
    double enter = 0.0;
    double leave = 1.0;
    // The points a + t·along with t·p ≤ q.
    const auto within = [&](double p, double q) {
        if (p == 0.0)
            return q >= 0.0;
        const double t = q / p;
        if (p < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        return enter <= leave;
    };
    if (!within(-along.x(), a.x() - rect.left()) || !within(along.x(), rect.right() - a.x())
        || !within(-along.y(), a.y() - rect.top()) || !within(along.y(), rect.bottom() - a.y()))
        return false;
    const QPointF from = a;
    if (enter > 0.0)
        a = from + enter * along;
    if (leave < 1.0)
        b = from + leave * along;
    return true;
}

#if defined(__SSE2__)
/// The colour over four pixels with the four coverage bytes.
void composeFour(std::uint32_t *pixels, __m128i colour, std::uint32_t coverage)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i spread = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(coverage)), zero);
    spread = _mm_unpacklo_epi16(spread, spread); // c0 c0 c1 c1 c2 c2 c3 c3
    auto *at = reinterpret_cast<__m128i *>(pixels);
    const __m128i packed = _mm_loadu_si128(at);
    const __m128i low =
        lanesOver(_mm_unpacklo_epi8(packed, zero), colour, _mm_unpacklo_epi32(spread, spread));
    const __m128i high =
        lanesOver(_mm_unpackhi_epi8(packed, zero), colour, _mm_unpackhi_epi32(spread, spread));
    _mm_storeu_si128(at, _mm_packus_epi16(low, high));
}
#endif

/// The colour over `count` pixels with their coverage bytes.
void composeRun(std::uint32_t *pixels,
                const std::uint8_t *coverage,
                int count,
                std::uint32_t premultiplied)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i colour =
        _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(premultiplied)), _mm_setzero_si128());
    const bool opaque = (premultiplied >> 24) == 255;
    for (; i + 4 <= count; i += 4) {
        std::uint32_t four = 0;
        std::memcpy(&four, coverage + i, sizeof four);
        if (four == 0)
            continue;
        if (opaque && four == 0xffffffffU) {
            std::fill_n(pixels + i, 4, premultiplied);
            continue;
        }
        composeFour(pixels + i, colour, four);
    }
#endif
    for (; i < count; ++i) {
        if (coverage[i] != 0)
            pixels[i] = composedOver(pixels[i], premultiplied, coverage[i]);
    }
}

#if defined(__SSE2__)
/// A segment's values in all four lanes.
struct SegmentLanes
{
    __m128 dx;
    __m128 dy;
    /// How far along the segment the nearest point moves from one pixel to the next four on.
    __m128 step;
    /// 255 · reach + ½: the coverage byte is this less 255 · distance, truncated.
    __m128 scaledReach;
};

/// The coverage of four pixels at (px, py) from the segment's start, whose nearest points lie
/// `along` of the way along it before clamping, as four 32-bit weights.
__m128i weightsOfFour(__m128 px, __m128 py, __m128 along, const SegmentLanes &segment)
{
    const __m128 t = _mm_min_ps(_mm_max_ps(along, _mm_setzero_ps()), _mm_set1_ps(1.0F));
    const __m128 ex = _mm_sub_ps(px, _mm_mul_ps(t, segment.dx));
    const __m128 ey = _mm_sub_ps(py, _mm_mul_ps(t, segment.dy));
    const __m128 distance = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey)));
    const __m128 weight =
        _mm_sub_ps(segment.scaledReach, _mm_mul_ps(distance, _mm_set1_ps(255.0F)));
    return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(weight, _mm_set1_ps(0.5F)), _mm_set1_ps(255.5F)));
}

/// Raises the four coverage bytes at `at` to the low four of `bytes`.
void raiseFour(std::uint8_t *at, __m128i bytes)
{
    std::int32_t kept = 0;
    std::memcpy(&kept, at, sizeof kept);
    kept = _mm_cvtsi128_si32(_mm_max_epu8(bytes, _mm_cvtsi32_si128(kept)));
    std::memcpy(at, &kept, sizeof kept);
}

/// Raises the eight coverage bytes at `at` to the low eight of `bytes`.
void raiseEight(std::uint8_t *at, __m128i bytes)
{
    auto *eight = reinterpret_cast<__m128i *>(at);
    _mm_storel_epi64(eight, _mm_max_epu8(bytes, _mm_loadl_epi64(eight)));
}
#endif

} // namespace

/// A segment in device pixels relative to the image, with the distance from it where coverage
/// ends: a pixel whose centre lies d from the segment is covered by reach − d, within 0..1.
struct PolylineRaster::Segment
{
    float ax = 0;
    float ay = 0;
    float dx = 0;
    float dy = 0;
    /// 1 / |d|², or 0 for a point (or a length of no pixel fraction that counts).
    float inverseLengthSquared = 0;
    float reach = 0;
    std::uint32_t stroke = 0;
};

/// The coverage of one stroke within a tile, a byte a pixel, and the columns of each row that
/// may hold some.
struct PolylineRaster::Tile
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::array<std::uint8_t, tilePixels * tilePixels> coverage{};
    std::array<int, tilePixels> rowFrom{};
    std::array<int, tilePixels> rowTo{};
    int firstRow = tilePixels;
    int lastRow = -1;

    void clearRows()
    {
        rowFrom.fill(tilePixels);
        rowTo.fill(-1);
        firstRow = tilePixels;
        lastRow = -1;
    }
};

PolylineRaster::PolylineRaster() = default;

PolylineRaster::~PolylineRaster() = default;

bool PolylineRaster::attach(const QPainter &painter)
{
    detach();
    QPaintDevice *device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image)
        return false;
    auto *image = static_cast<QImage *>(device);
    if (image->format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || painter.opacity() != 1.0 || painter.hasClipping())
        return false;
    // Logical to device pixels, the image's pixel ratio included.
    const QTransform transform = painter.combinedTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() != transform.m22()
        || transform.m11() <= 0)
        return false;
    attach(*image, transform.m11(), QPointF(transform.dx(), transform.dy()));
    return true;
}

void PolylineRaster::attach(QImage &image, double scale, QPointF origin)
{
    detach();
    m_pixels = image.bits();
    m_bytesPerLine = image.bytesPerLine();
    m_width = image.width();
    m_height = image.height();
    m_scale = scale;
    m_origin = origin;
    m_tileColumns = (m_width + tilePixels - 1) / tilePixels;
    m_tileRows = (m_height + tilePixels - 1) / tilePixels;
}

void PolylineRaster::detach()
{
    m_segments.clear();
    m_colours.clear();
    m_pixels = nullptr;
    m_width = 0;
    m_height = 0;
}

void PolylineRaster::stroke(std::span<const QPointF> points, double width, const QColor &color)
{
    if (m_pixels == nullptr)
        return;
    std::vector<QPointF> &device = m_devicePoints;
    device.clear();
    for (const QPointF &point : points) {
        const QPointF at = point * m_scale + m_origin;
        if (std::isfinite(at.x()) && std::isfinite(at.y()))
            device.push_back(at);
    }
    if (device.empty())
        return;
    const auto stroke = static_cast<std::uint32_t>(m_colours.size());
    m_colours.push_back(color.rgba64().premultiplied().toArgb32());
    const double reach = width * m_scale / 2 + 0.5;
    const QRectF bounds =
        QRectF(0, 0, m_width, m_height)
            .adjusted(-reach - clipSlack, -reach - clipSlack, reach + clipSlack, reach + clipSlack);
    const auto add = [&](QPointF a, QPointF b) {
        if (!clipToRect(a, b, bounds))
            return;
        const QPointF along = b - a;
        const double lengthSquared = QPointF::dotProduct(along, along);
        m_segments.push_back(
            {static_cast<float>(a.x()),
             static_cast<float>(a.y()),
             static_cast<float>(along.x()),
             static_cast<float>(along.y()),
             lengthSquared > 1e-12 ? static_cast<float>(1.0 / lengthSquared) : 0.0F,
             static_cast<float>(reach),
             stroke});
    };
    // Segments of no length add nothing their neighbours' round ends do not.
    bool drawn = false;
    for (std::size_t i = 1; i < device.size(); ++i) {
        if (device[i].x() == device[i - 1].x() && device[i].y() == device[i - 1].y())
            continue;
        add(device[i - 1], device[i]);
        drawn = true;
    }
    if (!drawn)
        add(device.front(), device.front());
}

PolylineRaster::TileRange PolylineRaster::tilesOf(const Segment &segment) const
{
    const float left = std::min(segment.ax, segment.ax + segment.dx) - segment.reach;
    const float right = std::max(segment.ax, segment.ax + segment.dx) + segment.reach;
    const float top = std::min(segment.ay, segment.ay + segment.dy) - segment.reach;
    const float bottom = std::max(segment.ay, segment.ay + segment.dy) + segment.reach;
    return {std::max(0, floorOf(left) / tilePixels),
            std::min(m_tileColumns - 1, floorOf(right) / tilePixels),
            std::max(0, floorOf(top) / tilePixels),
            std::min(m_tileRows - 1, floorOf(bottom) / tilePixels)};
}

void PolylineRaster::flush()
{
    if (m_segments.empty())
        return;
    // The segments by tile, each tile's in the order given: counted, then placed.
    const auto tiles =
        static_cast<std::size_t>(m_tileColumns) * static_cast<std::size_t>(m_tileRows);
    m_tileStarts.assign(tiles + 1, 0);
    const auto eachTile = [&](const Segment &segment, const auto &visit) {
        const TileRange range = tilesOf(segment);
        for (int row = range.firstRow; row <= range.lastRow; ++row) {
            for (int column = range.firstColumn; column <= range.lastColumn; ++column)
                visit(static_cast<std::size_t>(row * m_tileColumns + column));
        }
    };
    for (const Segment &segment : m_segments)
        eachTile(segment, [&](std::size_t tile) { ++m_tileStarts[tile + 1]; });
    for (std::size_t tile = 0; tile < tiles; ++tile)
        m_tileStarts[tile + 1] += m_tileStarts[tile];
    m_tileOrder.resize(m_tileStarts.back());
    m_placed.assign(m_tileStarts.begin(), m_tileStarts.end() - 1);
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        eachTile(m_segments[i], [&](std::size_t tile) {
            m_tileOrder[m_placed[tile]++] = static_cast<std::uint32_t>(i);
        });
    }

    // Tiles hold pixels of their own: rows of them are drawn at once on the pool's threads.
    const auto drawRow = [this](int row) {
        auto tile = std::make_unique<Tile>();
        tile->clearRows();
        for (int column = 0; column < m_tileColumns; ++column)
            drawTile(*tile, row * m_tileColumns + column);
    };
    if (m_segments.size() < segmentsWorthThreads) {
        for (int row = 0; row < m_tileRows; ++row)
            drawRow(row);
    } else {
        kit::drawInParallel(m_tileRows, drawRow);
    }
    m_segments.clear();
    m_colours.clear();
}

void PolylineRaster::drawTile(Tile &tile, int index) const
{
    const auto at = static_cast<std::size_t>(index);
    const std::span<const std::uint32_t> segments(m_tileOrder.data() + m_tileStarts[at],
                                                  m_tileOrder.data() + m_tileStarts[at + 1]);
    if (segments.empty())
        return;
    tile.left = index % m_tileColumns * tilePixels;
    tile.top = index / m_tileColumns * tilePixels;
    tile.width = std::min(tilePixels, m_width - tile.left);
    tile.height = std::min(tilePixels, m_height - tile.top);
    // The segments of a stroke lie together, strokes in the order given.
    std::uint32_t stroke = m_segments[segments.front()].stroke;
    for (const std::uint32_t next : segments) {
        const Segment &segment = m_segments[next];
        if (segment.stroke != stroke) {
            compose(tile, m_colours[stroke]);
            stroke = segment.stroke;
        }
        cover(tile, segment);
    }
    compose(tile, m_colours[stroke]);
}

void PolylineRaster::cover(Tile &tile, const Segment &s) const
{
    // In the tile's pixels; locals, so that the writes of coverage bytes do not make the
    // compiler read them anew.
    const float ax = s.ax - static_cast<float>(tile.left);
    const float ay = s.ay - static_cast<float>(tile.top);
    const float dx = s.dx;
    const float dy = s.dy;
    const float reach = s.reach;
    const float top = std::min(ay, ay + dy) - reach;
    const float bottom = std::max(ay, ay + dy) + reach;
    const int firstRow = std::max(0, ceilingOf(top - 0.5F));
    const int lastRow = std::min(tile.height - 1, floorOf(bottom - 0.5F));
    tile.firstRow = std::min(tile.firstRow, firstRow);
    tile.lastRow = std::max(tile.lastRow, lastRow);
    const bool level = std::abs(dy) < 1e-6F;
    const float inverseDy = level ? 0.0F : 1.0F / dy;
#if defined(__SSE2__)
    const SegmentLanes lanes{_mm_set1_ps(dx),
                             _mm_set1_ps(dy),
                             _mm_set1_ps(4 * dx * s.inverseLengthSquared),
                             _mm_set1_ps(255 * reach + 0.5F)};
    const __m128 inverseLengthSquared = _mm_set1_ps(s.inverseLengthSquared);
    const __m128 steps = _mm_setr_ps(0.5F, 1.5F, 2.5F, 3.5F);
#endif
    for (int y = firstRow; y <= lastRow; ++y) {
        const float ry = static_cast<float>(y) + 0.5F - ay;
        // The columns near the stretch of the segment within the reach of the row.
        float enter = 0.0F;
        float leave = 1.0F;
        if (!level) {
            enter = std::clamp((ry - reach) * inverseDy, 0.0F, 1.0F);
            leave = std::clamp((ry + reach) * inverseDy, 0.0F, 1.0F);
        }
        const float x0 = ax + enter * dx;
        const float x1 = ax + leave * dx;
        const int from = std::max(0, ceilingOf(std::min(x0, x1) - reach - 0.5F)) & ~3;
        const int to = std::min(tile.width - 1, floorOf(std::max(x0, x1) + reach - 0.5F));
        if (from > to)
            continue;
        std::uint8_t *row = tile.coverage.data() + static_cast<std::ptrdiff_t>(y) * tilePixels;
        tile.rowFrom[static_cast<std::size_t>(y)] =
            std::min(tile.rowFrom[static_cast<std::size_t>(y)], from);
        tile.rowTo[static_cast<std::size_t>(y)] =
            std::max(tile.rowTo[static_cast<std::size_t>(y)], to);
#if defined(__SSE2__)
        const __m128 py = _mm_set1_ps(ry);
        __m128 px = _mm_add_ps(_mm_set1_ps(static_cast<float>(from) - ax), steps);
        __m128 along = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(px, lanes.dx), _mm_mul_ps(py, lanes.dy)),
                                  inverseLengthSquared);
        int x = from;
        // Eight pixels a round, two independent fours: the row's few rounds overlap better.
        for (; x + 4 <= to; x += 8) {
            const __m128i low = weightsOfFour(px, py, along, lanes);
            const __m128i high = weightsOfFour(
                _mm_add_ps(px, _mm_set1_ps(4.0F)), py, _mm_add_ps(along, lanes.step), lanes);
            raiseEight(row + x, _mm_packus_epi16(_mm_packs_epi32(low, high), _mm_setzero_si128()));
            px = _mm_add_ps(px, _mm_set1_ps(8.0F));
            along = _mm_add_ps(along, _mm_add_ps(lanes.step, lanes.step));
        }
        if (x <= to) {
            const __m128i four = weightsOfFour(px, py, along, lanes);
            raiseFour(row + x, _mm_packus_epi16(_mm_packs_epi32(four, four), _mm_setzero_si128()));
        }
#else
        for (int x = from; x <= (to | 3); ++x) {
            const float px = static_cast<float>(x) + 0.5F - ax;
            const float t = std::clamp((px * dx + ry * dy) * s.inverseLengthSquared, 0.0F, 1.0F);
            const float distance = std::hypot(px - t * dx, ry - t * dy);
            const auto weight =
                static_cast<std::uint8_t>(std::clamp(reach - distance, 0.0F, 1.0F) * 255.0F + 0.5F);
            row[x] = std::max(row[x], weight);
        }
#endif
    }
}

void PolylineRaster::compose(Tile &tile, std::uint32_t premultiplied) const
{
    for (int y = tile.firstRow; y <= tile.lastRow; ++y) {
        const auto at = static_cast<std::size_t>(y);
        const int from = tile.rowFrom[at];
        const int to = std::min(tile.rowTo[at] | 3, tile.width - 1);
        if (from > to)
            continue;
        std::uint8_t *coverage = tile.coverage.data() + at * tilePixels;
        auto *pixels = reinterpret_cast<std::uint32_t *>(
                           m_pixels + static_cast<std::ptrdiff_t>(tile.top + y) * m_bytesPerLine)
                       + tile.left;
        composeRun(pixels + from, coverage + from, to - from + 1, premultiplied);
        std::fill(coverage + from, coverage + (tile.rowTo[at] | 3) + 1, std::uint8_t{0});
    }
    tile.clearRows();
}

} // namespace tavrolo::maps
