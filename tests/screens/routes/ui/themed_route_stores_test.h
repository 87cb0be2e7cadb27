#pragma once

#include "runtime/service_registry.h"
#include "support/screenshots.h"
#include "support/window_shots.h"
#include "tests/features/routes/route_store_fixture.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QFileInfo>

#include <functional>

namespace tavrolo::routes::testing {

/// Both stores and the light theme registered, for the route screens' views.
class ThemedRouteStoresTest : public RouteStoresTest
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
        RouteStoresTest::TearDown();
    }

    /// The window in light and in dark side by side, saved under the name.
    void shoot(const QString &name,
               QSize size,
               const std::function<void(QWidget &)> &open,
               const std::function<void(QWidget &)> &then = {})
    {
        const auto [light, dark] =
            tavrolo::testing::shootWindowInBothThemes(*m_theme, size, open, then);
        EXPECT_TRUE(QFileInfo::exists(tavrolo::testing::saveSideBySide(light, dark, name)));
    }

    std::shared_ptr<kit::ThemeService> m_theme;
};

} // namespace tavrolo::routes::testing
