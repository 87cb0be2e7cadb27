/*
 * Shows one icon in a fixed square widget and leaves the drawing to paintIcon, with the widget's
 * width as the glyph size.
 */
#include "ui_kit/kit/icon_glyph.h"

#include "ui_kit/kit/icon_painter.h"

#include <QPainter>

namespace tavrolo::kit {

IconGlyph::IconGlyph(Icon icon, QColor color, int size, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_color(std::move(color))
{
    setFixedSize(size, size);
}

void IconGlyph::setColor(QColor color)
{
    // An unchanged colour schedules no repaint.
    if (color == m_color)
        return;
    m_color = std::move(color);
    update();
}

void IconGlyph::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintIcon(painter, m_icon, QRectF(rect()), width(), m_color);
}

} // namespace tavrolo::kit
