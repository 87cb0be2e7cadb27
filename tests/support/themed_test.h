#pragma once

#include "runtime/service_registry.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::testing {

/// Lets the event loop run for a while of real time, so that animations and timers end.
inline void runFor(int milliseconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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
