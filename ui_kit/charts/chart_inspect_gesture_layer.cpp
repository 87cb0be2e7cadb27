/*
 * Sorts the mouse events of one press into tap, long press or pan and hands them to the gesture
 * object, which acts on the controllers. A press resets the flags and starts a one-shot timer;
 * whichever comes first, the timer or enough movement, decides that the release is no longer a
 * tap.
 */
#include "ui_kit/charts/chart_inspect_gesture_layer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>

namespace tavrolo::charts {

ChartInspectGestureLayer::ChartInspectGestureLayer(chart_core::ChartInspectController &inspect,
                                                   chart_core::ChartHoverController &hover,
                                                   chart_core::ChartInspectGestureHooks hooks,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_gestures(inspect, hover, std::move(hooks))
{
    setObjectName(QStringLiteral("chartInspectGestureLayer"));
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        // Marks the press as used up, so its release does not count as a tap as well.
        m_longPressed = true;
        m_gestures.longPressStart(m_pressLocal, m_pressGlobal);
    });
}

void ChartInspectGestureLayer::mousePressEvent(QMouseEvent *event)
{
    m_pressLocal = event->position();
    m_pressGlobal = event->globalPosition();
    m_pressed = true;
    m_panning = false;
    m_longPressed = false;
    m_gestures.tapDown(m_pressLocal, m_pressGlobal);
    m_longPress.start();
}

void ChartInspectGestureLayer::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    // With a drag distance of 10, a move of 6 across and 3 down sums to 9 and is still ignored.
    // Once panning has begun the distance no longer matters, so moving back to the start goes on
    // panning.
    const double moved = (event->position() - m_pressLocal).manhattanLength();
    if (!m_panning && moved < QApplication::startDragDistance())
        return;
    m_panning = true;
    m_longPress.stop();
    m_gestures.pan(event->position());
}

void ChartInspectGestureLayer::mouseReleaseEvent(QMouseEvent *)
{
    m_longPress.stop();
    if (m_pressed && !m_panning && !m_longPressed)
        m_gestures.tap();
    m_pressed = false;
}

} // namespace tavrolo::charts
