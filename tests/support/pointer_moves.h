#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPointF>
#include <QWidget>

namespace tavrolo::testing {

/// Moves the pointer over `target` to `position` (in its own coordinates) with no button held,
/// as the window sends a hover.
inline void movePointerOver(QWidget &target, QPointF position)
{
    QMouseEvent move(QEvent::MouseMove,
                     position,
                     target.mapToGlobal(position),
                     Qt::NoButton,
                     Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&target, &move);
}

} // namespace tavrolo::testing
