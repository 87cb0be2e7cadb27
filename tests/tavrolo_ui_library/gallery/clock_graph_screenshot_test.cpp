/*
 * Grabs the clock graph section in light and dark mode and saves both side by side; it requires
 * two valid images and a non-empty file, without comparing pixels to a stored reference.
 */
#include "themed_gallery_test.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

using ClockGraphScreenshotTest = ThemedGalleryTest;

TEST_F(ClockGraphScreenshotTest, ClockGraphSectionInLightAndDark)
{
    const QImage light = shootSection(QStringLiteral("clockGraphSection"), false, 1200);
    const QImage dark = shootSection(QStringLiteral("clockGraphSection"), true, 1200);
    ASSERT_FALSE(light.isNull());
    ASSERT_FALSE(dark.isNull());
    const QString path = saveSideBySide(light, dark, QStringLiteral("kit-clock-graph.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::gallery
