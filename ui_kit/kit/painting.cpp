/*
 * Prepares gradient stops and dash patterns for Qt, adjusts colour alpha, and measures and draws
 * text whose digits sit in equal cells. The functions keep no state between calls. Measuring and
 * drawing text go through the same two helpers, so a measured width matches the drawn one only
 * when both use the painter's font.
 */
#include "ui_kit/kit/painting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace tavrolo::kit {

namespace {

constexpr double stopNudge = 1e-6;

double digitCellWidth(const QFontMetricsF &metrics)
{
    double widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

double advanceOf(const QFontMetricsF &metrics, QChar character, double cell)
{
    return character.isDigit() ? cell : metrics.horizontalAdvance(character);
}

} // namespace

QGradientStops hardGradientStops(std::span<const QColor> colors, std::span<const double> positions)
{
    const std::size_t count = std::min(colors.size(), positions.size());
    std::vector<double> at(count);
    for (std::size_t i = 0; i < count; ++i)
        at[i] = std::clamp(positions[i], 0.0, 1.0);
    // Forward: each stop strictly behind the one before; backward: none beyond 1.
    for (std::size_t i = 1; i < count; ++i)
        at[i] = std::max(at[i], at[i - 1] + stopNudge);
    // Runs last because the forward pass can push stops past 1: positions 0.5, 1, 1 become 0.5, 1,
    // 1.000001, and this pass turns them into 0.5, 0.999999, 1.
    for (std::size_t i = count; i-- > 0;) {
        const double limit = i + 1 < count ? at[i + 1] - stopNudge : 1.0;
        at[i] = std::min(at[i], limit);
    }
    QGradientStops stops;
    stops.reserve(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i)
        stops.append({at[i], colors[i]});
    return stops;
}

QPen pixelDashPen(const QColor &color, double width, std::span<const double> dashPixels)
{
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    // Lengths are divided by the width below, so a zero, negative or NaN width keeps the solid
    // pen, as does a list without a gap.
    if (dashPixels.size() < 2 || !(width > 0))
        return pen;
    QList<qreal> pattern;
    // At width 2, a dash of 6 pixels becomes 3 pen widths; negative lengths count as 0.
    for (const double length : dashPixels)
        pattern.append(std::max(length, 0.0) / width);
    if (pattern.size() % 2 != 0)
        pattern.append(pattern); // an odd list repeats to pair every dash with a gap
    pen.setDashPattern(pattern);
    return pen;
}

double tabularTextWidth(const QFontMetricsF &metrics, const QString &text)
{
    const double cell = digitCellWidth(metrics);
    double width = 0;
    for (const QChar character : text)
        width += advanceOf(metrics, character, cell);
    return width;
}

void drawTabularText(QPainter &painter, QPointF baselineStart, const QString &text)
{
    const QFontMetricsF metrics(painter.font());
    const double cell = digitCellWidth(metrics);
    double x = baselineStart.x();
    for (const QChar character : text) {
        const double advance = advanceOf(metrics, character, cell);
        // A digit 6 wide in a cell of 8 starts 1 further in; other characters get no inset.
        const double inset = (advance - metrics.horizontalAdvance(character)) / 2;
        painter.drawText(QPointF(x + inset, baselineStart.y()), QString(character));
        x += advance;
    }
}

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

QColor withOpacityScaled(QColor color, double factor)
{
    // The product is not clamped, so the factor has to stay within 0 to 1.
    color.setAlphaF(static_cast<float>(color.alphaF() * factor));
    return color;
}

} // namespace tavrolo::kit
