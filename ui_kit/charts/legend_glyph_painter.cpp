/*
 * Draws a small symbol for each legend glyph kind from fractions of the box's width and height, so
 * the shapes scale with the box while stroke widths and corner radii stay fixed. The painter's
 * state is saved before the switch and restored after it, which lets the helpers change pen and
 * brush freely.
 */
#include "ui_kit/charts/legend_glyph_painter.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrolo::charts {

using chart_core::LegendGlyph;

namespace {

constexpr double glyphStrokeWidth = 2.0;
constexpr double glyphFillOpacity = 0.35;
constexpr double barGlyphRadius = 1.5;
constexpr double rangeGlyphRadius = 2.0;

// Scales the colour's own alpha instead of replacing it, so a half-transparent series colour (0.5)
// is filled at 0.175.
QColor glyphFaded(QColor color)
{
    color.setAlphaF(color.alphaF() * glyphFillOpacity);
    return color;
}

// Both bars end at the box's bottom: 0.4 + 0.6 and 0.1 + 0.9 of the height.
void paintBarsGlyph(QPainter &painter, double w, double h, const QColor &color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(
        QRectF(0.12 * w, 0.4 * h, 0.3 * w, 0.6 * h), barGlyphRadius, barGlyphRadius);
    painter.drawRoundedRect(
        QRectF(0.58 * w, 0.1 * h, 0.3 * w, 0.9 * h), barGlyphRadius, barGlyphRadius);
}

void paintAreaGlyph(QPainter &painter, double w, double h, const QPen &stroke, const QColor &color)
{
    QPainterPath top;
    top.moveTo(1, 0.6 * h);
    top.lineTo(0.45 * w, 0.25 * h);
    top.lineTo(w - 1, 0.45 * h);
    QPainterPath area = top;
    area.lineTo(w - 1, h);
    area.lineTo(1, h);
    area.closeSubpath();
    painter.fillPath(area, glyphFaded(color));
    // Only the upper edge is stroked; stroking the closed area would outline its sides and base
    // too.
    painter.strokePath(top, stroke);
}

void paintRangeGlyph(QPainter &painter, double w, double h, const QPen &stroke, const QColor &color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(glyphFaded(color));
    painter.drawRoundedRect(
        QRectF(QPointF(1, 0.25 * h), QPointF(w - 1, 0.75 * h)), rangeGlyphRadius, rangeGlyphRadius);
    // The middle line comes after the band so that it lies on top of the fill.
    painter.setPen(stroke);
    painter.drawLine(QPointF(1, h / 2), QPointF(w - 1, h / 2));
}

} // namespace

void LegendGlyphPainter::paint(QPainter &painter, QSizeF size) const
{
    const double w = size.width();
    const double h = size.height();
    QPen stroke(m_color, glyphStrokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    switch (m_glyph) {
    case LegendGlyph::Line: {
        painter.setPen(stroke);
        // The ends keep 1 px from the sides, half the stroke width, so the round caps stay inside
        // the box.
        const QPointF points[] = {
            {1, 0.7 * h}, {0.4 * w, 0.35 * h}, {0.65 * w, 0.6 * h}, {w - 1, 0.25 * h}};
        painter.drawPolyline(points, 4);
        break;
    }
    case LegendGlyph::SmoothLine: {
        QPainterPath curve;
        curve.moveTo(1, 0.7 * h);
        curve.cubicTo(0.3 * w, 0.1 * h, 0.55 * w, 0.95 * h, w - 1, 0.3 * h);
        painter.strokePath(curve, stroke);
        break;
    }
    case LegendGlyph::Bar:
        paintBarsGlyph(painter, w, h, m_color);
        break;
    case LegendGlyph::Area:
        paintAreaGlyph(painter, w, h, stroke, m_color);
        break;
    case LegendGlyph::Point:
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        // Both radii come from the height, which keeps the dot round in a box wider than tall.
        painter.drawEllipse(QPointF(w / 2, h / 2), 0.3 * h, 0.3 * h);
        break;
    case LegendGlyph::Range:
        paintRangeGlyph(painter, w, h, stroke, m_color);
        break;
    }
    painter.restore();
}

} // namespace tavrolo::charts
