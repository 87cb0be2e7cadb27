/*
 * Lays out and paints the rows of sub pages and turns pointer positions back into rows. Sizing,
 * hit testing and painting share rowHeight() and listPaddingY, so a row is hit exactly where it is
 * drawn. Moving the pointer changes m_hoveredRow and repaints, while a left release turns the row
 * into a page index and hands it to the choose callback. The parent's children and the selected
 * page are fixed at construction.
 */
#include "shell/navigation/sub_navigation_popup.h"

#include "shell/navigation/sidebar_rules.h"
#include "tavrolo_ui_library/kit/icon_painter.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tavrolo::navigation {

namespace {
constexpr double popupRadius = 8.0;
constexpr double iconGap = 12.0;

kit::TextStyle popupLabelStyle(bool selected)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const kit::TextStyle body = tokens.app.text.bodyMedium;
    if (selected)
        return body.withColor(tokens.kit.colors.primary).withWeight(500);
    return body.withColor(tokens.app.scheme.onSurface).withWeight(400);
}
} // namespace

SubNavigationPopup::SubNavigationPopup(TavroloDestination parent,
                                       int parentPosition,
                                       int selectedPage,
                                       std::function<void(int)> choose,
                                       std::function<void(bool)> hover,
                                       QWidget *parentWidget)
    : QWidget(parentWidget)
    , m_parent(std::move(parent))
    , m_parentPosition(parentPosition)
    , m_selectedPage(selectedPage)
    , m_choose(std::move(choose))
    , m_hover(std::move(hover))
{
    setObjectName(QStringLiteral("desktop_nav_sub_popup"));
    // Without tracking, Qt sends move events only while a button is held, and the hover highlight
    // would not follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    resize(sizeHint());
}

double SubNavigationPopup::rowHeight() const
{
    // Measured in the selected style for every row, so the height does not depend on which row is
    // selected. If the taller of icon and text is 20, a row is 20 + 2 * 10 = 40 high.
    const QFontMetricsF metrics(popupLabelStyle(true).font());
    return std::ceil(std::max(sidebar::iconSize, metrics.height()) + 2 * rowPaddingY);
}

int SubNavigationPopup::pageOfRow(int row) const
{
    return sidebar::popupRowPageIndex(m_parent.label, m_parentPosition, row);
}

std::optional<int> SubNavigationPopup::rowAt(QPointF point) const
{
    if (point.x() < 0 || point.x() >= width())
        return std::nullopt;
    const double y = point.y() - listPaddingY;
    // Tested before the cast, which truncates towards zero: a point just above the list would
    // otherwise count as row 0. With rows 40 high, y = 95 gives (95 - 8) / 40 = 2.175, so row 2.
    if (y < 0)
        return std::nullopt;
    const int row = static_cast<int>(y / rowHeight());
    // Catches the padding below the last row, and every point when there are no children.
    if (row >= static_cast<int>(m_parent.children.size()))
        return std::nullopt;
    return row;
}

QSize SubNavigationPopup::sizeHint() const
{
    const QFontMetricsF metrics(popupLabelStyle(true).font());
    double widest = 0;
    for (const TavroloDestination &child : m_parent.children)
        widest = std::max(widest, metrics.horizontalAdvance(child.label));
    // With a 20 wide icon and a widest label of 100, the content needs 32 + 20 + 12 + 100 = 164,
    // so the minimum of 200 applies.
    const double width =
        std::max(minimumWidth, 2 * rowPaddingX + sidebar::iconSize + iconGap + widest);
    const double height =
        2 * listPaddingY + rowHeight() * static_cast<double>(m_parent.children.size());
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void SubNavigationPopup::paintEvent(QPaintEvent *)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = tokens.kit.colors.primary;
    QColor border = primary;
    border.setAlphaF(0.2);
    QPainterPath panel;
    // The half-pixel inset centres the one-pixel border on whole pixels and keeps it inside the
    // widget.
    panel.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), popupRadius, popupRadius);
    painter.fillPath(panel, tokens.app.pageBackground);
    painter.setPen(QPen(border, 1.0));
    painter.drawPath(panel);
    // Row fills span the full width; the clip holds them within the rounded outline.
    painter.setClipPath(panel);
    for (int j = 0; j < static_cast<int>(m_parent.children.size()); ++j) {
        const QRectF row(0, listPaddingY + j * rowHeight(), width(), rowHeight());
        const bool selected = pageOfRow(j) == m_selectedPage;
        if (selected || m_hoveredRow == j) {
            QColor fill = primary;
            // Selection wins over hover, so the two tints never add up on one row.
            fill.setAlphaF(selected ? 0.10 : 0.05);
            painter.fillRect(row, fill);
        }
        const QRectF icon(rowPaddingX,
                          row.center().y() - sidebar::iconSize / 2,
                          sidebar::iconSize,
                          sidebar::iconSize);
        kit::paintIcon(painter,
                       m_parent.children[static_cast<size_t>(j)].icon,
                       icon,
                       sidebar::iconSize,
                       selected ? primary : tokens.app.iconColor);
        const kit::TextStyle style = popupLabelStyle(selected);
        painter.setFont(style.font());
        painter.setPen(style.color);
        // The row starts at x = 0, so the icon's right edge can serve directly as the left inset.
        painter.drawText(row.adjusted(icon.right() + iconGap, 0, -rowPaddingX, 0),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         m_parent.children[static_cast<size_t>(j)].label);
    }
}

void SubNavigationPopup::enterEvent(QEnterEvent *)
{
    if (m_hover)
        m_hover(true);
}

void SubNavigationPopup::leaveEvent(QEvent *)
{
    // No move event follows once the pointer is outside, so the highlight has to be cleared here.
    m_hoveredRow.reset();
    update();
    if (m_hover)
        m_hover(false);
}

void SubNavigationPopup::mouseMoveEvent(QMouseEvent *event)
{
    const auto row = rowAt(event->position());
    // Two empty values compare equal too, so moving within one row or within the padding causes no
    // repaint.
    if (row == m_hoveredRow)
        return;
    m_hoveredRow = row;
    update();
}

void SubNavigationPopup::mouseReleaseEvent(QMouseEvent *event)
{
    const auto row = rowAt(event->position());
    // The row under the release counts, wherever the button went down; a release outside the rows
    // chooses nothing.
    if (row && event->button() == Qt::LeftButton && m_choose)
        m_choose(pageOfRow(*row));
}

} // namespace tavrolo::navigation
