/*
 * Runs the hover, press-and-hold and tap logic of a card. One event filter, installed on the
 * wrapper and on the widgets of its content, feeds a small press state: a press starts the hold
 * timer, a move of drag distance stops it, and a release while it still runs is a tap. A hold can
 * set the revealed flag and a tap clears it. The hover flag lives in the child CardHoverScope,
 * whose change signal is passed on as stateChanged, so listeners have one signal for both flags.
 */
#include "ui_kit/dashboard_cards/base_dashboard_widget_wrapper.h"

#include "ui_kit/charts/chart_inspect_scope.h"
#include "ui_kit/dashboard_cards/card_frame_rules.h"
#include "ui_kit/dashboard_cards/card_hover_scope.h"

#include <QApplication>
#include <QChildEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

namespace tavrolo::dashboard_cards {

BaseDashboardWidgetWrapper::BaseDashboardWidgetWrapper(QWidget *parent)
    : QWidget(parent)
    , m_hoverScope(new CardHoverScope(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(&m_holdTimer, &QTimer::timeout, this, [this] {
        // Marks the press as used up, so that the release ending it is not also taken as a tap,
        // which would clear the flag again.
        m_held = true;
        // The pointer turns null if the pressed widget is deleted during the hold; the card then
        // stands in for it.
        longPress(m_pressTarget ? m_pressTarget.data() : this);
    });
    connect(
        m_hoverScope, &CardHoverScope::changed, this, &BaseDashboardWidgetWrapper::stateChanged);
    installEventFilter(this);
}

void BaseDashboardWidgetWrapper::setContent(QWidget *content)
{
    delete m_content;
    m_content = content;
    if (content) {
        content->setParent(this);
        // Changing the parent hides a widget, so it has to be shown again.
        content->show();
        watchSubtree(content);
    }
    placeLayers();
}

bool BaseDashboardWidgetWrapper::hovered() const
{
    return m_hoverScope->hovered();
}

void BaseDashboardWidgetWrapper::setHovered(bool hovered)
{
    m_hoverScope->setHovered(hovered);
}

void BaseDashboardWidgetWrapper::setRevealed(bool revealed)
{
    if (m_revealed == revealed)
        return;
    // Stored before the signal, because listeners read the flag back through revealed().
    m_revealed = revealed;
    emit stateChanged();
}

void BaseDashboardWidgetWrapper::longPress(const QWidget *target)
{
    const auto *inspect = charts::ChartInspectScope::maybeOf(target);
    if (!longPressReveals(inspect && inspect->isActive()))
        return;
    setRevealed(true);
}

void BaseDashboardWidgetWrapper::tap()
{
    if (m_revealed)
        setRevealed(false);
}

void BaseDashboardWidgetWrapper::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QWidget::enterEvent(event);
}

void BaseDashboardWidgetWrapper::leaveEvent(QEvent *event)
{
    setHovered(false);
    QWidget::leaveEvent(event);
}

void BaseDashboardWidgetWrapper::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLayers();
}

void BaseDashboardWidgetWrapper::placeLayers()
{
    if (m_content)
        m_content->setGeometry(rect());
}

void BaseDashboardWidgetWrapper::watchSubtree(QObject *object)
{
    // Layouts, timers and other plain objects receive no mouse events, so they are not filtered.
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
    for (QObject *child : object->children())
        watchSubtree(child);
}

void BaseDashboardWidgetWrapper::onPress(const QWidget *target, QPointF globalPosition)
{
    // A press the inner widget ignored reaches its ancestors too; the innermost one counts.
    if (m_pressed && m_pressTarget && target->isAncestorOf(m_pressTarget))
        return;
    m_pressTarget = target;
    m_pressGlobal = globalPosition;
    m_pressed = true;
    m_held = false;
    m_holdTimer.start();
}

// Presses are seen on their way to the content, so the content keeps handling them.
bool BaseDashboardWidgetWrapper::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // Widgets added later inside the content are picked up here. Direct children of the
        // wrapper are left out: setContent watches the content itself, and layers placed above it
        // stay unfiltered.
        if (watched != this)
            watchSubtree(static_cast<QChildEvent *>(event)->child());
        break;
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton && watched->isWidgetType())
            onPress(static_cast<QWidget *>(watched), press->globalPosition());
        break;
    }
    case QEvent::MouseMove:
        // The distance is the sum of both axes: a move of 6 across and 5 down counts as 11 and
        // passes a drag distance of 10. Stopping the timer also rules out a tap, since the release
        // needs it running.
        if (m_pressed
            && (static_cast<QMouseEvent *>(event)->globalPosition() - m_pressGlobal)
                       .manhattanLength()
                   >= QApplication::startDragDistance())
            m_holdTimer.stop();
        break;
    case QEvent::MouseButtonRelease:
        if (m_pressed && !m_held && m_holdTimer.isActive())
            tap();
        m_holdTimer.stop();
        // Cleared on the first release seen, so the same release reaching an ancestor does not tap
        // twice.
        m_pressed = false;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tavrolo::dashboard_cards
