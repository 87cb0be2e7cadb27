#include "tavrolo_ui_library/clock_graph/internal/stroke_layer.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrolo::clock_graph::internal {

namespace {

// std::ceil and std::floor are library calls on the baseline instruction set: whole pixels
// within the image need neither.
int ceilingOf(double value)
{
    const auto whole = static_cast<int>(value);
    return whole + static_cast<int>(whole < value);
}

int floorOf(double value)
{
    const auto whole = static_cast<int>(value);
    return whole - static_cast<int>(whole > value);
}

/// The screen direction (y down) of a QPainter arc angle.
QPointF directionAt(double degrees)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    return {std::cos(radians), -std::sin(radians)};
}

/// Whether the direction (x, y) lies within the counterclockwise sweep from `from` to `to`.
bool withinSweep(float x, float y, QPointF from, QPointF to, double sweepDegrees)
{
    // Screen y points down, so a counterclockwise turn has a negative cross product.
    const bool afterFrom = from.x() * y - from.y() * x <= 0;
    const bool beforeTo = x * to.y() - y * to.x() <= 0;
    return sweepDegrees <= 180 ? afterFrom && beforeTo : afterFrom || beforeTo;
}

// Source over as QPainter's raster engine composes a solid colour with a coverage, in whole
// bytes so that many faint strokes build up to the same shade: byteMultiply(x, f) is x·f/255
// rounded, per byte, as (t + t/256 + 128)/256 for t = x·f. The vector code below does the same
// per byte in 16-bit lanes.
#if !defined(__SSE2__)
/// Coverage of a pixel whose centre lies `distance` from the middle of a stroke of `width`.
float strokeCoverage(float distance, float width)
{
    return std::clamp(width / 2 + 0.5F - distance, 0.0F, 1.0F);
}

QRgb byteMultiply(QRgb x, unsigned factor)
{
    unsigned low = (x & 0xff00ffU) * factor;
    low = ((low + ((low >> 8) & 0xff00ffU) + 0x800080U) >> 8) & 0xff00ffU;
    unsigned high = ((x >> 8) & 0xff00ffU) * factor;
    high = (high + ((high >> 8) & 0xff00ffU) + 0x800080U) & 0xff00ff00U;
    return high | low;
}

/// Source over with a byte weight: a zero weight leaves the pixel as it is.
QRgb composedOver(QRgb below, QRgb premultiplied, unsigned weight)
{
    const QRgb source = byteMultiply(premultiplied, weight);
    return source + byteMultiply(below, qAlpha(~source));
}
#endif

/// Pixels worked on at a time, in plain loops over arrays that compilers turn into vector code.
constexpr int blockSize = 16;
constexpr std::size_t maxWidths = 4;
using Block = std::array<float, blockSize>;
using Weights = std::array<std::int32_t, blockSize>;

/// The square roots of the first `size` values (and of the few after them up to a multiple of 4).
void sqrtOf(Block &values, int size)
{
#if defined(__SSE2__)
    for (int i = 0; i < size; i += 4)
        _mm_storeu_ps(&values[i], _mm_sqrt_ps(_mm_loadu_ps(&values[i])));
#else
    for (int i = 0; i < size; ++i)
        values[i] = std::sqrt(values[i]);
#endif
}

/// The byte weights of the first `size` pixels (and of the few after them up to a multiple of 4)
/// at `distances` from the middle of a stroke of `width`.
void weigh(const Block &distances, int size, float width, Weights &weights)
{
#if defined(__SSE2__)
    const __m128 half = _mm_set1_ps(width / 2 + 0.5F);
    for (int i = 0; i < size; i += 4) {
        // strokeCoverage, and the weight rounded as composedOver did.
        const __m128 coverage =
            _mm_min_ps(_mm_max_ps(_mm_sub_ps(half, _mm_loadu_ps(&distances[i])), _mm_setzero_ps()),
                       _mm_set1_ps(1.0F));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(&weights[i]),
                         _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(coverage, _mm_set1_ps(255.0F)),
                                                     _mm_set1_ps(0.5F))));
    }
#else
    for (int i = 0; i < size; ++i)
        weights[i] = static_cast<std::int32_t>(strokeCoverage(distances[i], width) * 255 + 0.5F);
#endif
}

#if defined(__SSE2__)
/// byteMultiply on 16-bit lanes holding one byte each.
__m128i lanesMultiplied(__m128i lanes, __m128i factors)
{
    const __m128i product = _mm_mullo_epi16(lanes, factors);
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), _mm_set1_epi16(0x80)), 8);
}

/// composedOver on two pixels unpacked to 16-bit lanes, with each one's weight in its four.
__m128i lanesComposed(__m128i below, __m128i source, __m128i weights)
{
    const __m128i weighted = lanesMultiplied(source, weights);
    const __m128i alpha =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(weighted, 0xff), 0xff); // each pixel's alpha
    return _mm_add_epi16(weighted,
                         lanesMultiplied(below, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
}
#endif

#if defined(__SSE2__)
/// Four pixels' weights, each in four 16-bit lanes: those of the first two and of the last two.
struct SpreadWeights
{
    __m128i low;
    __m128i high;
};

SpreadWeights spreadWeights(__m128i weights)
{
    const __m128i pairs = _mm_packs_epi32(weights, weights);  // w0 w1 w2 w3 …
    const __m128i doubled = _mm_unpacklo_epi16(pairs, pairs); // w0 w0 w1 w1 …
    return {_mm_unpacklo_epi32(doubled, doubled), _mm_unpackhi_epi32(doubled, doubled)};
}

/// `premultiplied` over four pixels once for every layer of weights, starting at `first`.
void composeFour(QRgb *pixels, __m128i source, std::span<const Weights> layers, int first)
{
    const __m128i zero = _mm_setzero_si128();
    auto *at = reinterpret_cast<__m128i *>(pixels);
    const __m128i packed = _mm_loadu_si128(at);
    __m128i low = _mm_unpacklo_epi8(packed, zero);
    __m128i high = _mm_unpackhi_epi8(packed, zero);
    bool changed = false;
    for (const Weights &weights : layers) {
        const __m128i four = _mm_loadu_si128(
            reinterpret_cast<const __m128i *>(&weights[static_cast<std::size_t>(first)]));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, zero)) == 0xffff)
            continue; // a zero weight leaves a pixel as it is
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, _mm_set1_epi32(255))) == 0xffff) {
            // Whole: the colour itself over what is kept of the pixel.
            const __m128i keep = _mm_sub_epi16(
                _mm_set1_epi16(255), _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xff), 0xff));
            low = _mm_add_epi16(source, lanesMultiplied(low, keep));
            high = _mm_add_epi16(source, lanesMultiplied(high, keep));
            changed = true;
            continue;
        }
        const auto [lowWeights, highWeights] = spreadWeights(four);
        low = lanesComposed(low, source, lowWeights);
        high = lanesComposed(high, source, highWeights);
        changed = true;
    }
    if (changed)
        _mm_storeu_si128(at, _mm_packus_epi16(low, high));
}
#endif

/// `premultiplied` over the first `size` pixels of `line`, once for every layer of weights in
/// turn.
void composeBlock(QRgb *line, int size, QRgb premultiplied, std::span<const Weights> layers)
{
#if defined(__SSE2__)
    const __m128i source =
        _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(premultiplied)), _mm_setzero_si128());
    int i = 0;
    for (; i + 4 <= size; i += 4)
        composeFour(line + i, source, layers, i);
    if (i < size) {
        std::array<QRgb, 4> rest{};
        std::copy(line + i, line + size, rest.begin());
        composeFour(rest.data(), source, layers, i);
        std::copy(rest.begin(), rest.begin() + (size - i), line + i);
    }
#else
    for (const Weights &weights : layers)
        for (int i = 0; i < size; ++i)
            line[i] = composedOver(line[i], premultiplied, static_cast<unsigned>(weights[i]));
#endif
}

} // namespace

StrokeLayer::StrokeLayer(const QPainter &painter, QSizeF canvas)
{
    const QTransform &world = painter.worldTransform();
    const double deviceRatio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    m_scale = deviceRatio * world.m11();
    const QPointF origin = world.map(QPointF()) * deviceRatio;
    m_devicePosition = {std::floor(origin.x()), std::floor(origin.y())};
    m_originInLayer = origin - m_devicePosition;
    m_image = QImage(static_cast<int>(std::ceil(canvas.width() * m_scale + m_originInLayer.x())),
                     static_cast<int>(std::ceil(canvas.height() * m_scale + m_originInLayer.y())),
                     QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::transparent);
}

QPointF StrokeLayer::toPixels(QPointF logical) const
{
    return logical * m_scale + m_originInLayer;
}

template<typename Spans, typename Distances>
void StrokeLayer::compose(QRectF rows,
                          const QColor &color,
                          std::span<const float> widths,
                          Spans spansOfRow,
                          Distances distancesOf)
{
    const QRgb premultiplied = color.rgba64().premultiplied().toArgb32();
    const int firstRow = std::max(0, static_cast<int>(std::floor(rows.top())));
    const int lastRow = std::min(m_image.height() - 1, static_cast<int>(std::ceil(rows.bottom())));
    const int firstColumn = std::max(0, static_cast<int>(std::floor(rows.left())));
    const int lastColumn = std::min(m_image.width() - 1, static_cast<int>(std::ceil(rows.right())));
    uchar *pixels = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    Block distances{};
    std::array<Weights, maxWidths> weights{};
    const std::span<const Weights> layers(weights.data(), widths.size());
    for (int y = firstRow; y <= lastRow; ++y) {
        auto *line = reinterpret_cast<QRgb *>(pixels + y * stride);
        spansOfRow(y, [&](double fromX, double toX) {
            const int from = std::max(firstColumn, ceilingOf(std::max(fromX, -1e9) - 0.5));
            const int to = std::min(lastColumn, floorOf(std::min(toX, 1e9) - 0.5));
            for (int x = from; x <= to; x += blockSize) {
                const int size = std::min(blockSize, to - x + 1);
                distancesOf(x, y, size, distances);
                for (std::size_t width = 0; width < widths.size(); ++width)
                    weigh(distances, size, widths[width], weights.at(width));
                composeBlock(line + x, size, premultiplied, layers);
            }
        });
    }
}

namespace {

/// The pixel centres of row `dy` (relative to the centre) between the circles of radii `inner`
/// and `outer` on the side `sign` (-1 left, 1 right) of the centre, as an x interval.
std::pair<double, double> ringInterval(double dy, double inner, double outer, double sign)
{
    if (std::abs(dy) >= outer)
        return {1, 0};
    const double far = std::sqrt(outer * outer - dy * dy);
    const double near = std::abs(dy) < inner ? std::sqrt(inner * inner - dy * dy) : -far;
    return sign < 0 ? std::pair{-far, -near} : std::pair{near, far};
}

/// The x interval of row `dy` within `slack` of the half plane on the counterclockwise side of
/// the direction `from` through the centre (y down): from.x·dy − from.y·x ≤ slack.
std::pair<double, double> halfPlaneInterval(QPointF from, double dy, double slack = 0)
{
    constexpr double unbounded = 1e9;
    const double bound = from.x() * dy - slack;
    if (std::abs(from.y()) < 1e-12)
        return bound <= 0 ? std::pair{-unbounded, unbounded} : std::pair{1.0, 0.0};
    return from.y() > 0 ? std::pair{bound / from.y(), unbounded}
                        : std::pair{-unbounded, bound / from.y()};
}

std::pair<double, double> intersected(std::pair<double, double> a, std::pair<double, double> b)
{
    return {std::max(a.first, b.first), std::min(a.second, b.second)};
}

} // namespace

void StrokeLayer::strokeArc(QPointF centre,
                            double radius,
                            double startDegrees,
                            double spanDegrees,
                            std::initializer_list<double> widths,
                            const QColor &color)
{
    const QPointF c = toPixels(centre);
    const auto r = static_cast<float>(radius * m_scale);
    // The widest sets the reach.
    const auto w = static_cast<float>(std::ranges::max(widths) * m_scale);
    std::array<float, maxWidths> scaledWidths{};
    int count = 0;
    for (const double width : widths)
        if (count < static_cast<int>(scaledWidths.size()))
            scaledWidths.at(count++) = static_cast<float>(width * m_scale);
    const double reach = w / 2.0 + 0.5; // beyond it a pixel centre has no coverage
    const double sweep = std::abs(spanDegrees);
    const double from = spanDegrees < 0 ? startDegrees + spanDegrees : startDegrees;
    const QPointF fromDirection = directionAt(from);
    const QPointF toDirection = directionAt(from + sweep);
    const QPointF fromEnd = c + r * fromDirection;
    const QPointF toEnd = c + r * toDirection;
    const bool fullCircle = sweep >= 360;

    const double outer = r + reach;
    const double inner = r - reach;
    QRectF bounds = QRectF(fromEnd, toEnd).normalized().adjusted(-reach, -reach, reach, reach);
    for (int quarter = 0; quarter < 4; ++quarter) {
        const QPointF axis = directionAt(90.0 * quarter);
        if (fullCircle
            || withinSweep(static_cast<float>(axis.x()),
                           static_cast<float>(axis.y()),
                           fromDirection,
                           toDirection,
                           sweep))
            bounds |= QRectF(c + outer * axis, QSizeF(0, 0)).adjusted(-1, -1, 1, 1);
    }
    // Within the sweep widened by the reach on both sides, which holds the round caps.
    const auto sweepOfRow = [&](double dy) -> std::pair<double, double> {
        if (fullCircle || sweep > 180)
            return {-1e9, 1e9};
        return intersected(halfPlaneInterval(fromDirection, dy, reach),
                           halfPlaneInterval(-toDirection, dy, reach));
    };
    const auto spansOfRow = [&](int y, const auto &visit) {
        const double dy = y + 0.5 - c.y();
        const auto widenedSweep = sweepOfRow(dy);
        for (const double side : {-1.0, 1.0}) {
            const auto [left, right] =
                intersected(ringInterval(dy, inner, outer, side), widenedSweep);
            if (left <= right)
                visit(c.x() + left, c.x() + right);
            if (std::abs(dy) >= inner)
                break; // one interval spans both sides
        }
    };
    const auto cx = static_cast<float>(c.x());
    const auto cy = static_cast<float>(c.y());
    const auto fromX = static_cast<float>(fromEnd.x());
    const auto fromY = static_cast<float>(fromEnd.y());
    const auto toX = static_cast<float>(toEnd.x());
    const auto toY = static_cast<float>(toEnd.y());
    // Within the sweep a pixel lies as far from the arc as from its circle, beyond it as far as
    // from the nearer end.
    // The pixel centres of a row that are inside the sweep by more than rounding could move
    // them, measured from the centre: they need no test.
    const auto surelyWithinOfRow = [&](double dy) -> std::pair<double, double> {
        constexpr double margin = 1e-2;
        if (fullCircle)
            return {-1e9, 1e9};
        if (sweep > 180)
            return {1, 0};
        return intersected(halfPlaneInterval(fromDirection, dy, -margin),
                           halfPlaneInterval(-toDirection, dy, -margin));
    };
    int insideRow = -1;
    std::pair<double, double> inside;
    const auto distancesOf = [&](int x, int y, int size, Block &distances) {
        const float py = static_cast<float>(y) + 0.5F - cy;
        if (y != insideRow) {
            insideRow = y;
            inside = surelyWithinOfRow(y + 0.5 - c.y());
        }
        const auto [insideFrom, insideTo] = inside;
        if (x + 0.5 - c.x() >= insideFrom && x + size - 0.5 - c.x() <= insideTo) {
            for (int i = 0; i < size; ++i) {
                const float px = static_cast<float>(x + i) + 0.5F - cx;
                distances[i] = px * px + py * py;
            }
            sqrtOf(distances, size);
            for (int i = 0; i < size; ++i)
                distances[i] = std::abs(distances[i] - r);
            return;
        }
#if defined(__SSE2__)
        const __m128 sign = _mm_set1_ps(-0.0F);
        const __m128 pyv = _mm_set1_ps(py);
        const __m128d pyd = _mm_set1_pd(py);
        const float fromDy = py + cy - fromY;
        const float toDy = py + cy - toY;
        for (int i = 0; i < size; i += 4) {
            const __m128 px = _mm_sub_ps(
                _mm_add_ps(_mm_cvtepi32_ps(_mm_setr_epi32(x + i, x + i + 1, x + i + 2, x + i + 3)),
                           _mm_set1_ps(0.5F)),
                _mm_set1_ps(cx));
            const __m128 onCircle = _mm_andnot_ps(
                sign,
                _mm_sub_ps(_mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(px, px), _mm_mul_ps(pyv, pyv))),
                           _mm_set1_ps(r)));
            const __m128 atX = _mm_add_ps(px, _mm_set1_ps(cx));
            const auto fromEndAt = [&](float endX, float dy) {
                const __m128 dx = _mm_sub_ps(atX, _mm_set1_ps(endX));
                return _mm_sqrt_ps(
                    _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(_mm_set1_ps(dy), _mm_set1_ps(dy))));
            };
            const __m128 nearerEnd = _mm_min_ps(fromEndAt(fromX, fromDy), fromEndAt(toX, toDy));
            // withinSweep, in doubles as it works, two pixels at a time.
            const auto withinAt = [&](__m128d pxd) {
                const __m128d zero = _mm_setzero_pd();
                const __m128d afterFrom =
                    _mm_cmple_pd(_mm_sub_pd(_mm_mul_pd(_mm_set1_pd(fromDirection.x()), pyd),
                                            _mm_mul_pd(_mm_set1_pd(fromDirection.y()), pxd)),
                                 zero);
                const __m128d beforeTo =
                    _mm_cmple_pd(_mm_sub_pd(_mm_mul_pd(pxd, _mm_set1_pd(toDirection.y())),
                                            _mm_mul_pd(pyd, _mm_set1_pd(toDirection.x()))),
                                 zero);
                return sweep <= 180 ? _mm_and_pd(afterFrom, beforeTo)
                                    : _mm_or_pd(afterFrom, beforeTo);
            };
            const __m128d low = withinAt(_mm_cvtps_pd(px));
            const __m128d high = withinAt(_mm_cvtps_pd(_mm_movehl_ps(px, px)));
            const __m128 within =
                fullCircle ? _mm_castsi128_ps(_mm_set1_epi32(-1))
                           : _mm_shuffle_ps(_mm_castpd_ps(low), _mm_castpd_ps(high), 0x88);
            _mm_storeu_ps(
                &distances[i],
                _mm_or_ps(_mm_and_ps(within, onCircle), _mm_andnot_ps(within, nearerEnd)));
        }
#else
        Block px{};
        std::array<bool, blockSize> within{};
        bool anyBeyond = false;
        for (int i = 0; i < size; ++i) {
            px[i] = static_cast<float>(x + i) + 0.5F - cx;
            distances[i] = px[i] * px[i] + py * py;
            within[i] = fullCircle || withinSweep(px[i], py, fromDirection, toDirection, sweep);
            anyBeyond = anyBeyond || !within[i];
        }
        sqrtOf(distances, size);
        for (int i = 0; i < size; ++i)
            distances[i] = std::abs(distances[i] - r);
        if (!anyBeyond)
            return;
        Block fromNear{};
        Block toNear{};
        const float fromDy = py + cy - fromY;
        const float toDy = py + cy - toY;
        for (int i = 0; i < size; ++i) {
            const float fromDx = px[i] + cx - fromX;
            const float toDx = px[i] + cx - toX;
            fromNear[i] = fromDx * fromDx + fromDy * fromDy;
            toNear[i] = toDx * toDx + toDy * toDy;
        }
        sqrtOf(fromNear, size);
        sqrtOf(toNear, size);
        for (int i = 0; i < size; ++i)
            if (!within[i])
                distances[i] = std::min(fromNear[i], toNear[i]);
#endif
    };
    compose(bounds, color, std::span(scaledWidths.data(), count), spansOfRow, distancesOf);
}

void StrokeLayer::strokeLine(QPointF from, QPointF to, double width, const QColor &color)
{
    const QPointF a = toPixels(from);
    const QPointF b = toPixels(to);
    const auto w = static_cast<float>(width * m_scale);
    const double reach = w / 2.0 + 0.5;
    const QRectF bounds = QRectF(a, b).normalized().adjusted(-reach, -reach, reach, reach);
    const QPointF along = b - a;
    const auto spansOfRow = [&](int y, const auto &visit) {
        const double top = y + 0.5 - reach;
        const double bottom = y + 0.5 + reach;
        double t0 = 0;
        double t1 = 1;
        if (std::abs(along.y()) > 1e-9) {
            t0 = std::clamp((top - a.y()) / along.y(), 0.0, 1.0);
            t1 = std::clamp((bottom - a.y()) / along.y(), 0.0, 1.0);
        }
        const double x0 = a.x() + t0 * along.x();
        const double x1 = a.x() + t1 * along.x();
        visit(std::min(x0, x1) - reach, std::max(x0, x1) + reach);
    };
    const auto lengthSquared = static_cast<float>(QPointF::dotProduct(along, along));
    const auto ax = static_cast<float>(a.x());
    const auto ay = static_cast<float>(a.y());
    const auto alongX = static_cast<float>(along.x());
    const auto alongY = static_cast<float>(along.y());
    // From the nearest point of the segment.
    const auto distancesOf = [&](int x, int y, int size, Block &distances) {
        const float py = static_cast<float>(y) + 0.5F - ay;
#if defined(__SSE2__)
        const __m128 pyv = _mm_set1_ps(py);
        for (int i = 0; i < size; i += 4) {
            const __m128 px = _mm_sub_ps(
                _mm_add_ps(_mm_cvtepi32_ps(_mm_setr_epi32(x + i, x + i + 1, x + i + 2, x + i + 3)),
                           _mm_set1_ps(0.5F)),
                _mm_set1_ps(ax));
            const __m128 t =
                lengthSquared > 0 ? _mm_min_ps(
                    _mm_max_ps(_mm_div_ps(_mm_add_ps(_mm_mul_ps(px, _mm_set1_ps(alongX)),
                                                     _mm_mul_ps(pyv, _mm_set1_ps(alongY))),
                                          _mm_set1_ps(lengthSquared)),
                               _mm_setzero_ps()),
                    _mm_set1_ps(1.0F))
                                  : _mm_setzero_ps();
            const __m128 dx = _mm_sub_ps(px, _mm_mul_ps(t, _mm_set1_ps(alongX)));
            const __m128 dy = _mm_sub_ps(pyv, _mm_mul_ps(t, _mm_set1_ps(alongY)));
            _mm_storeu_ps(&distances[i],
                          _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy))));
        }
#else
        for (int i = 0; i < size; ++i) {
            const float px = static_cast<float>(x + i) + 0.5F - ax;
            const float t =
                lengthSquared > 0
                    ? std::clamp((px * alongX + py * alongY) / lengthSquared, 0.0F, 1.0F)
                    : 0.0F;
            const float dx = px - t * alongX;
            const float dy = py - t * alongY;
            distances[i] = dx * dx + dy * dy;
        }
        sqrtOf(distances, size);
#endif
    };
    const std::array widths{w};
    compose(bounds, color, widths, spansOfRow, distancesOf);
}

void StrokeLayer::drawOnto(QPainter &painter) const
{
    QImage image = m_image;
    const double deviceRatio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    image.setDevicePixelRatio(deviceRatio);
    painter.save();
    painter.resetTransform();
    painter.drawImage(m_devicePosition / deviceRatio, image);
    painter.restore();
}

} // namespace tavrolo::clock_graph::internal
