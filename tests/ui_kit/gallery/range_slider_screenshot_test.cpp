/*
 * Grabs the range slider section whole in both themes and saves the pair. The check runs on each
 * theme's section before its grab and expects four sliders at any depth below it.
 */
#include "themed_gallery_test.h"
#include "ui_kit/kit/range/range_slider.h"

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

using RangeSliderScreenshotTest = ThemedGalleryTest;

TEST_F(RangeSliderScreenshotTest, SlidersInLightAndDark)
{
    expectLoneSectionInLightAndDark(
        QStringLiteral("rangeSliderSection"),
        {.size = QSize(900, 700),
         .check =
             [](QWidget &section) {
                 EXPECT_EQ(section.findChildren<kit::RangeSlider *>().size(), 4);
             }},
        QStringLiteral("kit-range-slider.png"));
}

} // namespace
} // namespace tavrolo::gallery
