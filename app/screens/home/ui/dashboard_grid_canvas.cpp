#include "screens/home/ui/dashboard_grid_canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tavrolo::home {

namespace {

QColor atOpacity(Qt::GlobalColor color, double opacity)
{
    QColor faded(color);
    faded.setAlphaF(static_cast<float>(opacity));
    return faded;
}

} // namespace

DashboardGridCanvas::DashboardGridCanvas(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardGridCanvas"));
    // The cards stay where they are as the canvas grows or shrinks with a dashboard: only the
    // strip a resize uncovers is painted, not every card in view again.
    setAttribute(Qt::WA_StaticContents);
}

void DashboardGridCanvas::setGeometryRules(const GridGeometry &geometry,
                                           std::vector<GridItem> items)
{
    m_geometry = geometry;
    m_items = std::move(items);
    // Out of edit mode the canvas draws nothing: the cards over it paint themselves.
    if (m_isEditing)
        update();
}

void DashboardGridCanvas::setEditing(bool isEditing)
{
    if (m_isEditing == isEditing)
        return;
    m_isEditing = isEditing;
    update();
}

void DashboardGridCanvas::setDropHighlight(std::optional<QRectF> rect)
{
    if (m_highlight == rect)
        return;
    m_highlight = rect;
    update();
}

void DashboardGridCanvas::paintEvent(QPaintEvent *event)
{
    if (!m_isEditing)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_highlight) {
        QPainterPath fill;
        fill.addRoundedRect(*m_highlight, 8, 8);
        painter.fillPath(fill, atOpacity(Qt::blue, 0.3));
    }
    // Only the slots of the rows being repainted.
    const QRect dirty = event->rect();
    const double rowStep = m_geometry.slotHeight + GridGeometry::gap;
    const int firstRow =
        std::max(0, static_cast<int>(std::floor((dirty.top() - GridGeometry::padding) / rowStep)));
    const int lastRow =
        static_cast<int>(std::ceil((dirty.bottom() - GridGeometry::padding) / rowStep));
    painter.setPen(QPen(atOpacity(Qt::gray, 0.3), 1));
    painter.setBrush(Qt::NoBrush);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < m_geometry.columns; ++column) {
            const GridPlacement cell{column, row, 1, 1};
            const QRectF slot = m_geometry.rectOf(cell);
            const bool covered =
                std::any_of(m_items.begin(), m_items.end(), [&](const GridItem &item) {
                    return item.place.overlaps(cell);
                });
            if (covered || slot.bottom() > height() - m_geometry.bottomInset)
                continue;
            painter.drawRect(slot.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
}

} // namespace tavrolo::home
