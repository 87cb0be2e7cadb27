#include "tavrolo_ui_library/kit/range/range_slider.h"
#include "themed_gallery_test.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

class RangeSliderScreenshotTest : public ThemedGalleryTest
{
protected:
    QImage shoot(bool dark)
    {
        m_theme->setDarkMode(dark);
        KitGallery gallery({QStringLiteral("rangeSliderSection")});
        gallery.resize(900, 700);
        gallery.show();
        tavrolo::testing::settleEvents();
        auto *section = gallery.findChild<QWidget *>(QStringLiteral("rangeSliderSection"));
        EXPECT_NE(section, nullptr);
        if (!section)
            return {};
        EXPECT_EQ(section->findChildren<kit::RangeSlider *>().size(), 4);
        return section->grab().toImage();
    }
};

TEST_F(RangeSliderScreenshotTest, SlidersInLightAndDark)
{
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    ASSERT_FALSE(light.isNull());
    ASSERT_FALSE(dark.isNull());
    const QString path = saveSideBySide(light, dark, QStringLiteral("kit-range-slider.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::gallery
