#include "themed_gallery_test.h"

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

using ProgressCardsScreenshotTest = ThemedGalleryTest;

// The section grabbed whole once the gauges' arcs and the values settled.
TEST_F(ProgressCardsScreenshotTest, ProgressAndRecentCardsInLightAndDark)
{
    expectLoneSectionInLightAndDark(QStringLiteral("galleryProgressCardsSection"),
                                    {.size = QSize(1100, 900), .settleMilliseconds = 700},
                                    QStringLiteral("kit-progress-cards.png"));
}

} // namespace
} // namespace tavrolo::gallery
