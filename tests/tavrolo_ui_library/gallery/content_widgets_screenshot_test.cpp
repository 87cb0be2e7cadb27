#include "tavrolo_ui_library/content_widgets/tavrolo_data_table.h"
#include "themed_gallery_test.h"

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

class ContentWidgetsScreenshotTest : public ThemedGalleryTest
{
protected:
    /// The content widgets section of the gallery, grabbed whole once its animations ended.
    QImage shoot(bool dark)
    {
        // The rows' entrance and the card's expansion end within 700 ms.
        return grabLoneSection(
            QStringLiteral("galleryContentWidgetsSection"), dark, QSize(1100, 900), 700);
    }
};

TEST_F(ContentWidgetsScreenshotTest, ContentWidgetsInLightAndDark)
{
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    expectSavedSideBySide(light, dark, QStringLiteral("kit-content-widgets.png"));
}

} // namespace
} // namespace tavrolo::gallery
