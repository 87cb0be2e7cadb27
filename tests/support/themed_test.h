#pragma once

#include "runtime/service_registry.h"
#include "support/screenshots.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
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
public:
    /// Fills the page with the current theme's palette, for a shot.
    static void paintInTheme(QWidget &page)
    {
        page.setAutoFillBackground(true);
        page.setPalette(kit::ThemeService::registered()->palette());
    }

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

    /// The shot `shoot` takes in the light theme, then in the dark one, saved side by side
    /// under `name`: the path, empty when it could not be written or a fatal failure in
    /// `shoot` ended the shots.
    QString shootInBothThemes(const QString &name, const std::function<void(QImage &)> &shoot)
    {
        QImage shots[2];
        for (const bool dark : {false, true}) {
            m_theme->setDarkMode(dark);
            shoot(shots[dark ? 1 : 0]);
            if (HasFatalFailure())
                return {};
        }
        return saveSideBySide(shots[0], shots[1], name);
    }

    std::shared_ptr<kit::ThemeService> m_theme;
};

} // namespace tavrolo::testing
