/*
 * Grabs the range slider section in light and dark mode and saves the pair as one picture.
 */
#include "tavrolo_ui_library/kit/range/range_slider.h"
#include "themed_gallery_test.h"

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

class RangeSliderScreenshotTest : public ThemedGalleryTest
{
protected:
    QImage shoot(bool dark)
    {
        return grabLoneSection(
            QStringLiteral("rangeSliderSection"), dark, QSize(900, 700), 0, [](QWidget &section) {
                // Ensures that the section holds its four sliders, since a picture alone would not
                // fail when one is absent.
                EXPECT_EQ(section.findChildren<kit::RangeSlider *>().size(), 4);
            });
    }
};

TEST_F(RangeSliderScreenshotTest, SlidersInLightAndDark)
{
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    expectSavedSideBySide(light, dark, QStringLiteral("kit-range-slider.png"));
}

} // namespace
} // namespace tavrolo::gallery
