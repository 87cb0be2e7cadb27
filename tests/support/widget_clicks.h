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

} // namespace tavrolo::testing
