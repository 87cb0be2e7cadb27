#include "themed_gallery_test.h"
#include "ui_kit/content_widgets/tavrolo_data_table.h"

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

using ContentWidgetsScreenshotTest = ThemedGalleryTest;

// The section grabbed whole once the rows' entrance and the card's expansion ended (700 ms).
TEST_F(ContentWidgetsScreenshotTest, ContentWidgetsInLightAndDark)
{
    expectLoneSectionInLightAndDark(QStringLiteral("galleryContentWidgetsSection"),
                                    {.size = QSize(1100, 900), .settleMilliseconds = 700},
                                    QStringLiteral("kit-content-widgets.png"));
}

} // namespace
} // namespace tavrolo::gallery
