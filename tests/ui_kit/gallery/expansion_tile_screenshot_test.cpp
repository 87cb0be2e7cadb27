/*
 * Shoots the expansion tile section in both themes and saves the two shots one above the other.
 */
#include "themed_gallery_test.h"

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

using ExpansionTileScreenshotTest = ThemedGalleryTest;

TEST_F(ExpansionTileScreenshotTest, OpenAndClosedTilesInLightAndDark)
{
    const QString section = QStringLiteral("expansionTileSection");
    // Keeps the top 360 of the gallery's 900 rows. Copying a null image gives a null image, so a
    // missing section still reaches the assertion.
    const QImage light = shootSection(section, false, 300).copy(0, 0, 1100, 360);
    const QImage dark = shootSection(section, true, 300).copy(0, 0, 1100, 360);
    ASSERT_FALSE(light.isNull());
    EXPECT_FALSE(
        tavrolo::testing::saveStacked(light, dark, QStringLiteral("kit-expansion-tile.png"))
            .isEmpty());
}

} // namespace
} // namespace tavrolo::gallery
