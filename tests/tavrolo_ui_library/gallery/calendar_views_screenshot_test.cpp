/*
 * Grabs the calendar views section in light and dark mode from an enlarged gallery and saves both
 * images side by side in one file.
 */
#include "themed_gallery_test.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

using CalendarViewsScreenshotTest = ThemedGalleryTest;

/// The whole section, which is taller than the gallery's usual window.
QImage shootWholeSection(kit::ThemeService &theme, bool dark)
{
    // The mode is set before the gallery is built, so its widgets start out in the right colours.
    theme.setDarkMode(dark);
    KitGallery gallery({QStringLiteral("calendarViewsSection")});
    gallery.resize(1100, 1500);
    gallery.show();
    tavrolo::testing::settleEvents();
    // A failed scroll yields a null image, which the test's null checks report.
    if (!scrollToSection(gallery, QStringLiteral("calendarViewsSection")))
        return {};
    return gallery.grab().toImage();
}

TEST_F(CalendarViewsScreenshotTest, CalendarViewsSectionInLightAndDark)
{
    const QImage light = shootWholeSection(*m_theme, false);
    const QImage dark = shootWholeSection(*m_theme, true);
    ASSERT_FALSE(light.isNull());
    ASSERT_FALSE(dark.isNull());
    const QString path = saveSideBySide(light, dark, QStringLiteral("kit-calendar-views.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::gallery
