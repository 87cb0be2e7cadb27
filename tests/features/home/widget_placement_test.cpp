/*
 * Checks where a new widget lands on the dashboard grid and how far the page scrolls to show a
 * widget. The placement half feeds layouts to the free functions and compares grid cells and
 * column counts. The scrolling half asks a WidgetPositionCalculator for pixel offsets, once for
 * widgets on the grid and once for widgets stacked in a lane.
 */
#include "features/home/widget_placement.h"

#include "features/home/widget_position_calculator.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavrolo::home {
namespace {

using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetLayout;

TavroloWidgetSpecV2 placed(int x, int y, int width, int height)
{
    return TavroloWidgetSpecV2{}.copyWith(
        {.layout = WidgetLayout{.x = x, .y = y, .width = width, .height = height}});
}

TEST(WidgetPlacement, FindsTheFirstFreePlaceOrGoesBelowEverything)
{
    // As a height this makes y + height too large for an int, for example 10 + huge, so the cases
    // using it fail if the bottom edge is computed in plain int arithmetic.
    constexpr int huge = std::numeric_limits<int>::max();

    struct Case
    {
        const char *name;
        std::vector<TavroloWidgetSpecV2> existing;
        TavroloWidgetSpecV2 widget;
        int columns;
        GridPosition expected;
    };

    const std::vector<TavroloWidgetSpecV2> oneBlock{placed(0, 0, 4, 3)};
    std::vector<TavroloWidgetSpecV2> fullRows;
    for (int row = 0; row < 100; ++row)
        fullRows.push_back(placed(0, row, 12, 1));
    // The widget's own x and y play no part: the first case asks for 7, 7 and gets 0, 0. Rows are
    // tried from the top and columns from the left, so a 4 wide widget beside the 4 by 3 block
    // lands at column 4 of row 0, while a 12 wide one has to wait for row 3.
    const Case cases[] = {
        {"empty dashboard", {}, placed(7, 7, 4, 2), 12, {0, 0}},
        {"beside a block", oneBlock, placed(0, 0, 4, 2), 12, {4, 0}},
        {"full width under a block", oneBlock, placed(0, 0, 12, 2), 12, {0, 3}},
        {"wider than the grid", oneBlock, placed(0, 0, 13, 1), 12, {0, 3}},
        {"no room in 100 rows", fullRows, placed(0, 0, 1, 1), 12, {0, 100}},
        {"tallest existing widget", {placed(0, 10, 12, huge)}, placed(0, 0, 2, 2), 12, {0, 0}},
        {"tall existing beside", {placed(0, 0, 6, huge)}, placed(0, 0, 6, 2), 12, {6, 0}},
        {"tallest new widget", {placed(0, 5, 12, 1)}, placed(0, 0, 1, huge), 12, {0, 6}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findOptimalPositionForWidget(c.widget, c.existing, c.columns), c.expected);
    }
}

TEST(WidgetPlacement, CanPlaceChecksColumnsAndOverlap)
{
    const std::vector<TavroloWidgetSpecV2> existing{placed(0, 0, 4, 3)};
    // Column 9 plus width 4 is 13, past the 12 columns, though row 5 is empty. The next widget
    // shares column 3 of row 2 with the block. The last two only touch the block's right and
    // bottom edges, which is no overlap.
    EXPECT_FALSE(canPlaceWidget(placed(0, 0, 4, 1), {9, 5}, existing, 12));
    EXPECT_FALSE(canPlaceWidget(placed(0, 0, 2, 2), {3, 2}, existing, 12));
    EXPECT_TRUE(canPlaceWidget(placed(0, 0, 2, 2), {4, 2}, existing, 12));
    EXPECT_TRUE(canPlaceWidget(placed(0, 0, 2, 2), {0, 3}, existing, 12));
}

TEST(WidgetPlacement, ColumnCountFollowsTheWindowWidth)
{
    // 849 and 850 sit on either side of the step from 2 to 8 columns, and an unknown width counts
    // as 12.
    const std::pair<std::optional<double>, int> cases[] = {
        {std::nullopt, 12}, {849.0, 2}, {850.0, 8}, {1320.0, 12}, {1920.0, 17}};
    for (const auto &[width, expected] : cases) {
        SCOPED_TRACE(width.value_or(-1));
        EXPECT_EQ(gridColumnCount(width), expected);
    }
}

TEST(WidgetPositionCalculator, CentresAGridWidgetAndNeverScrollsAboveTheTop)
{
    const WidgetPositionCalculator calculator;
    EXPECT_EQ(calculator.calculateGridScrollOffset(placed(0, 0, 4, 2), false, 600), 0);
    // The offset puts the widget's middle at the middle of the 600 high view: 926 + 300 = 1226.
    // The widget at row 0 would need a negative offset and gets 0.
    EXPECT_EQ(calculator.calculateGridScrollOffset(placed(0, 10, 4, 2), false, 600), 926);
    auto phone = placed(0, 10, 4, 2).copyWithLayout([](WidgetLayout &layout) {
        layout.smallScreenY = 3;
        layout.smallScreenHeight = 1;
    });
    // Rows of 180: top 548, bottom 4 * 180 + 8 + 8 = 736.
    EXPECT_EQ(calculator.calculateGridScrollOffset(phone, true, 400), (548 + 736) / 2.0 - 200);
}

TEST(WidgetPositionCalculator, StacksTheLaneWidgetsAboveInTheirSection)
{
    const WidgetPositionCalculator calculator;
    auto inLane = [](int z, widget_spec::WidgetPresentation presentation) {
        return TavroloWidgetSpecV2{}.copyWith(
            {.layout = WidgetLayout{.x = 1, .y = 1, .z = z}, .presentation = presentation});
    };
    const auto table = inLane(0, widget_spec::TablePresentation{});
    const auto circular = inLane(1, widget_spec::ProgressBarPresentation{.circular = true});
    const auto note = inLane(2, widget_spec::NotePresentation{});
    // Listed against their z order, so the sum only comes out if the calculator orders the lane
    // itself. The note has a higher z than the gauge and adds nothing, nor does the plain grid
    // widget.
    const std::vector all{note, circular, table, placed(0, 0, 1, 1)};
    // 400 + 200 + 76, the table and its gap (358), half the gauge (125), minus half of 600.
    EXPECT_EQ(calculator.calculateLaneScrollOffset(circular, all, false, 600),
              400 + 200 + 76 + 358 + 125 - 300);
    EXPECT_EQ(calculator.getWidgetHeightForLane(note), 200);
    EXPECT_EQ(calculator.getWidgetHeightForLane(inLane(0, widget_spec::ProgressBarPresentation{})),
              200);
    EXPECT_EQ(
        calculator.getWidgetHeightForLane(inLane(0, widget_spec::BasicCalendarPresentation{})),
        500);
}

} // namespace
} // namespace tavrolo::home
