/*
 * Draws equal-width tabs along a bar and turns pointer releases into destination indexes.
 * Painting, clicks and tooltips all divide the width by the same count, so the drawn slots match
 * the areas that respond. A tap only reports its index through the callback; the highlight moves
 * when the owner calls setSelectedIndex.
 */
#include "shell/mobile_tab_bar.h"

#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/theme_service.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace tavrolo::shell {

std::optional<int> mobileTabAt(double x, double width, int count)
{
    // The count test also prevents a division by zero below. The right edge is exclusive, so x
    // equal to the width hits no tab.
    if (count <= 0 || width <= 0 || x < 0 || x >= width)
        return std::nullopt;
    // With 4 tabs on a width of 300 each slot is 75 wide, so x = 160 gives floor(2.13) = 2. The
    // upper bound guards against rounding to count just before the right edge.
    return std::min(count - 1, static_cast<int>(std::floor(x / (width / count))));
}

MobileTabBar::MobileTabBar(std::vector<navigation::TavroloDestination> destinations,
                           int selectedIndex,
                           std::function<void(int)> onTap,
                           QWidget *parent)
    : QWidget(parent)
    , m_destinations(std::move(destinations))
    , m_selected(selectedIndex)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("mobileTabBar"));
    setFixedHeight(barHeight);
    setCursor(Qt::PointingHandCursor);
}

void MobileTabBar::setDestinations(std::vector<navigation::TavroloDestination> destinations)
{
    if (m_destinations == destinations)
        return;
    // The selected index is left as it is; if it lies past the end of the new list, no tab is
    // highlighted.
    m_destinations = std::move(destinations);
    update();
}

void MobileTabBar::setSelectedIndex(int index)
{
    if (m_selected == index)
        return;
    m_selected = index;
    update();
}

void MobileTabBar::tap(int position)
{
    // Positions outside the list are ignored, but a tap on the tab already selected is still
    // reported.
    if (position < 0 || position >= count())
        return;
    if (m_onTap)
        m_onTap(position);
}

void MobileTabBar::paintEvent(QPaintEvent *)
{
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    QPainter painter(this);
    painter.fillRect(rect(), theme.pageBackground);
    QColor line = theme.scheme.outline;
    line.setAlphaF(0.12F);
    painter.fillRect(QRect(0, 0, width(), 1), line);
    if (m_destinations.empty())
        return;
    // Kept fractional so that the slots fill the whole bar: 350 over 4 tabs gives 87.5 each, where
    // whole numbers would leave 2 pixels over.
    const double slot = static_cast<double>(width()) / count();
    for (int i = 0; i < count(); ++i) {
        const bool selected = i == m_selected;
        const auto &destination = m_destinations[static_cast<std::size_t>(i)];
        const QRectF box(slot * i, 0, slot, height());
        if (selected) {
            QColor pill = theme.scheme.primary;
            pill.setAlphaF(0.12F);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(pill);
            // The offsets 28 and 16 are half of the pill's 56 × 32, which centres it in the slot;
            // a radius of 16 makes its ends full half-circles.
            painter.drawRoundedRect(
                QRectF(box.center().x() - 28, box.center().y() - 16, 56, 32), 16, 16);
        }
        kit::paintIcon(painter,
                       destination.icon,
                       box,
                       selected ? navigation::TavroloDestination::selectedIconSize
                                : navigation::TavroloDestination::iconSize,
                       selected ? theme.scheme.primary : theme.scheme.onSurfaceVariant);
    }
}

void MobileTabBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto position = mobileTabAt(event->position().x(), width(), count()))
        tap(*position);
}

bool MobileTabBar::event(QEvent *event)
{
    // Other events must reach QWidget::event, which dispatches them to handlers such as paintEvent
    // and mouseReleaseEvent.
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    if (const auto position = mobileTabAt(help->pos().x(), width(), count()))
        QToolTip::showText(
            help->globalPos(), m_destinations[static_cast<std::size_t>(*position)].label, this);
    // The tooltip request counts as handled even when no tab lies under the pointer.
    return true;
}

} // namespace tavrolo::shell
