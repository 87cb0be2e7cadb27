/*
 * Checks where the hover line and its value card land over a chart, using plain geometry and no
 * painting. A hover controller supplies the x value, the frame maps it to pixels, and the overlay
 * derives the card's rectangle from the line. The line and the card are optional separately: a
 * line can stand without a card.
 */
#include "ui_kit/charts/chart_trackball_overlay.h"

#include "ui_kit/chart_core/chart_hover_controller.h"

#include <gtest/gtest.h>

namespace tavrolo::charts {
namespace {

using chart_core::ChartTooltipData;

ChartTooltipData valueCard()
{
    return {.title = QStringLiteral("Mon 6 May"),
            .entries = {{.label = QStringLiteral("Distance"), .value = QStringLiteral("42 km")}}};
}

// A 400 × 200 overlay with the plot from 40 to 360 (x 0 to 10) above a 30-pixel axis.
struct OverlayFixture
{
    // The overlay is built on this controller, so it has to be declared first; members are
    // constructed in this order and destroyed in reverse.
    chart_core::ChartHoverController hover{{0, 5, 10}};
    ChartTrackballOverlay overlay{hover};

    explicit OverlayFixture(double minX = 0, double maxX = 10)
    {
        overlay.resize(400, 200);
        // The plot is 400 - 40 - 40 = 320 pixels wide, so with the default range one unit is 32
        // pixels: x 1 lies at 72, x 5 at 200 and x 9.5 at 344.
        overlay.setFrame(
            {.minX = minX, .maxX = maxX, .leftInset = 40, .rightInset = 40, .bottomInset = 30});
        overlay.setTooltip(valueCard());
    }
};

TEST(ChartTrackballOverlayTest, TheLineFollowsTheHoverWithinThePlot)
{
    OverlayFixture fixture;
    EXPECT_FALSE(fixture.overlay.lineX());
    EXPECT_FALSE(fixture.overlay.cardRect());
    // A value left of the range is held at the plot's left edge instead of running into the inset.
    fixture.hover.showAtX(-3);
    EXPECT_EQ(fixture.overlay.lineX(), 40.0);
    fixture.hover.showAtX(5);
    EXPECT_EQ(fixture.overlay.lineX(), 200.0);
    EXPECT_TRUE(fixture.overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(ChartTrackballOverlayTest, ACardNearTheRightEdgeFlipsLeftOfTheLine)
{
    OverlayFixture fixture;
    fixture.hover.showAtX(1);
    const auto right = fixture.overlay.cardRect();
    ASSERT_TRUE(right);
    EXPECT_EQ(right->left(), 72.0 + 8.0);
    EXPECT_EQ(right->top(), 8.0);
    // At 344 a card of at least 110 pixels would pass the overlay's right edge at 400, so it moves
    // to the other side with the same 8-pixel gap.
    fixture.hover.showAtX(9.5);
    const auto flipped = fixture.overlay.cardRect();
    ASSERT_TRUE(flipped);
    EXPECT_DOUBLE_EQ(flipped->right(), 344.0 - 8.0);
    EXPECT_LE(flipped->width(), 300.0);
    EXPECT_GE(flipped->width(), 110.0);
}

TEST(ChartTrackballOverlayTest, NoCardWhenClampedEmptyOrWithoutARange)
{
    OverlayFixture fixture;
    fixture.hover.showAtXClamped(true, 5);
    EXPECT_EQ(fixture.overlay.lineX(), 200.0);
    EXPECT_FALSE(fixture.overlay.cardRect());
    fixture.hover.showAtX(5);
    // Neither a title nor entries leaves nothing to show.
    fixture.overlay.setTooltip(ChartTooltipData{.title = QString()});
    EXPECT_FALSE(fixture.overlay.cardRect());
    // The builder supplies a card although the tooltip set before it is empty.
    fixture.overlay.setTooltipBuilder([] { return std::optional(valueCard()); });
    EXPECT_TRUE(fixture.overlay.cardRect());

    // Equal ends give a range of zero width, which cannot be mapped to pixels, so even the line is
    // missing.
    OverlayFixture single(4, 4);
    single.hover.showAtX(4);
    EXPECT_FALSE(single.overlay.lineX());
    EXPECT_FALSE(single.overlay.cardRect());
}

TEST(ChartTrackballOverlayTest, APlainTextCardIsNoWiderThanItsLines)
{
    OverlayFixture fixture;
    fixture.hover.showAtX(1);
    const ChartTooltipData plain{
        .entries = {{.label = QStringLiteral("a"), .value = QStringLiteral("1")}},
        .cardStyle = chart_core::ChartTooltipCardStyle::PlainText};
    fixture.overlay.setTooltip(plain);
    const auto card = fixture.overlay.cardRect();
    ASSERT_TRUE(card);
    EXPECT_LT(card->width(), 110.0);
}

} // namespace
} // namespace tavrolo::charts
