/*
 * Paints one sidebar row and turns mouse input into clicked and hoverChanged signals. Selection,
 * label share, style, indent and chevron turn come in through setters, which store the value and
 * ask for a repaint only when it differs from the last one. Sizing and painting both take their
 * geometry from the sidebar rules applied to the stored style, so the row's height and the places
 * of its parts follow the same animation value.
 */
#include "navigation/sidebar_item_widget.h"

#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tavrolo::navigation {

kit::TextStyle sidebarLabelStyle(bool selected)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const kit::TextStyle body = tokens.app.text.bodyMedium;
    if (selected)
        return body.withColor(tokens.kit.colors.primary).withWeight(500);
    return body.withColor(tokens.app.scheme.onSurface).withWeight(400);
}

SidebarItemWidget::SidebarItemWidget(kit::Icon icon,
                                     QString label,
                                     bool hasChevron,
                                     QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_label(std::move(label))
    , m_hasChevron(hasChevron)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SidebarItemWidget::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void SidebarItemWidget::setLabelShare(double share)
{
    if (share == m_labelShare)
        return;
    m_labelShare = share;
    update();
}

void SidebarItemWidget::setSidebarStyle(const sidebar::SidebarStyle &style, double indent)
{
    if (style == m_style && indent == m_indent)
        return;
    m_style = style;
    m_indent = indent;
    // The style's vertical padding feeds sizeHint(), so the parent layout has to ask for it again;
    // a repaint alone would leave the row at its old height.
    updateGeometry();
    update();
}

void SidebarItemWidget::setOpenTurn(double turn)
{
    if (turn == m_turn)
        return;
    m_turn = turn;
    update();
}

QSize SidebarItemWidget::sizeHint() const
{
    // Measured at the unselected weight whatever the selection, so setSelected() can do with a
    // repaint. With a line height of 18 the expanded style gives 18 + 2 * 8 = 34. The width of 0
    // leaves the width to the Expanding policy.
    const QFontMetricsF metrics(sidebarLabelStyle(false).font());
    return {0, static_cast<int>(std::ceil(sidebar::itemRowHeight(m_style, metrics.height())))};
}

void SidebarItemWidget::paintEvent(QPaintEvent *)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = tokens.kit.colors.primary;
    const QRectF row = QRectF(rect()).adjusted(m_indent, 0, 0, 0);
    if (m_selected || m_hovered) {
        QPainterPath background;
        background.addRoundedRect(row, sidebar::itemRadius, sidebar::itemRadius);
        painter.fillPath(background, kit::withOpacity(primary, m_selected ? 0.10 : 0.05));
    }
    const sidebar::ItemRowLayout layout =
        sidebar::itemRowLayout(m_style, width(), height(), m_hasChevron, m_indent);
    const QColor onSurface = tokens.app.scheme.onSurface;
    const QColor iconColor = m_selected                       ? primary
                             : tokens.app.iconColor.isValid() ? tokens.app.iconColor
                                                              : kit::withOpacity(onSurface, 0.7);
    kit::paintIcon(painter, m_icon, layout.icon, sidebar::iconSize, iconColor);
    if (m_labelShare > 0 && layout.label.width() > 0) {
        const kit::TextStyle style = sidebarLabelStyle(m_selected);
        painter.setFont(style.font());
        const double natural = painter.fontMetrics().horizontalAdvance(m_label);
        // The share uncovers the label from the left while fading it in: a text 80 wide at share
        // 0.5 is clipped to 40 and drawn at half opacity. The text itself is elided to the
        // layout's width, not the clip's, so the share does not move the ellipsis.
        QRectF clip = layout.label;
        clip.setWidth(std::min(clip.width(), natural * m_labelShare));
        painter.save();
        painter.setClipRect(clip);
        painter.setOpacity(m_labelShare);
        painter.setPen(style.color);
        painter.drawText(layout.label,
                         Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(
                             m_label, Qt::ElideRight, static_cast<int>(layout.label.width())));
        painter.restore();
    }
    // At share 0 the chevron is left out as well, since a narrow row may place it over the icon.
    if (layout.chevron && m_labelShare > 0) {
        painter.save();
        // Moves the origin to the chevron's centre and back, so that it turns in place; rotating
        // about the row's corner would swing it out of its box.
        painter.translate(layout.chevron->center());
        painter.rotate(90.0 * m_turn);
        painter.translate(-layout.chevron->center());
        kit::paintIcon(painter,
                       kit::icons::chevronRight,
                       *layout.chevron,
                       sidebar::iconSize,
                       m_selected ? primary : kit::withOpacity(onSurface, 0.7));
        painter.restore();
    }
}

void SidebarItemWidget::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    update();
    emit hoverChanged(true);
}

void SidebarItemWidget::leaveEvent(QEvent *)
{
    m_hovered = false;
    m_pressed = false;
    update();
    emit hoverChanged(false);
}

void SidebarItemWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void SidebarItemWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Read before m_pressed is cleared below. The position is checked because Qt also delivers the
    // release to the pressed widget when the pointer has moved off it.
    const bool click = m_pressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}

} // namespace tavrolo::navigation
