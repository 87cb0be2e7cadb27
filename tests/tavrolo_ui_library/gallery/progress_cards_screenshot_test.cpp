#include "themed_gallery_test.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

class ProgressCardsScreenshotTest : public ThemedGalleryTest
{
protected:
    /// The section grabbed whole once the gauges' arcs and the values settled.
    QImage shoot(bool dark)
    {
        m_theme->setDarkMode(dark);
        KitGallery gallery({QStringLiteral("galleryProgressCardsSection")});
        gallery.resize(1100, 900);
        gallery.show();
        tavrolo::testing::settleEvents();
        auto *section = gallery.findChild<QWidget *>(QStringLiteral("galleryProgressCardsSection"));
        EXPECT_NE(section, nullptr);
        if (!section)
            return {};
        runFor(700);
        return section->grab().toImage();
    }
};

TEST_F(ProgressCardsScreenshotTest, ProgressAndRecentCardsInLightAndDark)
{
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    ASSERT_FALSE(light.isNull());
    ASSERT_FALSE(dark.isNull());
    const QString path = saveSideBySide(light, dark, QStringLiteral("kit-progress-cards.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::gallery
