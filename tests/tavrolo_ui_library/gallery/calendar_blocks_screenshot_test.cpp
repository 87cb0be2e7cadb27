/*
 * Grabs the calendar blocks section in light and dark mode and saves both side by side; it
 * requires two valid images and a non-empty file, without comparing pixels to a stored reference.
 */
#include "themed_gallery_test.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

using CalendarBlocksScreenshotTest = ThemedGalleryTest;

TEST_F(CalendarBlocksScreenshotTest, CalendarBlocksSectionInLightAndDark)
{
    const QImage light = shootSection(QStringLiteral("calendarBlocksSection"), false);
    const QImage dark = shootSection(QStringLiteral("calendarBlocksSection"), true);
    ASSERT_FALSE(light.isNull());
    ASSERT_FALSE(dark.isNull());
    const QString path = saveSideBySide(light, dark, QStringLiteral("kit-calendar-blocks.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::gallery
