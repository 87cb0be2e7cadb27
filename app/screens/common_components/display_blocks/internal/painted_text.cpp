/*
 * Measures one line of styled text once, then draws it from those measurements, cut or shortened
 * when the room is too narrow.
 */
#include "screens/common_components/display_blocks/internal/painted_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tavrolo::display_blocks {

PaintedText::PaintedText(QString text, const kit::TextStyle &style)
    : m_text(std::move(text))
    , m_font(style.font())
{
    const QFontMetricsF metrics(m_font);
    const double glyphs = metrics.ascent() + metrics.descent();
    const double line = style.lineHeight ? *style.lineHeight * style.pixelSize : metrics.height();
    m_size = QSizeF(std::ceil(metrics.horizontalAdvance(m_text)), std::ceil(line));
    // Centres the glyphs in the line box: ascent 9 and descent 3 in a line of 1.5 * 10 = 15 put
    // the baseline at 1.5 + 9 = 10.5.
    m_baseline = (line - glyphs) / 2 + metrics.ascent();
}

void PaintedText::paint(QPainter &painter,
                        const QPointF &topLeft,
                        const QColor &color,
                        double maxWidth,
                        Overflow overflow) const
{
    const bool fits = m_size.width() <= maxWidth;
    const QString shown = fits || overflow == Overflow::Clip
                              ? m_text
                              : QFontMetricsF(m_font).elidedText(m_text, Qt::ElideRight, maxWidth);
    painter.save();
    // Intersecting keeps a clip the caller has already set; restore() then undoes the clip, font
    // and pen.
    if (!fits && overflow == Overflow::Clip)
        painter.setClipRect(QRectF(topLeft, QSizeF(maxWidth, m_size.height())), Qt::IntersectClip);
    painter.setFont(m_font);
    painter.setPen(color);
    // drawText() takes the baseline, not the top, hence the offset.
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + m_baseline), shown);
    painter.restore();
}

QColor colorOf(const kit::TextStyle &style, const QColor &fallback)
{
    return style.color.isValid() ? style.color : fallback;
}

} // namespace tavrolo::display_blocks
