/*
 * Checks the sizing rules that decide what a chart frame shows at a given height: its density,
 * title, legend form, x labels and empty picture. The functions are pure, so most tests are tables
 * or lists of inputs placed on both sides of a threshold. Density comes from the legend rows, the
 * title and the height, and the legend placement follows it.
 */
#include "ui_kit/chart_core/chart_frame_layout.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavrolo::chart_core {
namespace {

using D = ChartChromeDensity;
using P = ChartLegendPlacement;

TEST(ChartFrameLayoutTest, DensityFollowsHeightRowsAndTitle)
{
    struct Case
    {
        int rows;
        bool title;
        double height;
        D density;
    };

    // Without a title, 170 is the first Compact height for one row (169 is Tight). Full starts at
    // 242 for one row and at 266 for two, so the second row costs 24 more. 109.9 is still Minimal,
    // and zero rows are accepted.
    const Case cases[] = {
        {1, true, 100, D::Minimal},
        {1, false, 109.9, D::Minimal},
        {1, true, 150, D::Tight},
        {2, true, 150, D::Tight},
        {1, true, 200, D::Compact},
        {1, false, 169, D::Tight},
        {1, false, 170, D::Compact},
        {1, false, 241, D::Compact},
        {1, false, 242, D::Full},
        {2, false, 170, D::Compact},
        {2, false, 265, D::Compact},
        {2, false, 266, D::Full},
        {10, false, 1000, D::Full},
        {0, false, 400, D::Full},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chartChromeDensity(c.rows, c.title, c.height), c.density)
            << c.rows << " rows at " << c.height;
    EXPECT_EQ(chartChromeDensityName(D::Compact), QStringLiteral("_ChromeDensity.compact"));
}

TEST(ChartFrameLayoutTest, LegendPlacementFollowsTheDensity)
{
    struct Case
    {
        int rows;
        bool title;
        bool showLegend;
        double height;
        bool showTitle;
        P legend;
    };

    // BesideTitle takes a title and a single row: at 150, two rows get no legend while one row
    // does. Without a title the single row goes below the plot, inline at 200 and rich at 300. The
    // last case turns the legend off, which wins over ample height.
    const Case cases[] = {
        {1, true, true, 100, false, P::None},
        {1, true, true, 150, true, P::BesideTitle},
        {2, true, true, 150, true, P::None},
        {1, true, true, 200, true, P::BesideTitle},
        {1, false, true, 200, false, P::InlineBelow},
        {1, false, true, 300, false, P::RichBelow},
        {3, true, true, 400, true, P::RichBelow},
        {3, true, false, 400, true, P::None},
    };
    for (const Case &c : cases) {
        const ChartFramePlan plan = planChartFrame(c.rows, c.title, c.showLegend, c.height);
        EXPECT_EQ(plan.showTitle, c.showTitle) << c.height;
        EXPECT_EQ(plan.legend, c.legend) << c.rows << " rows at " << c.height;
    }
    EXPECT_EQ(planChartFrame(10, false, true, 1000).richLegendMaxRows, 15);
    // The row limit does not drop below one, even at a height too small for a legend.
    EXPECT_EQ(planChartFrame(10, false, true, 100).richLegendMaxRows, 1);
}

TEST(ChartFrameLayoutTest, UnboundedHeightsLayOutAt300)
{
    // A missing height and an infinite one are treated alike; a finite height passes through
    // unchanged.
    EXPECT_EQ(chartFrameHeight(std::nullopt), 300.0);
    EXPECT_EQ(chartFrameHeight(std::numeric_limits<double>::infinity()), 300.0);
    EXPECT_EQ(chartFrameHeight(120.0), 120.0);
}

TEST(ChartFrameLayoutTest, XLabelsNeedTwiceTheirHeight)
{
    // Labels 32 high need 64: 60 is too little and 64 is just enough. An unknown height counts as
    // enough, while a false first argument hides the labels at any of these heights.
    EXPECT_FALSE(chartShowsXLabels(true, 60.0, 32.0));
    EXPECT_TRUE(chartShowsXLabels(true, 64.0, 32.0));
    EXPECT_TRUE(chartShowsXLabels(true, std::nullopt, 32.0));
    EXPECT_FALSE(chartShowsXLabels(false, 400.0, 32.0));
}

TEST(ChartFrameLayoutTest, TitleFadesWhileHovering)
{
    // Hovering, the first argument, overrides the other two. Without it, the second gives full
    // opacity, the third 0.92, and neither gives 0.5.
    EXPECT_EQ(floatingTitleOpacity(true, true, false), 0.15);
    EXPECT_EQ(floatingTitleOpacity(true, false, true), 0.15);
    EXPECT_EQ(floatingTitleOpacity(false, true, false), 1.0);
    EXPECT_EQ(floatingTitleOpacity(false, false, false), 0.5);
    EXPECT_EQ(floatingTitleOpacity(false, false, true), 0.92);
}

TEST(ChartFrameLayoutTest, EmptyPictureGrowsWithTheHeight)
{
    // The side is held between 40 and 80; at 150 it is 60, two fifths of the height.
    EXPECT_EQ(graphEmptyIconSide(50), 40.0);
    EXPECT_EQ(graphEmptyIconSide(150), 60.0);
    EXPECT_EQ(graphEmptyIconSide(300), 80.0);
}

} // namespace
} // namespace tavrolo::chart_core
