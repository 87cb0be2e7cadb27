/*
 * Paints the tabs itself and works from a snapshot of the controller: tabs, widths and active id
 * are read together in rebuild, which runs on buildersNotified. Painting, hover, clicks and
 * tooltips use that snapshot with the same widths and scroll offset, so what is hit is what is
 * drawn. A click goes to the controller, whose notification then brings the new snapshot back
 * here.
 */
#include "navigation/window_tab_bar_widget.h"

#include "navigation/window_tab_bar_rules.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <numeric>

namespace tavrolo::navigation {

namespace {
constexpr double tabFontSize = 11.5;

// The active look has the heavier weight and full color. A tab hidden last shares the look of a
// visible one, so only its tooltip tells them apart.
kit::TextStyle tabTextStyle(window_tab_bar::TabLook look)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    kit::TextStyle style = tokens.app.text.labelSmall.withSize(tabFontSize);
    QColor color = tokens.kit.colors.foreground;
    switch (look) {
    case window_tab_bar::TabLook::active:
        return style.withWeight(500).withColor(color);
    case window_tab_bar::TabLook::visible:
    case window_tab_bar::TabLook::hiddenLastActive:
        color.setAlphaF(0.8);
        return style.withWeight(400).withColor(color);
    case window_tab_bar::TabLook::hidden:
        return style.withWeight(400).withColor(tokens.kit.colors.mutedForeground);
    }
    return style;
}

QColor faintOutline()
{
    QColor outline = kit::ThemeService::current().app.scheme.outline;
    outline.setAlphaF(0.12);
    return outline;
}
} // namespace

WindowTabBarWidget::WindowTabBarWidget(TavroloWindowManagerController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("window_tab_bar"));
    setMouseTracking(true);
    connect(&m_controller,
            &TavroloWindowManagerController::buildersNotified,
            this,
            &WindowTabBarWidget::rebuild);
    // The signal reports only later changes, so windows already open are read here.
    rebuild();
}

// Replaces the whole snapshot. The three lists and ids must change together, since m_widths is
// indexed by positions in m_tabs.
void WindowTabBarWidget::rebuild()
{
    ++m_rebuilds;
    m_tabs = m_controller.tabs();
    m_activeId = m_controller.activeWindowId();
    // Measured as painted: whole-pixel advances, which can run wider than fractional ones.
    const QFontMetrics metrics(tabTextStyle(window_tab_bar::TabLook::active).font(), this);
    m_widths.clear();
    for (const WindowTab &tab : m_tabs)
        m_widths.push_back(window_tab_bar::tabWidth(metrics.horizontalAdvance(tab.title) + 1));
    // Closing tabs can shorten the row below the old offset. The inner max keeps the upper bound
    // from going under 0, which std::clamp requires; a row narrower than the bar always gets 0.
    m_scroll = std::clamp(m_scroll, 0.0, std::max(0.0, rowWidth() - width()));
    // The index may now stand for another tab or none; the next mouse move sets it again.
    m_hovered.reset();
    applyHeight();
    update();
}

QString WindowTabBarWidget::shownTitle(std::size_t index) const
{
    if (index >= m_tabs.size())
        return {};
    const auto look = window_tab_bar::tabLook(m_tabs[index], m_activeId);
    const QFontMetrics metrics(tabTextStyle(look).font(), this);
    const double room = m_widths[index] - 2 * window_tab_bar::tabTextPadding;
    return metrics.elidedText(m_tabs[index].title, Qt::ElideRight, static_cast<int>(room));
}

double WindowTabBarWidget::rowWidth() const
{
    return std::accumulate(m_widths.begin(), m_widths.end(), 0.0);
}

// Takes the width of the top-level window, because the bar itself may be narrower than the window.
// The result does not depend on the bar's own height, so the call from resizeEvent settles at
// once.
void WindowTabBarWidget::applyHeight()
{
    const QWidget *top = window();
    const double height =
        window_tab_bar::barHeightFor(top ? top->width() : width(), !m_tabs.empty());
    setFixedHeight(static_cast<int>(height));
}

QSize WindowTabBarWidget::sizeHint() const
{
    return {static_cast<int>(rowWidth()), height()};
}

void WindowTabBarWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyHeight();
}

void WindowTabBarWidget::paintEvent(QPaintEvent *)
{
    if (height() == 0)
        return;
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    QPainter painter(this);
    QColor base = tokens.app.scheme.surfaceContainerLow;
    painter.fillRect(rect(), base.isValid() ? base : tokens.app.scheme.surface);
    const QColor line = faintOutline();
    // Starts at the same offset as tabAt, which keeps drawing and hit testing aligned.
    double left = -m_scroll;
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        const QRectF box(left, 0, m_widths[i], height());
        left += m_widths[i];
        const auto look = window_tab_bar::tabLook(m_tabs[i], m_activeId);
        if (look == window_tab_bar::TabLook::active)
            painter.fillRect(box, tokens.app.pageBackground);
        // Painted over the active background and under the text, so an active tab shows the tint
        // as well.
        if (m_hovered == static_cast<int>(i)) {
            QColor tint = tokens.kit.colors.primary;
            tint.setAlphaF(0.05);
            painter.fillRect(box, tint);
        }
        painter.fillRect(QRectF(box.right() - 1, 0, 1, box.height()), line);
        const kit::TextStyle style = tabTextStyle(look);
        painter.setFont(style.font());
        painter.setPen(style.color);
        const QRectF text =
            box.adjusted(window_tab_bar::tabTextPadding, 0, -window_tab_bar::tabTextPadding, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, shownTitle(i));
    }
    // Drawn last, so the fills of the tabs do not cover the bottom line.
    painter.fillRect(QRectF(0, height() - 1, width(), 1), line);
}

void WindowTabBarWidget::mouseMoveEvent(QMouseEvent *event)
{
    const auto hovered = window_tab_bar::tabAt(m_widths, event->position().x(), m_scroll);
    // Moves within one tab end here, without a repaint. Mouse tracking, set in the constructor,
    // delivers these moves with no button held.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    setCursor(hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void WindowTabBarWidget::leaveEvent(QEvent *)
{
    m_hovered.reset();
    update();
}

void WindowTabBarWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const auto index = window_tab_bar::tabAt(m_widths, event->position().x(), m_scroll);
    if (!index)
        return;
    // Copied: restoring rebuilds the tabs.
    const QString id = m_tabs[static_cast<size_t>(*index)].id;
    m_controller.restoreTab(id);
}

void WindowTabBarWidget::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // A horizontal delta wins over a vertical one, so an ordinary wheel scrolls the row as well. A
    // delta of -120 moves the row 60 pixels towards its end, within the same limits as in rebuild.
    const double step = delta.x() != 0 ? delta.x() : delta.y();
    m_scroll = std::clamp(m_scroll - step / 2.0, 0.0, std::max(0.0, rowWidth() - width()));
    update();
}

bool WindowTabBarWidget::event(QEvent *event)
{
    // Handled here because the text depends on the tab under the pointer, not on the widget. Past
    // the last tab, a tooltip still on screen is hidden.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const auto index = window_tab_bar::tabAt(m_widths, help->pos().x(), m_scroll);
        if (index) {
            const auto look =
                window_tab_bar::tabLook(m_tabs[static_cast<size_t>(*index)], m_activeId);
            QToolTip::showText(help->globalPos(), window_tab_bar::tabTooltip(look), this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

} // namespace tavrolo::navigation
