#include "tavrolo_ui_library/kit/overlay/modal_barrier.h"
#include "themed_gallery_test.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

class DimmingScreenshotTest : public ThemedGalleryTest
{
protected:
    /// The section grabbed whole.
    QImage shoot(bool dark)
    {
        m_theme->setDarkMode(dark);
        KitGallery gallery({QStringLiteral("dimmingSection")});
        gallery.resize(900, 700);
        gallery.show();
        tavrolo::testing::settleEvents();
        auto *section = gallery.findChild<QWidget *>(QStringLiteral("dimmingSection"));
        EXPECT_NE(section, nullptr);
        if (!section)
            return {};
        EXPECT_EQ(section->findChildren<kit::ModalBarrier *>().size(), 2);
        return section->grab().toImage();
    }
};

TEST_F(DimmingScreenshotTest, BarriersAndTheTransitionInLightAndDark)
{
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    ASSERT_FALSE(light.isNull());
    ASSERT_FALSE(dark.isNull());
    const QString path = saveSideBySide(light, dark, QStringLiteral("kit-dimming.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::gallery
