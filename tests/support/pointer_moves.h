#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPointF>
#include <QWidget>

namespace tavrolo::testing {

/// Sends `target` a mouse event at `position` (in its own coordinates), as the window would:
/// `button` is the one that caused it, `buttons` those held after it.
inline void sendMouseEvent(QWidget &target,
                           QEvent::Type type,
                           QPointF position,
                           Qt::MouseButton button,
                           Qt::MouseButtons buttons)
{
    QMouseEvent event(
        type, position, target.mapToGlobal(position), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

/// Moves the pointer over `target` to `position` (in its own coordinates) with no button held,
/// as the window sends a hover.
inline void movePointerOver(QWidget &target, QPointF position)
{
    sendMouseEvent(target, QEvent::MouseMove, position, Qt::NoButton, Qt::NoButton);
}

} // namespace tavrolo::testing
