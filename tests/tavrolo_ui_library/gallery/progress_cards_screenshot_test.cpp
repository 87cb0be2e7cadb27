#include "themed_gallery_test.h"

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

class ProgressCardsScreenshotTest : public ThemedGalleryTest
{
protected:
    /// The section grabbed whole once the gauges' arcs and the values settled.
    QImage shoot(bool dark)
    {
        return grabLoneSection(
            QStringLiteral("galleryProgressCardsSection"), dark, QSize(1100, 900), 700);
    }
};

TEST_F(ProgressCardsScreenshotTest, ProgressAndRecentCardsInLightAndDark)
{
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    expectSavedSideBySide(light, dark, QStringLiteral("kit-progress-cards.png"));
}

} // namespace
} // namespace tavrolo::gallery
