#pragma once

#include "runtime/service_registry.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::testing {

/// Lets the event loop run for a while of real time, so that animations and timers end. It
/// sleeps between events: polling would take a core from worker threads and from the tests
/// running beside this one.
inline void runFor(int milliseconds)
{
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    deadline.start(milliseconds);
    while (deadline.isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

/// A test of widgets with its own light theme service, removed again with the style sheet it set.
class ThemedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_theme = std::make_shared<kit::ThemeService>(false);
        runtime::ServiceRegistry::instance().put<kit::ThemeService>(m_theme);
    }

    void TearDown() override
    {
        runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
        qApp->setStyleSheet(QString());
    }

    std::shared_ptr<kit::ThemeService> m_theme;
};

} // namespace tavrolo::testing
