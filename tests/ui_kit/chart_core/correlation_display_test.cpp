/*
 * Pins the rules behind the correlation display: cell colour, number text, card width, when the
 * overlay shows, which variable has the focus and which row a pointer hits. These are plain
 * functions of their arguments, so the tests need no window. The overlay and focus tests start
 * from one valid data set and spoil a single part at a time.
 */
#include "ui_kit/chart_core/correlation_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavrolo::chart_core {
namespace {

using widget_spec::CorrelationMode;

// The selected metric "s" is deliberately not among the variable names, so the focus tests can
// tell which of the two lists an answer came from.
CorrelationDisplayData twoMetrics()
{
    return {.correlationMatrix = {{QStringLiteral("a"), {{QStringLiteral("b"), 0.5}}}},
            .selectedMetrics = {QStringLiteral("s")},
            .allVariableNames = {QStringLiteral("a"), QStringLiteral("b")}};
}

TEST(CorrelationDisplayTest, ColoursBlendFromTheBaseToRedOrBlue)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();

    struct Case
    {
        bool dark;
        double r;
        std::uint32_t expected;
    };

    // The sign picks red or blue and the size of r sets the blend. On white, -0.5 lands halfway to
    // 5B9BD5: (FF + 5B) / 2 = AD, (FF + 9B) / 2 = CD, (FF + D5) / 2 = EA. Values beyond the range
    // are clamped, so -3 equals -1. NaN has no place on the scale and gives a translucent grey,
    // fainter on dark.
    const Case cases[] = {
        {false, 1.0, 0xFFD55B5BU},
        {false, 0.0, 0xFFFFFFFFU},
        {false, -0.5, 0xFFADCDEAU},
        {false, -3.0, 0xFF5B9BD5U},
        {true, 1.0, 0xFFD94A4AU},
        {true, 0.0, 0xFF2A2A2EU},
        {true, -1.0, 0xFF4A90D9U},
        {false, nan, 0x339E9E9EU},
        {true, nan, 0x269E9E9EU},
    };
    for (const Case &c : cases)
        EXPECT_EQ(correlationColor(c.dark, c.r).argb, c.expected) << c.dark << ' ' << c.r;
}

TEST(CorrelationDisplayTest, RReadsWithTwoDecimalsAndATrueMinus)
{
    EXPECT_EQ(formatCorrelation(-0.456), QStringLiteral("\u22120.46"));
    EXPECT_EQ(formatCorrelation(0.5), QStringLiteral("0.50"));
    // Negative zero keeps its sign, so the minus follows the sign bit and not a comparison with
    // zero. NaN gives an en dash.
    EXPECT_EQ(formatCorrelation(-0.0), QStringLiteral("\u22120.00"));
    EXPECT_EQ(formatCorrelation(std::nan("")), QStringLiteral("\u2013"));
}

TEST(CorrelationDisplayTest, CardWidthFollowsTheWindow)
{
    // The width limits belong to the wider step: 599 is still the smallest card, while 600 and
    // 1200 already take the next size.
    EXPECT_EQ(correlationCardSize(599), (CorrelationCardSize{140, true}));
    EXPECT_EQ(correlationCardSize(600), (CorrelationCardSize{160, false}));
    EXPECT_EQ(correlationCardSize(1199), (CorrelationCardSize{160, false}));
    EXPECT_EQ(correlationCardSize(1200), (CorrelationCardSize{178, false}));
    EXPECT_EQ(correlationOverlayRightOffset(false), 8.0);
    EXPECT_EQ(correlationOverlayRightOffset(true), 48.0);
}

TEST(CorrelationDisplayTest, TheOverlayNeedsTheModeAndValidData)
{
    EXPECT_TRUE(showsCorrelationOverlay(true, CorrelationMode::Heatmap, twoMetrics()));
    EXPECT_FALSE(showsCorrelationOverlay(false, CorrelationMode::Heatmap, twoMetrics()));
    EXPECT_FALSE(showsCorrelationOverlay(true, CorrelationMode::None, twoMetrics()));
    EXPECT_FALSE(showsCorrelationOverlay(true, CorrelationMode::Heatmap, std::nullopt));
    CorrelationDisplayData noNames = twoMetrics();
    noNames.allVariableNames.clear();
    EXPECT_FALSE(showsCorrelationOverlay(true, CorrelationMode::Heatmap, noNames));
    CorrelationDisplayData noMatrix = twoMetrics();
    noMatrix.correlationMatrix.clear();
    EXPECT_FALSE(showsCorrelationOverlay(true, CorrelationMode::Heatmap, noMatrix));
}

TEST(CorrelationDisplayTest, TheFocusStaysWhileTheChartHasIt)
{
    CorrelationDisplayData data = twoMetrics();
    // The first variable name is the default focus. "b" holds the focus while it is listed; once
    // the names are c and a, it passes to c. With no names left the first selected metric "s"
    // steps in, and with neither list the focus is an empty string.
    EXPECT_EQ(defaultCorrelationFocus(data), QStringLiteral("a"));
    EXPECT_EQ(correlationFocusAfterUpdate(QStringLiteral("b"), data), QStringLiteral("b"));
    data.allVariableNames = {QStringLiteral("c"), QStringLiteral("a")};
    EXPECT_EQ(correlationFocusAfterUpdate(QStringLiteral("b"), data), QStringLiteral("c"));
    data.allVariableNames.clear();
    EXPECT_EQ(defaultCorrelationFocus(data), QStringLiteral("s"));
    data.selectedMetrics.clear();
    EXPECT_EQ(defaultCorrelationFocus(data), QString());
}

TEST(CorrelationDisplayTest, RowsAreHitBetweenTheHeaderAndTheBottom)
{
    // Compact: 6 padding, header 12 + 4, rows 20 high.
    const CorrelationStripLayout layout{.compact = true};

    struct Case
    {
        double y;
        std::optional<int> expected;
    };

    // The first row starts at 6 + 12 + 4 = 22, and each row owns its top edge but not its bottom
    // one: 41.9 is row 0 and 42 is row 1. Two rows end at 22 + 2 * 20 = 62, which hits nothing;
    // the 6 of bottom padding makes the height 68.
    const Case cases[] = {{5, std::nullopt},
                          {21.9, std::nullopt},
                          {22, 0},
                          {41.9, 0},
                          {42, 1},
                          {61.9, 1},
                          {62, std::nullopt}};
    for (const Case &c : cases)
        EXPECT_EQ(layout.rowAt(c.y, 2), c.expected) << c.y;
    EXPECT_EQ(layout.height(2), 68.0);
    EXPECT_EQ((CorrelationStripLayout{.compact = false}).rowTop(0), 24.0);
}

} // namespace
} // namespace tavrolo::chart_core
