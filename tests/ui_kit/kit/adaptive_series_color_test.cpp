/*
 * Pins down how adaptSeriesColorToBrightness fits a colour's HSL lightness into a band that
 * depends on the theme: 0.45 to 0.75 in dark, 0.25 to 0.60 in light. A colour inside the band
 * comes back unchanged, one outside is moved to the nearer edge. The move leaves hue, saturation
 * and alpha alone, and a grey stays a grey.
 */
#include "ui_kit/kit/adaptive_series_color.h"

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

TEST(AdaptiveSeriesColorTest, ColoursInsideTheBandComeBackIdentical)
{
    struct Case
    {
        const char *name;
        QColor color;
        Brightness brightness;
    };

    // The two greys lie on the upper edges, 153 / 255 = 0.60 in light and 0.75 in dark, so the
    // band has to include its ends.
    const Case cases[] = {
        {"mid blue in dark, half transparent", QColor(40, 110, 220, 128), Brightness::Dark},
        {"mid red in light", QColor(200, 40, 40), Brightness::Light},
        {"grey of lightness 0.60 in light", QColor(153, 153, 153), Brightness::Light},
        {"grey of lightness 0.75 in dark", QColor::fromRgbF(0.75f, 0.75f, 0.75f), Brightness::Dark},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QColor adapted = adaptSeriesColorToBrightness(c.color, c.brightness);
        EXPECT_EQ(adapted.rgba(), c.color.rgba());
        // QColor equality also compares the colour spec, so a colour rebuilt through HSL would
        // fail here even with the same 8-bit rgba.
        EXPECT_EQ(adapted, c.color);
    }
}

TEST(AdaptiveSeriesColorTest, BlackInDarkBecomesNeutralGreyAtTheLowerEdge)
{
    const QColor adapted = adaptSeriesColorToBrightness(Qt::black, Brightness::Dark);
    EXPECT_NEAR(adapted.lightnessF(), 0.45, 0.002);
    EXPECT_EQ(adapted.red(), adapted.green());
    EXPECT_EQ(adapted.green(), adapted.blue());
}

TEST(AdaptiveSeriesColorTest, WhiteInLightBecomesNeutralGreyAtTheUpperEdge)
{
    const QColor adapted = adaptSeriesColorToBrightness(Qt::white, Brightness::Light);
    EXPECT_NEAR(adapted.lightnessF(), 0.60, 0.002);
    EXPECT_EQ(adapted.red(), adapted.blue());
}

TEST(AdaptiveSeriesColorTest, SaturatedLightColourInDarkKeepsHueAndDropsToUpperEdge)
{
    const QColor input = QColor::fromHslF(0.6f, 1.0f, 0.9f, 0.5f);
    const QColor adapted = adaptSeriesColorToBrightness(input, Brightness::Dark);
    EXPECT_NEAR(adapted.lightnessF(), 0.75, 0.002);
    EXPECT_NEAR(adapted.hslHueF(), input.hslHueF(), 0.005);
    EXPECT_NEAR(adapted.hslSaturationF(), input.hslSaturationF(), 0.01);
    EXPECT_EQ(adapted.alpha(), input.alpha());
}

TEST(AdaptiveSeriesColorTest, DarkColourInLightRisesToLowerEdgeKeepingAlpha)
{
    // Lightness is the mean of the largest and smallest channel: (60 + 10) / 2 / 255 is about
    // 0.14, below the light band.
    const QColor input(10, 20, 60, 77);
    const QColor adapted = adaptSeriesColorToBrightness(input, Brightness::Light);
    EXPECT_NEAR(adapted.lightnessF(), 0.25, 0.002);
    EXPECT_EQ(adapted.alpha(), 77);
}

} // namespace
} // namespace tavrolo::kit
