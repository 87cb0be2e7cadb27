/*
 * Paints a filled circle across the whole of a widget fixed to the given diameter, without an
 * outline.
 */
#include "tavrolo_ui_library/kit/color_dot.h"

#include <QPainter>

namespace tavrolo::kit {

ColorDot::ColorDot(const QColor &color, int diameter, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{
    setFixedSize(diameter, diameter);
}

void ColorDot::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(QRectF(rect()));
}

} // namespace tavrolo::kit
