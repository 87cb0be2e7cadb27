/*
 * Draws the title bar of a detail window and turns mouse input into the actions it was given. A
 * press starts a drag, each move reports the distance since the last one through onMove, and the
 * release ends it; a double click snaps to full screen. The bar never moves the window itself. Its
 * buttons lie in a right-aligned row, and the title is painted in the space left of them.
 */
#include "navigation/window_title_bar.h"

#include "ui_kit/kit/menu/context_menu.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tavrolo::navigation {

namespace {
constexpr kit::Icon snapMenuIcon = kit::icons::chevronDown;
constexpr kit::Icon hideToTabIcon{0xE11C};
constexpr kit::Icon snapItemIcon = kit::icons::chevronRight;
constexpr int titleInset = 8;
constexpr int buttonGap = 8;

// The button belongs to the parent widget. The object name is a fixed handle for finding it.
kit::TavroloIconButton *titleButton(kit::Icon icon,
                                    const char *name,
                                    const char *tooltip,
                                    std::function<void()> action,
                                    QWidget *parent)
{
    auto *button = new kit::TavroloIconButton(
        icon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = std::move(action), .tooltip = QString::fromUtf8(tooltip)},
        parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}
} // namespace

WindowTitleBar::WindowTitleBar(QString title,
                               const ResizableWindowActions &actions,
                               QWidget *parent)
    : QWidget(parent)
    , m_title(std::move(title))
    , m_actions(actions)
{
    setFixedHeight(static_cast<int>(window_frame::titleBarHeight));
    setCursor(Qt::OpenHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, buttonGap, 0);
    row->setSpacing(buttonGap);
    row->addStretch(1);
    // Always created, even without a snap action, because paintEvent uses its position to end the
    // title. The hide and close buttons exist only when their action is set at construction.
    m_snapButton = titleButton(
        snapMenuIcon, "window_snap_menu_button", "", [this] { openSnapMenu(); }, this);
    row->addWidget(m_snapButton);
    if (m_actions.onHideToTab)
        row->addWidget(titleButton(
            hideToTabIcon, "window_hide_button", "Hide to tab", m_actions.onHideToTab, this));
    if (m_actions.onClose)
        row->addWidget(titleButton(
            kit::icons::close, "window_close_button", "Close Ctrl + w", m_actions.onClose, this));
}

void WindowTitleBar::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    update();
}

void WindowTitleBar::setCornerRadius(double radius)
{
    m_radius = radius;
    update();
}

void WindowTitleBar::openSnapMenu()
{
    std::vector<kit::TavroloMenuItem> items;
    for (const SnapPosition position : allSnapPositions) {
        // Holds its own copy of onSnap, so choosing an item works even if this bar is gone by
        // then. An unset action makes the item do nothing.
        items.push_back({.icon = snapItemIcon,
                         .label = window_frame::snapPositionLabel(position),
                         .action = [onSnap = m_actions.onSnap, position] {
                             if (onSnap)
                                 onSnap(position);
                         }});
    }
    // The menu runs on its own; its actions own copies of what they call.
    kit::showKitMenu(
        m_snapButton,
        std::move(items),
        kit::anchoredTavroloMenuPosition(m_snapButton, kit::OverlayHost::of(m_snapButton)),
        kit::KitMenuAnchor::BelowOffset);
}

void WindowTitleBar::paintEvent(QPaintEvent *)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = tokens.kit.colors.secondary;
    // The drag flag counts as well, so the bar stays highlighted during a drag even when the
    // pointer is not over it.
    fill.setAlphaF((m_hovered || m_dragging) ? 0.6 : 0.3);
    QPainterPath bar;
    // The path reaches below the bar by one radius and the clip cuts that part off, so only the
    // top corners look round. With a radius of 10, the lower curves fall in the 10 pixels under
    // the bar.
    bar.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, m_radius), m_radius, m_radius);
    painter.setClipRect(rect());
    painter.fillPath(bar, fill);
    painter.setClipping(false);
    kit::TextStyle style = tokens.app.text.titleSmall;
    painter.setFont(style.font());
    painter.setPen(tokens.kit.colors.foreground);
    // The snap button is the leftmost one, so the text stops a gap before it. On a very narrow bar
    // the width is held at 0 instead of going negative.
    const int textRight = m_snapButton->geometry().left() - buttonGap;
    const QRect textBox(titleInset, 0, std::max(0, textRight - titleInset), height());
    painter.drawText(textBox,
                     Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(m_title, Qt::ElideRight, textBox.width()));
    if (m_hovered || m_dragging) {
        // A 16-px grip of two rows of three dots.
        painter.setPen(Qt::NoPen);
        painter.setBrush(tokens.kit.colors.mutedForeground);
        // The grip is centered on the bar: at a width of 200 and a height of 40 the dots lie at x
        // 95, 100 and 105 and at y 17.5 and 22.5.
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column)
                painter.drawEllipse(
                    QPointF(width() / 2.0 - 5 + column * 5, height() / 2.0 - 2.5 + row * 5),
                    1.2,
                    1.2);
    }
}

void WindowTitleBar::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    update();
}

void WindowTitleBar::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
}

void WindowTitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Global coordinates are needed because the bar travels with the window; a local position
    // would shift with each move it causes.
    m_lastGlobal = event->globalPosition();
    m_dragging = true;
    setCursor(Qt::ClosedHandCursor);
    emit dragStateChanged(true);
    // The frame focuses the window on the same press.
    event->ignore();
}

void WindowTitleBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    // Reports steps, not the distance from the press: a pointer going from 100 to 104 to 109 gives
    // 4, then 5. The last position must be renewed each time, or earlier steps would be added
    // again.
    const QPointF delta = event->globalPosition() - m_lastGlobal;
    m_lastGlobal = event->globalPosition();
    if (m_actions.onMove)
        m_actions.onMove(delta);
}

void WindowTitleBar::mouseReleaseEvent(QMouseEvent *)
{
    // A release without a drag, such as the one after a double click, sends no dragStateChanged.
    if (!m_dragging)
        return;
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    emit dragStateChanged(false);
    update();
}

// Does not call the base handler, which would pass the event to mousePressEvent and start a drag
// on the second click.
void WindowTitleBar::mouseDoubleClickEvent(QMouseEvent *)
{
    if (m_actions.onSnap)
        m_actions.onSnap(SnapPosition::fullScreen);
}

} // namespace tavrolo::navigation
