/*
 * Checks the geometry that places a hover card and its line on a chart: where the card goes, how
 * large it may be, and which x a hovered value maps to. Each check is a plain call on literal
 * numbers, with no widget or painting. The insets cut the plot out of the overlay, and x positions
 * are clamped to that plot.
 */
#include "ui_kit/chart_core/trackball_card_layout.h"

#include <gtest/gtest.h>

namespace tavrolo::chart_core {
namespace {

TEST(TrackballCardLayoutTest, TheCardSitsBesideTheLineInsideThePlot)
{
    struct Case
    {
        const char *what;
        TrackballCardLayout layout;
        QSizeF overlay;
        QSizeF card;
        QPointF expected;
    };

    // The card stands 8 from the line and 8 from the top: 50 + 8 = 58, and 58 + 200 still fits in
    // 300. At anchor 250 the right side would end at 458, so the card goes to 250 - 8 - 200 = 42.
    // At 150 the same step gives -58, which the left inset stops at 40.
    const Case cases[] = {
        {"room on the right", {.anchorX = 50}, {300, 200}, {200, 80}, {58, 8}},
        {"flips to the left of the line", {.anchorX = 250}, {300, 200}, {200, 80}, {42, 8}},
        {"flipped past the left inset",
         {.anchorX = 150, .leftInset = 40},
         {300, 200},
         {200, 80},
         {40, 8}},
        {"fits on neither side: at the left inset",
         {.anchorX = 20, .rightInset = 100},
         {300, 200},
         {180, 80},
         {0, 8}},
        {"too tall moves up to the top",
         {.anchorX = 50, .bottomInset = 20},
         {300, 200},
         {100, 190},
         {58, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.layout.cardPosition(c.overlay, c.card), c.expected);
    }
}

TEST(TrackballCardLayoutTest, TheCardIsAtMost300WideAndThePlotWide)
{
    EXPECT_EQ((TrackballCardLayout{}).maxCardSize({800, 200}), QSizeF(300, 200));
    EXPECT_EQ((TrackballCardLayout{.leftInset = 40, .rightInset = 30}).maxCardSize({250, 120}),
              QSizeF(180, 120));
    // Insets that together exceed the width, 400 against 250, give width 0 and not a negative
    // size.
    EXPECT_EQ((TrackballCardLayout{.leftInset = 200, .rightInset = 200}).maxCardSize({250, 120}),
              QSizeF(0, 120));
}

TEST(TrackballCardLayoutTest, TheAnchorIsTheHoveredXOnThePlot)
{
    // The plot is 300 - 40 - 60 = 200 wide, so 5 in the range 0 to 10 lands at 40 + 100 = 140.
    EXPECT_EQ(TrackballCardLayout::anchorXFor(300, 5, 0, 10, 40, 60), 140);
    EXPECT_EQ(TrackballCardLayout::anchorXFor(300, 20, 0, 10, 40, 60), 240);
    EXPECT_EQ(TrackballCardLayout::anchorXFor(300, -5, 0, 10, 40, 60), 40);
}

TEST(TrackballCardLayoutTest, AChangedInputAsksForANewLayout)
{
    const TrackballCardLayout layout{.anchorX = 10, .leftInset = 4};
    EXPECT_EQ(layout, (TrackballCardLayout{.anchorX = 10, .leftInset = 4}));
    EXPECT_NE(layout, (TrackballCardLayout{.anchorX = 10, .leftInset = 4, .bottomInset = 1}));
}

TEST(TrackballCardLayoutTest, TheLineStaysOnThePlotAndNeedsAHoverAndARange)
{
    struct Case
    {
        const char *what;
        std::optional<double> hovered;
        double minX;
        double maxX;
        std::optional<double> expected;
    };

    // 300 wide with insets 40 and 60: the plot runs from 40 to 240.
    const Case cases[] = {
        {"middle", 15.0, 10, 20, 140.0},
        {"left of minX at the plot's left edge", 2.0, 10, 20, 40.0},
        {"right of maxX at the plot's right edge", 25.0, 10, 20, 240.0},
        {"nothing hovered", std::nullopt, 10, 20, std::nullopt},
        {"a single x value", 10.0, 10, 10, std::nullopt},
        {"a reversed range", 10.0, 20, 10, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TrackballCardLayout::lineXFor(300, c.hovered, c.minX, c.maxX, 40, 60),
                  c.expected);
    }
}

} // namespace
} // namespace tavrolo::chart_core
