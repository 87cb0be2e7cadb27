#include "tavrolo_ui_library/content_widgets/tavrolo_data_table.h"
#include "themed_gallery_test.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

class ContentWidgetsScreenshotTest : public ThemedGalleryTest
{
protected:
    /// The content widgets section of the gallery, grabbed whole once its animations ended.
    QImage shoot(bool dark)
    {
        m_theme->setDarkMode(dark);
        KitGallery gallery({QStringLiteral("galleryContentWidgetsSection")});
        gallery.resize(1100, 900);
        gallery.show();
        tavrolo::testing::settleEvents();
        auto *section =
            gallery.findChild<QWidget *>(QStringLiteral("galleryContentWidgetsSection"));
        EXPECT_NE(section, nullptr);
        if (!section)
            return {};
        // The rows' entrance and the card's expansion end within 700 ms.
        runFor(700);
        return section->grab().toImage();
    }
};

TEST_F(ContentWidgetsScreenshotTest, ContentWidgetsInLightAndDark)
{
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    ASSERT_FALSE(light.isNull());
    ASSERT_FALSE(dark.isNull());
    const QString path = saveSideBySide(light, dark, QStringLiteral("kit-content-widgets.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::gallery
