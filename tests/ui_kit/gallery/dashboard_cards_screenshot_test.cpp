/*
 * Presses the editingCardActions button in each theme, grabs the gallery with the menu-kit surface
 * open and saves both shots side by side. A missing button nulls both shots and ends the test
 * before saving.
 */
#include "themed_gallery_test.h"
#include "ui_kit/dashboard_cards/tavrolo_error_state.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

using DashboardCardsScreenshotTest = ThemedGalleryTest;

TEST_F(DashboardCardsScreenshotTest, CardMenuOpenInLightAndDark)
{
    const auto [light, dark] = shootOpened(
        {1100, 760}, QStringLiteral("dashboardCardsSection"), "editingCardActions", "menu-kit");
    ASSERT_FALSE(light.isNull());
    ASSERT_FALSE(dark.isNull());
    const QString path = saveSideBySide(light, dark, QStringLiteral("kit-dashboard-cards.png"));
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::gallery
