#pragma once

#include "ui_kit/chart_core/chart_legend.h"

#include <QColor>
#include <QSizeF>

class QPainter;

namespace tavrolo::charts {

/// Paints a series' legend symbol in a box: a zigzag, a smooth curve, two bars, a filled area,
/// a dot or a range band, in the series colour.
class LegendGlyphPainter
{
public:
    LegendGlyphPainter(chart_core::LegendGlyph glyph, QColor color)
        : m_glyph(glyph)
        , m_color(color)
    {}

    /// Draws into the box (0, 0, size) of the painter's coordinates.
    void paint(QPainter &painter, QSizeF size) const;

    [[nodiscard]] bool shouldRepaint(const LegendGlyphPainter &previous) const
    {
        return previous.m_glyph != m_glyph || previous.m_color != m_color;
    }

private:
    chart_core::LegendGlyph m_glyph;
    QColor m_color;
};

} // namespace tavrolo::charts
