/*
 * Saves side-by-side light and dark pictures of the calendar views, once from the top of the
 * section and once from the week view.
 */
#include "themed_gallery_test.h"

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

using CalendarViewsScreenshotTest = ThemedGalleryTest;

/// The whole section, which is taller than the gallery's usual window, or from one of its parts.
QImage shootWholeSection(kit::ThemeService &theme,
                         bool dark,
                         const QString &from = QStringLiteral("calendarViewsSection"))
{
    // Set before the gallery is built, so its widgets start out in the right theme.
    theme.setDarkMode(dark);
    KitGallery gallery({QStringLiteral("calendarViewsSection")});
    gallery.resize(1100, 2500);
    gallery.show();
    tavrolo::testing::settleEvents();
    // A failed scroll gives a null image, so callers have to check for one.
    if (!scrollToSection(gallery, from))
        return {};
    return gallery.grab().toImage();
}

TEST_F(CalendarViewsScreenshotTest, CalendarViewsSectionInLightAndDark)
{
    const QImage light = shootWholeSection(*m_theme, false);
    const QImage dark = shootWholeSection(*m_theme, true);
    expectSavedSideBySide(light, dark, QStringLiteral("kit-calendar-views.png"));
}

TEST_F(CalendarViewsScreenshotTest, TheWeekViewInLightAndDark)
{
    const QString week = QStringLiteral("calendarWeekView");
    // Both shots are cut to the same area from the top left. Copying a null image gives a null
    // image, so the checks below still notice a failed scroll.
    const QImage light = shootWholeSection(*m_theme, false, week).copy(0, 0, 1000, 1100);
    const QImage dark = shootWholeSection(*m_theme, true, week).copy(0, 0, 1000, 1100);
    ASSERT_FALSE(light.isNull());
    ASSERT_FALSE(dark.isNull());
    EXPECT_FALSE(saveSideBySide(light, dark, QStringLiteral("kit-calendar-week.png")).isEmpty());
}

} // namespace
} // namespace tavrolo::gallery
