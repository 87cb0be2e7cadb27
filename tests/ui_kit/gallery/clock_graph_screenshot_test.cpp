/*
 * Shoots the clock graph section once per theme, each time after the event loop has run for 1200
 * ms, and saves the pair in one PNG.
 */
#include "themed_gallery_test.h"

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

using ClockGraphScreenshotTest = ThemedGalleryTest;

TEST_F(ClockGraphScreenshotTest, ClockGraphSectionInLightAndDark)
{
    const QImage light = shootSection(QStringLiteral("clockGraphSection"), false, 1200);
    const QImage dark = shootSection(QStringLiteral("clockGraphSection"), true, 1200);
    expectSavedSideBySide(light, dark, QStringLiteral("kit-clock-graph.png"));
}

} // namespace
} // namespace tavrolo::gallery
