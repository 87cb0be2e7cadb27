#include "themed_gallery_test.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

using CalendarViewsScreenshotTest = ThemedGalleryTest;

TEST_F(CalendarViewsScreenshotTest, CalendarViewsSectionInLightAndDark)
{
    const QImage light = shootSection(QStringLiteral("calendarViewsSection"), false);
    const QImage dark = shootSection(QStringLiteral("calendarViewsSection"), true);
    ASSERT_FALSE(light.isNull());
    ASSERT_FALSE(dark.isNull());
    const QString path = saveSideBySide(light, dark, QStringLiteral("kit-calendar-views.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::gallery
