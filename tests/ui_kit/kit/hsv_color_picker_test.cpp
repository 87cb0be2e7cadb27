/*
 * Checks the colour picker from its geometry up to real clicks. Layout and hit functions are
 * tested first as plain arithmetic, and the widget tests then click at points taken from those
 * same rectangles. Each click goes through the change callback into a list, whose last entry is
 * the current colour. The final test puts the picker in a window and resizes it across the switch
 * width to see the palette and the height follow.
 */
#include "ui_kit/kit/choice/hsv_color_picker.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

TEST(HsvColorPickerTest, LayoutStacksSquareSlidersAndLabels)
{
    // The margins of 10 leave 280 of the 300. Going down, the parts are 12 apart: the square ends
    // at 190, the hue bar runs from 202 to 216, the alpha bar from 228 to 242, and the labels
    // start at 254. Without alpha the labels move up to 228.
    const HsvPickerLayout withAlpha = hsvPickerLayout(300, true);
    EXPECT_EQ(withAlpha.square, QRect(10, 10, 280, 180));
    EXPECT_EQ(withAlpha.hueBar, QRect(10, 202, 280, 14));
    EXPECT_EQ(withAlpha.alphaBar, QRect(10, 228, 280, 14));
    EXPECT_EQ(withAlpha.labels.top(), 254);
    EXPECT_EQ(withAlpha.height, 308);
    const HsvPickerLayout opaque = hsvPickerLayout(300, false);
    EXPECT_TRUE(opaque.alphaBar.isEmpty());
    EXPECT_EQ(opaque.labels.top(), 228);
}

TEST(HsvColorPickerTest, HitsClampIntoTheSquareAndTheBars)
{
    // A side of 101 pixels makes the last pixel 100, so 50 is exactly one half. Value runs
    // upwards: y = 25 gives 0.75.
    const QRect square(0, 0, 101, 101);
    const std::pair<QPoint, QPointF> cases[] = {
        {QPoint(0, 0), QPointF(0.0, 1.0)},
        {QPoint(100, 100), QPointF(1.0, 0.0)},
        {QPoint(50, 25), QPointF(0.5, 0.75)},
        {QPoint(-20, 300), QPointF(0.0, 0.0)},
    };
    for (const auto &[point, expected] : cases) {
        const QPointF sv = saturationValueAt(square, point);
        EXPECT_DOUBLE_EQ(sv.x(), expected.x());
        EXPECT_DOUBLE_EQ(sv.y(), expected.y());
    }
    const QRect bar(10, 0, 101, 14);
    // The fraction counts from the bar's left edge: (60 - 10) / 100 = 0.5.
    EXPECT_DOUBLE_EQ(sliderFractionAt(bar, 0), 0.0);
    EXPECT_DOUBLE_EQ(sliderFractionAt(bar, 60), 0.5);
    EXPECT_DOUBLE_EQ(sliderFractionAt(bar, 500), 1.0);
}

TEST(HsvColorPickerTest, LabelsGiveRgbHsvAndHsl)
{
    EXPECT_EQ(colorValueLabels(QColor(0x44, 0x8A, 0xFF)),
              (QStringList{"RGB 68, 138, 255", "HSV 218°, 73%, 100%", "HSL 218°, 100%, 63%"}));
    // Opacity is added to the RGB label when the colour is not opaque: 128 of 255 rounds to 50%.
    EXPECT_EQ(colorValueLabels(QColor(0, 0, 0, 128)).first(), QStringLiteral("RGB 0, 0, 0, 50%"));
}

TEST(HsvColorPickerTest, DraggingTheSquareReportsTheColour)
{
    std::vector<widget_spec::ArgbColor> changes;
    HsvColorPicker picker({widget_spec::ArgbColor{0xFFFF0000U}, true, [&changes](auto color) {
                               changes.push_back(color);
                           }});
    EXPECT_EQ(picker.width(), kHsvColorPickerWidth);
    EXPECT_EQ(picker.color(), widget_spec::ArgbColor{0xFFFF0000U});
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(10, 189)); // no value
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], widget_spec::ArgbColor{0xFF000000U});
    // The colour before this click is black, which has no hue of its own, so the picker must
    // remember red.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(289, 40)); // the hue stays red
    EXPECT_EQ(QColor::fromRgba(changes.back().argb).hsvHue(), 0);
    // The bar's 280 pixels start at 10, so 150 lies at 140 / 279, just over one half.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(150, 235)); // half opacity
    EXPECT_NEAR(changes.back().alpha(), 128, 1);
}

} // namespace
} // namespace tavrolo::kit

namespace tavrolo::kit {
namespace {

// Below the switch width the hue runs down a strip beside the square; from it on, below it.
TEST(HsvColorPickerTest, ThePaletteFollowsTheWindowWidthAroundTheSwitch)
{
    // The strip takes 18 from the square's width, 280 - 18 = 262, and touches its right edge at
    // 272.
    const HsvPickerLayout strip = hsvPickerLayout(300, false, HsvPalette::hsvWithHue);
    EXPECT_EQ(strip.square, QRect(10, 10, 262, 180));
    EXPECT_EQ(strip.hueBar, QRect(272, 10, 18, 180));
    EXPECT_EQ(strip.labels.top(), 202);

    QWidget window;
    window.resize(500, 400);
    std::vector<widget_spec::ArgbColor> changes;
    auto *picker =
        new HsvColorPicker({.initial = widget_spec::ArgbColor{0xFFFF0000U},
                            .showAlpha = false,
                            .onChanged = [&changes](auto color) { changes.push_back(color); },
                            .paletteSwitchWidth = 600},
                           &window);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(picker->palette(), HsvPalette::hsvWithHue);
    EXPECT_EQ(picker->height(), strip.height);
    // Half-way down the strip: cyan at full saturation and value.
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(281, 10 + 90));
    ASSERT_EQ(changes.size(), 1U);
    // The click is 90 pixels down a strip whose last pixel is 179, about 0.503, hence the
    // tolerance.
    EXPECT_NEAR(QColor::fromRgba(changes.back().argb).hsvHueF(), 0.5, 0.01);

    window.resize(700, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(picker->palette(), HsvPalette::hsv);
    EXPECT_EQ(picker->height(), hsvPickerLayout(300, false).height);
}

} // namespace
} // namespace tavrolo::kit
