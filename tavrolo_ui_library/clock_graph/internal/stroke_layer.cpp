#include "tavrolo_ui_library/clock_graph/internal/stroke_layer.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tavrolo::clock_graph::internal {

namespace {

/// Coverage of a pixel whose centre lies `distance` from the middle of a stroke of `width`.
float strokeCoverage(float distance, float width)
{
    return std::clamp(width / 2 + 0.5F - distance, 0.0F, 1.0F);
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

/// Source over as QPainter's raster engine composes a solid colour with a coverage: in whole
/// bytes, so that many faint strokes build up to the same shade.
QRgb byteMultiply(QRgb x, unsigned factor)
{
    unsigned low = (x & 0xff00ffU) * factor;
    low = ((low + ((low >> 8) & 0xff00ffU) + 0x800080U) >> 8) & 0xff00ffU;
    unsigned high = ((x >> 8) & 0xff00ffU) * factor;
    high = (high + ((high >> 8) & 0xff00ffU) + 0x800080U) & 0xff00ff00U;
    return high | low;
}

inline QRgb composedOver(QRgb below, QRgb premultiplied, float coverage)
{
    const auto weight = static_cast<unsigned>(coverage * 255 + 0.5F);
    if (weight == 0)
        return below;
    const QRgb source = weight == 255 ? premultiplied : byteMultiply(premultiplied, weight);
    return source + byteMultiply(below, qAlpha(~source));
}

float distanceBetween(float x, float y, QPointF point)
{
    const float dx = x - static_cast<float>(point.x());
    const float dy = y - static_cast<float>(point.y());
    return std::sqrt(dx * dx + dy * dy);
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

template<typename Spans, typename Core, typename Coverages>
void StrokeLayer::compose(QRectF rows,
                          const QColor &color,
                          int layers,
                          Spans spansOfRow,
                          Core coreOfRow,
                          Coverages coveragesAt)
{
    const QRgb premultiplied = color.rgba64().premultiplied().toArgb32();
    const unsigned keep = qAlpha(~premultiplied);
    const int firstRow = std::max(0, static_cast<int>(std::floor(rows.top())));
    const int lastRow = std::min(m_image.height() - 1, static_cast<int>(std::ceil(rows.bottom())));
    const int firstColumn = std::max(0, static_cast<int>(std::floor(rows.left())));
    const int lastColumn = std::min(m_image.width() - 1, static_cast<int>(std::ceil(rows.right())));
    uchar *pixels = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    for (int y = firstRow; y <= lastRow; ++y) {
        auto *line = reinterpret_cast<QRgb *>(pixels + y * stride);
        // Pixels whose centres lie in the core are covered whole.
        const auto [coreFrom, coreTo] = coreOfRow(y);
        const int firstWhole = static_cast<int>(std::ceil(coreFrom - 0.5));
        const int lastWhole = static_cast<int>(std::floor(coreTo - 0.5));
        spansOfRow(y, [&](double fromX, double toX) {
            const int from = std::max(firstColumn, static_cast<int>(std::ceil(fromX - 0.5)));
            const int to = std::min(lastColumn, static_cast<int>(std::floor(toX - 0.5)));
            for (int x = from; x <= to; ++x) {
                if (x >= firstWhole && x <= lastWhole) {
                    for (int layer = 0; layer < layers; ++layer)
                        line[x] = premultiplied + byteMultiply(line[x], keep);
                } else {
                    coveragesAt(x, y, [&](float coverage) {
                        line[x] = composedOver(line[x], premultiplied, coverage);
                    });
                }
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
    // The widest sets the reach, the narrowest the core every width covers whole.
    const auto w = static_cast<float>(std::ranges::max(widths) * m_scale);
    const auto narrowest = static_cast<float>(std::ranges::min(widths) * m_scale);
    std::array<float, 4> scaledWidths{};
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
    // Whole coverage: within half a pixel of the stroke's edges, inside the sweep. Only the
    // half of the ring the sweep lies in is a single interval per row.
    const auto coreOfRow = [&](int y) -> std::pair<double, double> {
        const double dy = y + 0.5 - c.y();
        if (fullCircle || sweep > 180 || narrowest < 1)
            return {1, 0};
        auto core =
            intersected(halfPlaneInterval(fromDirection, dy),
                        intersected(halfPlaneInterval(-toDirection, dy), std::pair{-1e9, 1e9}));
        const double coreInner = r - narrowest / 2.0 + 0.5;
        const double coreOuter = r + narrowest / 2.0 - 0.5;
        for (const double side : {-1.0, 1.0}) {
            const auto ring = intersected(core, ringInterval(dy, coreInner, coreOuter, side));
            if (ring.first <= ring.second)
                return {ring.first + c.x(), ring.second + c.x()};
        }
        return {1, 0};
    };
    const auto cx = static_cast<float>(c.x());
    const auto cy = static_cast<float>(c.y());
    const auto coveragesAt = [&](int x, int y, const auto &visit) {
        const float px = static_cast<float>(x) + 0.5F - cx;
        const float py = static_cast<float>(y) + 0.5F - cy;
        const float distance = fullCircle || withinSweep(px, py, fromDirection, toDirection, sweep)
                                   ? std::abs(std::sqrt(px * px + py * py) - r)
                                   : std::min(distanceBetween(px + cx, py + cy, fromEnd),
                                              distanceBetween(px + cx, py + cy, toEnd));
        for (int i = 0; i < count; ++i)
            visit(strokeCoverage(distance, scaledWidths.at(i)));
    };
    compose(bounds, color, count, spansOfRow, coreOfRow, coveragesAt);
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
    const auto noCore = [](int) { return std::pair{1.0, 0.0}; };
    const auto coveragesAt = [&](int x, int y, const auto &visit) {
        const float px = static_cast<float>(x) + 0.5F - static_cast<float>(a.x());
        const float py = static_cast<float>(y) + 0.5F - static_cast<float>(a.y());
        const float t = lengthSquared > 0 ? std::clamp((px * static_cast<float>(along.x())
                                                        + py * static_cast<float>(along.y()))
                                                           / lengthSquared,
                                                       0.0F,
                                                       1.0F)
                                          : 0.0F;
        const float dx = px - t * static_cast<float>(along.x());
        const float dy = py - t * static_cast<float>(along.y());
        const float distance = std::sqrt(dx * dx + dy * dy);
        visit(strokeCoverage(distance, w));
    };
    compose(bounds, color, 1, spansOfRow, noCore, coveragesAt);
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
