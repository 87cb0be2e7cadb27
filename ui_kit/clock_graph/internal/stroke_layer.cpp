#include "ui_kit/clock_graph/internal/stroke_layer.h"

#include "ui_kit/clock_graph/internal/four_pixel_ink.h"
#include "ui_kit/kit/drawing_threads.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <span>
#include <variant>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrolo::clock_graph::internal {

namespace {

/// A clock has a few rings; arcs of ever new radii take the place of the oldest instead of
/// keeping the weights of every one.
constexpr std::size_t mostRings = 8;
/// Rows of a band: fewer bands would leave threads idle where the work of rows is uneven.
constexpr int rowsOfBand = 16;
/// Pixels in the bounds of the queued strokes below which the calling thread composes them
/// alone: the threads' start costs more than they save on a small clock.
constexpr double pixelsWorthBands = 400'000;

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

} // namespace

/// An arc in the layer's pixels, all that composing it needs but its ring's weights of rows
/// yet to be composed.
struct StrokeLayer::Arc
{
    QPointF c;
    float r = 0;
    std::array<float, maxLayers> scaledWidths{};
    int count = 0;
    double reach = 0;
    double sweep = 0;
    QPointF fromDirection;
    QPointF toDirection;
    QPointF fromEnd;
    QPointF toEnd;
    bool fullCircle = false;
    QRectF bounds;
    RingWeights *ring = nullptr;
    QRgb premultiplied = 0;
};

struct StrokeLayer::Line
{
    QPointF a;
    QPointF b;
    float w = 0;
    QRectF bounds;
    QRgb premultiplied = 0;
};

struct StrokeLayer::Stroke
{
    std::variant<Arc, Line> shape;
};

/// The rows one thread composes, and the weights of a row's span it works them out in.
struct StrokeLayer::Band
{
    int top = 0;
    int bottom = -1;
    std::size_t planeStride = 0;
    std::vector<FourWeights> spanWeights;
};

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
    m_rings.reserve(mostRings);
    m_strokes = std::move(spareQueue());
}

StrokeLayer::~StrokeLayer()
{
    m_strokes.clear();
    spareQueue() = std::move(m_strokes);
}

/// The memory of the last queue of this thread's layers: a layer lives for one picture, and a
/// fresh queue of thousands of strokes costs its pages anew each time.
std::vector<StrokeLayer::Stroke> &StrokeLayer::spareQueue()
{
    thread_local std::vector<Stroke> queue;
    return queue;
}

QPointF StrokeLayer::toPixels(QPointF logical) const
{
    return logical * m_scale + m_originInLayer;
}

RingWeights &StrokeLayer::ringOf(QPointF centre, float radius, std::span<const float> widths)
{
    const auto found = std::ranges::find_if(
        m_rings, [&](const RingWeights &ring) { return ring.isFor(centre, radius, widths); });
    if (found != m_rings.end())
        return *found;
    if (m_rings.size() < mostRings)
        return m_rings.emplace_back(centre, radius, widths, m_image.size());
    // Queued arcs may use the ring replaced.
    flush();
    RingWeights &oldest = m_rings[m_replacedRings++ % mostRings];
    oldest = RingWeights(centre, radius, widths, m_image.size());
    return oldest;
}

template<typename Spans, typename Weights>
void StrokeLayer::compose(QRectF rows,
                          Band &band,
                          QRgb premultiplied,
                          int layerCount,
                          Spans spansOfRow,
                          Weights weightsOfSpan) const
{
    const auto layers = static_cast<std::size_t>(layerCount);
    const int firstRow = std::max(band.top, static_cast<int>(std::floor(rows.top())));
    const int lastRow = std::min(band.bottom, static_cast<int>(std::ceil(rows.bottom())));
    const int firstColumn = std::max(0, static_cast<int>(std::floor(rows.left())));
    const int lastColumn = std::min(m_image.width() - 1, static_cast<int>(std::ceil(rows.right())));
    const int imageWidth = m_image.width();
    uchar *pixels = m_pixels;
    const qsizetype stride = m_bytesPerLine;
    const std::size_t planeStride = band.planeStride;
    std::vector<FourWeights> &spanWeights = band.spanWeights;
    for (int y = firstRow; y <= lastRow; ++y) {
        auto *line = reinterpret_cast<QRgb *>(pixels + y * stride);
        spansOfRow(y, [&](double fromX, double toX) {
            const int from = std::max(firstColumn, ceilingOf(std::max(fromX, -1e9) - 0.5));
            const int to = std::min(lastColumn, floorOf(std::min(toX, 1e9) - 0.5));
            if (from > to)
                return;
            const int fours = (to - from) / 4 + 1;
            weightsOfSpan(from, fours, std::span(spanWeights), planeStride);
            const auto last = static_cast<std::size_t>(fours - 1);
            if ((to - from) % 4 != 3)
                for (std::size_t layer = 0; layer < layers; ++layer)
                    spanWeights[layer * planeStride + last] =
                        firstWeights(spanWeights[layer * planeStride + last], (to - from) % 4 + 1);
            // The fours within the image's row; the last may reach past its memory.
            const bool lastWithin = from + 4 * fours <= imageWidth;
            composeFours(premultiplied,
                         line + from,
                         {.first = spanWeights.data(),
                          .fours = lastWithin ? last + 1 : last,
                          .layers = layers,
                          .stride = planeStride});
            if (lastWithin)
                return;
            const int x = from + 4 * fours - 4;
            std::array<QRgb, 4> rest{};
            std::copy_n(line + x, to - x + 1, rest.begin());
            composeFours(premultiplied,
                         rest.data(),
                         {.first = spanWeights.data() + last,
                          .fours = 1,
                          .layers = layers,
                          .stride = planeStride});
            std::copy_n(rest.begin(), to - x + 1, line + x);
        });
    }
}

namespace {

/// The half plane on the counterclockwise side of a direction through the centre (y down):
/// direction.x·dy − direction.y·x ≤ 0 for a point (x, dy) from the centre.
class HalfPlane
{
public:
    explicit HalfPlane(QPointF direction)
        : m_direction(direction)
        , m_inverseY(std::abs(direction.y()) < 1e-12 ? 0 : 1 / direction.y())
    {}

    /// The x interval of row `dy` within `slack` of the half plane.
    [[nodiscard]] std::pair<double, double> ofRow(double dy, double slack) const
    {
        constexpr double unbounded = 1e9;
        const double bound = m_direction.x() * dy - slack;
        if (m_inverseY == 0)
            return bound <= 0 ? std::pair{-unbounded, unbounded} : std::pair{1.0, 0.0};
        return m_inverseY > 0 ? std::pair{bound * m_inverseY, unbounded}
                              : std::pair{-unbounded, bound * m_inverseY};
    }

private:
    QPointF m_direction;
    double m_inverseY;
};

/// The whole columns from the first whose pixel centre lies at `from` or after to the last
/// whose four pixel centres lie at `to` or before, measured as x.
std::pair<int, int> foursWithin(std::pair<double, double> interval, double x)
{
    const auto [from, to] = interval;
    return {ceilingOf(std::clamp(x + from - 0.5, -1e9, 1e9)),
            floorOf(std::clamp(x + to - 3.5, -1e9, 1e9))};
}

/// a/4 rounded up and down, for either sign.
int floorOfQuarter(int a)
{
    return a >= 0 ? a / 4 : -((3 - a) / 4);
}

int ceilingOfQuarter(int a)
{
    return -floorOfQuarter(-a);
}

std::pair<double, double> intersected(std::pair<double, double> a, std::pair<double, double> b)
{
    return {std::max(a.first, b.first), std::min(a.second, b.second)};
}

/// An arc's circle, ends and the lines through its ends, as the distances near its ends read
/// them.
struct ArcEnds
{
    float cx = 0;
    float cy = 0;
    float r = 0;
    float fromX = 0;
    float fromY = 0;
    float toX = 0;
    float toY = 0;
    QPointF fromDirection;
    QPointF toDirection;
#if defined(__SSE2__)
    float fromDirectionY = 0;
    float toDirectionY = 0;
#endif
    double sweep = 0;
    bool fullCircle = false;
};

ArcEnds arcEnds(QPointF c,
                float r,
                QPointF fromEnd,
                QPointF toEnd,
                QPointF fromDirection,
                QPointF toDirection,
                double sweep,
                bool fullCircle)
{
    ArcEnds ends;
    ends.cx = static_cast<float>(c.x());
    ends.cy = static_cast<float>(c.y());
    ends.r = r;
    ends.fromX = static_cast<float>(fromEnd.x());
    ends.fromY = static_cast<float>(fromEnd.y());
    ends.toX = static_cast<float>(toEnd.x());
    ends.toY = static_cast<float>(toEnd.y());
    ends.fromDirection = fromDirection;
    ends.toDirection = toDirection;
#if defined(__SSE2__)
    ends.fromDirectionY = static_cast<float>(fromDirection.y());
    ends.toDirectionY = static_cast<float>(toDirection.y());
#endif
    ends.sweep = sweep;
    ends.fullCircle = fullCircle;
    return ends;
}

/// Per row of an arc: its pixel centres' offset from the centre, the fours surely within the
/// sweep, the parts of the sweep tests that only depend on the row, and the ring's weights.
struct ArcRow
{
    float py = 0;
    std::pair<int, int> inside;
    float fromDy = 0;
    float toDy = 0;
    float afterFromPart = 0;
    float beforeToPart = 0;
    const RingWeights::Row *ring = nullptr;
};

/// The distances of four pixels of the row from the arc. Near the ends: each pixel within the
/// sweep lies as far from the arc as from its circle, beyond it as far as from the nearer end.
FourDistances arcDistancesNearEnds(const ArcEnds &ends, const ArcRow &row, int x)
{
    const float py = row.py;
#if defined(__SSE2__)
    const __m128 sign = _mm_set1_ps(-0.0F);
    const __m128 px = fourCentres(x, ends.cx);
    const __m128 onCircle = distancesFromCircle(px, py, ends.r);
    if (ends.fullCircle)
        return onCircle;
    // withinSweep in floats, and again in doubles as it works for pixel centres so near an
    // end's line that rounding could tell otherwise.
    const __m128 afterFromValue = _mm_sub_ps(_mm_set1_ps(row.afterFromPart),
                                             _mm_mul_ps(_mm_set1_ps(ends.fromDirectionY), px));
    const __m128 beforeToValue =
        _mm_sub_ps(_mm_mul_ps(px, _mm_set1_ps(ends.toDirectionY)), _mm_set1_ps(row.beforeToPart));
    const __m128 margin = _mm_set1_ps(1e-2F);
    __m128 within;
    if (_mm_movemask_ps(_mm_or_ps(_mm_cmplt_ps(_mm_andnot_ps(sign, afterFromValue), margin),
                                  _mm_cmplt_ps(_mm_andnot_ps(sign, beforeToValue), margin)))
        == 0) {
        const __m128 afterFrom = _mm_cmple_ps(afterFromValue, _mm_setzero_ps());
        const __m128 beforeTo = _mm_cmple_ps(beforeToValue, _mm_setzero_ps());
        within =
            ends.sweep <= 180 ? _mm_and_ps(afterFrom, beforeTo) : _mm_or_ps(afterFrom, beforeTo);
    } else {
        const __m128d pyd = _mm_set1_pd(py);
        const auto withinAt = [&](__m128d pxd) {
            const __m128d zero = _mm_setzero_pd();
            const __m128d afterFrom =
                _mm_cmple_pd(_mm_sub_pd(_mm_mul_pd(_mm_set1_pd(ends.fromDirection.x()), pyd),
                                        _mm_mul_pd(_mm_set1_pd(ends.fromDirection.y()), pxd)),
                             zero);
            const __m128d beforeTo =
                _mm_cmple_pd(_mm_sub_pd(_mm_mul_pd(pxd, _mm_set1_pd(ends.toDirection.y())),
                                        _mm_mul_pd(pyd, _mm_set1_pd(ends.toDirection.x()))),
                             zero);
            return ends.sweep <= 180 ? _mm_and_pd(afterFrom, beforeTo)
                                     : _mm_or_pd(afterFrom, beforeTo);
        };
        const __m128d low = withinAt(_mm_cvtps_pd(px));
        const __m128d high = withinAt(_mm_cvtps_pd(_mm_movehl_ps(px, px)));
        within = _mm_shuffle_ps(_mm_castpd_ps(low), _mm_castpd_ps(high), 0x88);
    }
    if (_mm_movemask_ps(within) == 0xf)
        return onCircle;
    const __m128 atX = _mm_add_ps(px, _mm_set1_ps(ends.cx));
    const auto fromEndAt = [&](float endX, float dy) {
        const __m128 dx = _mm_sub_ps(atX, _mm_set1_ps(endX));
        return _mm_sqrt_ps(
            _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(_mm_set1_ps(dy), _mm_set1_ps(dy))));
    };
    const __m128 nearerEnd =
        _mm_min_ps(fromEndAt(ends.fromX, row.fromDy), fromEndAt(ends.toX, row.toDy));
    return _mm_or_ps(_mm_and_ps(within, onCircle), _mm_andnot_ps(within, nearerEnd));
#else
    const FourDistances px = fourCentres(x, ends.cx);
    FourDistances distances = distancesFromCircle(px, py, ends.r);
    for (int i = 0; i < 4; ++i) {
        if (ends.fullCircle
            || withinSweep(px.at(i), py, ends.fromDirection, ends.toDirection, ends.sweep))
            continue;
        const float fromDx = px.at(i) + ends.cx - ends.fromX;
        const float toDx = px.at(i) + ends.cx - ends.toX;
        distances.at(i) = std::min(std::sqrt(fromDx * fromDx + row.fromDy * row.fromDy),
                                   std::sqrt(toDx * toDx + row.toDy * row.toDy));
    }
    return distances;
#endif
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
    std::array<float, maxLayers> scaledWidths{};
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
    const std::span<const float> strokeWidths(scaledWidths.data(), count);
    // Before the arc is queued: making room for its ring composes what is queued.
    RingWeights &ring = ringOf(c, r, strokeWidths);
    m_strokes.push_back({Arc{.c = c,
                             .r = r,
                             .scaledWidths = scaledWidths,
                             .count = count,
                             .reach = reach,
                             .sweep = sweep,
                             .fromDirection = fromDirection,
                             .toDirection = toDirection,
                             .fromEnd = fromEnd,
                             .toEnd = toEnd,
                             .fullCircle = fullCircle,
                             .bounds = bounds,
                             .ring = &ring,
                             .premultiplied = color.rgba64().premultiplied().toArgb32()}});
}

void StrokeLayer::drawArc(const Arc &arc, Band &band) const
{
    if (std::ceil(arc.bounds.bottom()) < band.top || std::floor(arc.bounds.top()) > band.bottom)
        return;
    const QPointF c = arc.c;
    const float r = arc.r;
    const std::array<float, maxLayers> &scaledWidths = arc.scaledWidths;
    const int count = arc.count;
    const double reach = arc.reach;
    const double sweep = arc.sweep;
    const QPointF fromDirection = arc.fromDirection;
    const QPointF toDirection = arc.toDirection;
    const bool fullCircle = arc.fullCircle;
    RingWeights &ring = *arc.ring;
    const ArcEnds ends =
        arcEnds(c, r, arc.fromEnd, arc.toEnd, fromDirection, toDirection, sweep, fullCircle);
    const float cy = ends.cy;
    const float fromY = ends.fromY;
    const float toY = ends.toY;
    const HalfPlane afterFrom(fromDirection);
    const HalfPlane beforeTo(-toDirection);
    // Within the sweep widened by the reach on both sides, which holds the round caps.
    const auto sweepOfRow = [&](double dy) -> std::pair<double, double> {
        if (fullCircle || sweep > 180)
            return {-1e9, 1e9};
        return intersected(afterFrom.ofRow(dy, reach), beforeTo.ofRow(dy, reach));
    };
    // The pixel centres of a row that are inside the sweep by more than rounding could move
    // them, measured from the centre: they need no test.
    const auto surelyWithinOfRow = [&](double dy) -> std::pair<double, double> {
        constexpr double margin = 1e-2;
        if (fullCircle)
            return {-1e9, 1e9};
        if (sweep > 180)
            return {1, 0};
        return intersected(afterFrom.ofRow(dy, -margin), beforeTo.ofRow(dy, -margin));
    };

    ArcRow row;
    const auto spansOfRow = [&](int y, const auto &visit) {
        row.ring = &ring.row(y);
        if (row.ring->far < 0)
            return;
        const double dy = y + 0.5 - c.y();
        row.py = static_cast<float>(y) + 0.5F - cy;
        row.inside = foursWithin(surelyWithinOfRow(dy), c.x());
        row.fromDy = row.py + cy - fromY;
        row.toDy = row.py + cy - toY;
        row.afterFromPart = static_cast<float>(fromDirection.x() * row.py);
        row.beforeToPart = static_cast<float>(toDirection.x() * row.py);
        const auto widenedSweep = sweepOfRow(dy);
        const double far = row.ring->far;
        const double near = row.ring->near;
        if (near < 0) {
            // One interval spans both sides.
            const auto [left, right] = intersected({-far, far}, widenedSweep);
            if (left <= right)
                visit(c.x() + left, c.x() + right);
            return;
        }
        for (const auto &side : {std::pair{-far, -near}, std::pair{near, far}}) {
            const auto [left, right] = intersected(side, widenedSweep);
            if (left <= right)
                visit(c.x() + left, c.x() + right);
        }
    };
    // Fours within the sweep take their ring's weights as they are kept, a plane per width; the
    // others are measured.
    const auto weightsOfSpan =
        [&](int from, int fours, std::span<FourWeights> planes, std::size_t stride) {
            const int firstWithin = std::clamp(ceilingOfQuarter(row.inside.first - from), 0, fours);
            const int endWithin =
                std::clamp(floorOfQuarter(row.inside.second - from) + 1, firstWithin, fours);
            const auto measure = [&](int four) {
                const FourDistances distances = arcDistancesNearEnds(ends, row, from + 4 * four);
                for (int i = 0; i < count; ++i)
                    planes[i * stride + four] =
                        fourWeights(distances, scaledWidths.at(i) / 2 + 0.5F);
            };
            for (int four = 0; four < firstWithin; ++four)
                measure(four);
            if (firstWithin < endWithin)
                for (int i = 0; i < count; ++i)
                    std::memcpy(&planes[i * stride + firstWithin],
                                row.ring->at(from + 4 * firstWithin, i),
                                sizeof(FourWeights) * (endWithin - firstWithin));
            for (int four = endWithin; four < fours; ++four)
                measure(four);
        };
    compose(arc.bounds, band, arc.premultiplied, count, spansOfRow, weightsOfSpan);
}

void StrokeLayer::strokeLine(QPointF from, QPointF to, double width, const QColor &color)
{
    const QPointF a = toPixels(from);
    const QPointF b = toPixels(to);
    const auto w = static_cast<float>(width * m_scale);
    const double reach = w / 2.0 + 0.5;
    m_strokes.push_back(
        {Line{.a = a,
              .b = b,
              .w = w,
              .bounds = QRectF(a, b).normalized().adjusted(-reach, -reach, reach, reach),
              .premultiplied = color.rgba64().premultiplied().toArgb32()}});
}

void StrokeLayer::drawLine(const Line &line, Band &band) const
{
    const QPointF a = line.a;
    const QPointF b = line.b;
    const float w = line.w;
    const double reach = w / 2.0 + 0.5;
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
    const auto distancesOf = [&](int x, int y) -> FourDistances {
        const float py = static_cast<float>(y) + 0.5F - ay;
#if defined(__SSE2__)
        const __m128 pyv = _mm_set1_ps(py);
        const __m128 px = fourCentres(x, ax);
        const __m128 t =
            lengthSquared > 0
                ? _mm_min_ps(_mm_max_ps(_mm_div_ps(_mm_add_ps(_mm_mul_ps(px, _mm_set1_ps(alongX)),
                                                              _mm_mul_ps(pyv, _mm_set1_ps(alongY))),
                                                   _mm_set1_ps(lengthSquared)),
                                        _mm_setzero_ps()),
                             _mm_set1_ps(1.0F))
                : _mm_setzero_ps();
        const __m128 dx = _mm_sub_ps(px, _mm_mul_ps(t, _mm_set1_ps(alongX)));
        const __m128 dy = _mm_sub_ps(pyv, _mm_mul_ps(t, _mm_set1_ps(alongY)));
        return _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
#else
        const FourDistances px = fourCentres(x, ax);
        FourDistances distances{};
        for (int i = 0; i < 4; ++i) {
            const float t =
                lengthSquared > 0
                    ? std::clamp((px.at(i) * alongX + py * alongY) / lengthSquared, 0.0F, 1.0F)
                    : 0.0F;
            const float dx = px.at(i) - t * alongX;
            const float dy = py - t * alongY;
            distances.at(i) = std::sqrt(dx * dx + dy * dy);
        }
        return distances;
#endif
    };
    const float lineReach = w / 2 + 0.5F;
    int row = 0;
    const auto weightsOfSpan =
        [&](int from, int fours, std::span<FourWeights> planes, std::size_t) {
            for (int four = 0; four < fours; ++four)
                planes[four] = fourWeights(distancesOf(from + 4 * four, row), lineReach);
        };
    const auto spansOfRowAt = [&](int y, const auto &visit) {
        row = y;
        spansOfRow(y, visit);
    };
    compose(line.bounds, band, line.premultiplied, 1, spansOfRowAt, weightsOfSpan);
}

int StrokeLayer::bandsWorthDrawing() const
{
    if (m_bands > 0)
        return m_bands;
    if (kit::drawingThreads() == 1)
        return 1;
    const QRectF image(QPointF(), m_image.size());
    double pixels = 0;
    for (const Stroke &stroke : m_strokes) {
        const QRectF bounds = std::visit([](const auto &s) { return s.bounds; }, stroke.shape);
        const QRectF within = bounds & image;
        pixels += within.width() * within.height();
    }
    if (pixels < pixelsWorthBands)
        return 1;
    return std::max(1, (m_image.height() + rowsOfBand - 1) / rowsOfBand);
}

void StrokeLayer::flush()
{
    if (m_strokes.empty())
        return;
    m_pixels = m_image.bits();
    m_bytesPerLine = m_image.bytesPerLine();
    const int height = m_image.height();
    const int bands = bandsWorthDrawing();
    const int rowsEach = std::max(1, (height + bands - 1) / bands);
    // Every band composes the whole queue within its rows, each with weights of its own; the
    // strokes, the rings' rows of other bands and the image's other rows stay as they are.
    const auto drawBand = [&](int index) {
        Band band;
        band.top = index * rowsEach;
        band.bottom = std::min(height, (index + 1) * rowsEach) - 1;
        if (band.top > band.bottom)
            return;
        band.planeStride = static_cast<std::size_t>(m_image.width()) / 4 + 2;
        band.spanWeights.resize(maxLayers * band.planeStride);
        for (const Stroke &stroke : m_strokes) {
            if (const auto *arc = std::get_if<Arc>(&stroke.shape))
                drawArc(*arc, band);
            else
                drawLine(std::get<Line>(stroke.shape), band);
        }
    };
    if (bands == 1)
        drawBand(0);
    else
        kit::drawInParallel(bands, drawBand);
    m_strokes.clear();
}

void StrokeLayer::drawOnto(QPainter &painter)
{
    flush();
    QImage image = m_image;
    const double deviceRatio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    image.setDevicePixelRatio(deviceRatio);
    painter.save();
    painter.resetTransform();
    painter.drawImage(m_devicePosition / deviceRatio, image);
    painter.restore();
}

} // namespace tavrolo::clock_graph::internal
