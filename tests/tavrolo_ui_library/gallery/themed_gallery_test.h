#pragma once

#include "runtime/service_registry.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::gallery {

/// A gallery test with its own light theme service, removed again with the style sheet it set.
class ThemedGalleryTest : public ::testing::Test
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

} // namespace tavrolo::gallery
