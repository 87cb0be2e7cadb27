/*
 * Pins which chart points carry a value label and where the label's box lands. A spot list and a
 * series' label mode go into chartValueLabelDots, which yields either nothing or one entry per
 * spot, while the index, box and size functions are called directly with worked geometry.
 */
#include "ui_kit/chart_core/chart_value_labels.h"

#include <gtest/gtest.h>

namespace tavrolo::chart_core {
namespace {

using widget_spec::GraphValueLabelMode;
using widget_spec::TavroloVariable;
using Spots = std::vector<ChartSpot>;

TavroloVariable labelledSeries(GraphValueLabelMode mode)
{
    return TavroloVariable{}.copyWith([mode](TavroloVariable &v) {
        v.metric = "training.count";
        v.valueLabelMode = mode;
    });
}

TEST(ChartValueLabelsTest, ExtremeIndicesTakeTheFirstOfEqualValues)
{
    struct Case
    {
        Spots spots;
        std::vector<int> expected;
    };

    // In the third case 3 stands at indices 1 and 3 and 9 at 2 and 4, so the answer is {1, 2}.
    // Where the lowest and the highest are the same spot, its index is listed once.
    const Case cases[] = {
        {{}, {}},
        {{{0, 4}}, {0}},
        {{{0, 5}, {1, 3}, {2, 9}, {3, 3}, {4, 9}}, {1, 2}},
        {{{0, 2}, {1, 2}}, {0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chartExtremeIndices(c.spots), c.expected);
}

TEST(ChartValueLabelsTest, ExtremesLabelOnlyTheLowestAndHighest)
{
    const Spots spots{{0, 5}, {1, 3}, {2, 9}, {3, 3}, {4, 9}};
    const auto dots = chartValueLabelDots(spots,
                                          labelledSeries(GraphValueLabelMode::Extremes),
                                          true,
                                          {ArgbColor{0xFFFFFFFFU}, ArgbColor{0xFF111111U}});
    ASSERT_TRUE(dots);
    ASSERT_EQ(dots->dots.size(), 5U);
    // Index 3 ties the lowest and 4 ties the highest, yet both must equal a default-made dot: a
    // tie earns no second label.
    for (const int plain : {0, 3, 4})
        EXPECT_EQ(dots->dots[static_cast<std::size_t>(plain)], ChartValueLabelDot{});
    for (const int labelled : {1, 2}) {
        EXPECT_TRUE(dots->dots[static_cast<std::size_t>(labelled)].text);
        EXPECT_TRUE(dots->dots[static_cast<std::size_t>(labelled)].emphasised);
        EXPECT_TRUE(dots->dots[static_cast<std::size_t>(labelled)].showDot);
    }
    // The background keeps the white it was given but takes alpha 0xE6, 230 of 255; the text
    // colour passes through unchanged.
    EXPECT_EQ(dots->backgroundColor, ArgbColor{0xE6FFFFFFU});
    EXPECT_EQ(dots->textColor, ArgbColor{0xFF111111U});
}

TEST(ChartValueLabelsTest, OneSpotIsEmphasisedOnlyAsAnExtreme)
{
    const Spots spot{{0, 4}};
    const auto extremes =
        chartValueLabelDots(spot, labelledSeries(GraphValueLabelMode::Extremes), false, {});
    const auto all = chartValueLabelDots(spot, labelledSeries(GraphValueLabelMode::All), false, {});
    ASSERT_TRUE(extremes && all);
    EXPECT_TRUE(extremes->dots[0].text && extremes->dots[0].emphasised);
    EXPECT_TRUE(all->dots[0].text && !all->dots[0].emphasised);
}

TEST(ChartValueLabelsTest, LabelsOffOrNoSpotsGivePlainDots)
{
    EXPECT_FALSE(
        chartValueLabelDots(Spots{{0, 1}}, labelledSeries(GraphValueLabelMode::Off), true, {}));
    EXPECT_FALSE(chartValueLabelDots({}, labelledSeries(GraphValueLabelMode::All), true, {}));
}

TEST(ChartValueLabelsTest, BoxesStayInsideTheClip)
{
    const QSizeF text(20, 10); // a box of 26 x 13
    const QRectF clip(0, 0, 100, 100);

    struct Case
    {
        const char *name;
        QPointF center;
        bool emphasised;
        std::optional<QRectF> clip;
        QRectF expected;
    };

    // The box is centred, so x = 50 gives a left edge of 50 - 13 = 37, and it ends 3 above the
    // dot's radius of 1.25, or 2 when emphasised. At y = 5 the top would be 5 - 17.25 = -12.25,
    // outside the clip, so the box moves below. At x = 98 the right edge would be 111, so the left
    // edge becomes 100 - 26 = 74. A clip 20 wide cannot hold 26, so x stays at -9.
    const Case cases[] = {
        {"above the dot", {50, 50}, false, clip, {37, 50 - 1.25 - 3 - 13, 26, 13}},
        {"emphasised above", {50, 50}, true, clip, {37, 50 - 2 - 3 - 13, 26, 13}},
        {"near the top flips below", {50, 5}, false, clip, {37, 5 + 1.25 + 3, 26, 13}},
        {"near the left slides in", {4, 50}, false, clip, {0, 50 - 17.25, 26, 13}},
        {"near the right slides in", {98, 50}, false, clip, {74, 50 - 17.25, 26, 13}},
        {"no clip", {4, 5}, false, std::nullopt, {-9, 5 - 17.25, 26, 13}},
        {"wider than the clip", {4, 50}, false, QRectF(0, 0, 20, 100), {-9, 50 - 17.25, 26, 13}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(valueLabelBox(c.center, text, c.emphasised, c.clip), c.expected) << c.name;
}

TEST(ChartValueLabelsTest, SizeReachesOverRingAndLabel)
{
    // The width is the larger of label and ring: empty text leaves a label 6 wide, less than the
    // ring's 2 * 3.25 = 6.5. Without the flag the radius in the height drops to 1.25.
    EXPECT_EQ(valueLabelDotSize(QSizeF(20, 10), true), QSizeF(26, 13 + 3.25 + 3));
    EXPECT_EQ(valueLabelDotSize(QSizeF(0, 10), true), QSizeF(6.5, 13 + 3.25 + 3));
    EXPECT_EQ(valueLabelDotSize(QSizeF(20, 10), false), QSizeF(26, 13 + 1.25 + 3));
}

} // namespace
} // namespace tavrolo::chart_core
