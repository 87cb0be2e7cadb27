#include "ui_kit/maps/route_dot_widget.h"

#include <QPainter>

namespace tavrolo::maps {

namespace {

/// Room round the dot for its shadow (blur 4, offset 1).
constexpr int shadowMargin = 5;

} // namespace

RouteDotWidget::RouteDotWidget(
    QColor fill, QColor border, int borderWidth, int diameter, bool shadow, QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_border(border)
    , m_borderWidth(borderWidth)
    , m_diameter(diameter)
    , m_shadow(shadow)
{
    const int side = diameter + (shadow ? 2 * shadowMargin : 0);
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
}

void RouteDotWidget::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double radius = m_diameter / 2.0;
    if (m_shadow) {
        // A few widening rings of falling alpha stand in for a blur of 4 px.
        painter.setPen(Qt::NoPen);
        for (int ring = 4; ring >= 1; --ring) {
            painter.setBrush(QColor(0, 0, 0, 77 / (ring + 1)));
            painter.drawEllipse(centre + QPointF(0, 1), radius + ring, radius + ring);
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_border);
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(m_fill);
    painter.drawEllipse(centre, radius - m_borderWidth, radius - m_borderWidth);
}

} // namespace tavrolo::maps
