#pragma once

#include "support/event_turns.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace tavrolo::testing {

/// Clicks the middle of a widget with the left button and lets the events it queued run.
inline void clickCentre(QWidget *widget)
{
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    settleEvents();
}

/// Presses the middle of `pressed` with the left button, moves the held mouse in steps onto the
/// middle of `over` and releases it there. The moves and the release go to the pressed widget,
/// as the window sends them to the widget that took the press.
inline void dragWithHeldMouse(QWidget *pressed, QWidget *over)
{
    ASSERT_NE(pressed, nullptr);
    ASSERT_NE(over, nullptr);
    const QPoint start = pressed->rect().center();
    const QPoint end = pressed->mapFromGlobal(over->mapToGlobal(over->rect().center()));
    QTest::mousePress(pressed, Qt::LeftButton, {}, start);
    constexpr int steps = 6;
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(pressed, start + (end - start) * step / steps);
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, end);
    settleEvents();
}

} // namespace tavrolo::testing
