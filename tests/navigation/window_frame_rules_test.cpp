/*
 * Checks the arithmetic that moves, resizes and snaps a window frame inside a given area, and the
 * placing of the handles that start a resize. A pointer movement is first reduced to the axes of
 * its handle, then applied to the rectangle, whose moving edges are clamped while the opposite
 * ones stay put. Snapping ignores the current rectangle and works from the area alone. Rectangles
 * that come out of such arithmetic are compared with a small tolerance, handle rectangles exactly.
 */
#include "navigation/window_frame_rules.h"

#include "rect_expectations.h"

#include <gtest/gtest.h>

namespace tavrolo::navigation::window_frame {
namespace {

using navigation::testing::expectRectNear;

// Shared by the drag, resize and snap tests; the limits in their tables, such as 1180, 1272 and
// 992, are derived from this size.
const QSizeF area1280{1280, 1000};

// The left edge is held between 100 - 400 = -300 and 1280 - 100 = 1180, so 100 px stay reachable
// on either side. The top is held between 30 and 1000 - 60 = 940, which keeps the upper part of
// the window within the area.
TEST(WindowFrameRulesTest, DraggingKeepsAHundredPixelsInsideAndTheTopBelowThirty)
{
    struct Case
    {
        const char *name;
        QRectF rect;
        QPointF delta;
        QRectF expected;
    };

    for (const Case &c : {
             Case{"free move", {300, 100, 400, 300}, {20, 10}, {320, 110, 400, 300}},
             Case{"far left", {300, 100, 400, 300}, {-5000, 0}, {-300, 100, 400, 300}},
             Case{"far right", {300, 100, 400, 300}, {5000, 0}, {1180, 100, 400, 300}},
             Case{"far up", {300, 100, 400, 300}, {0, -500}, {300, 30, 400, 300}},
             Case{"far down", {300, 100, 400, 300}, {0, 5000}, {300, 940, 400, 300}},
         }) {
        SCOPED_TRACE(c.name);
        expectRectNear(draggedRect(c.rect, c.delta, area1280), c.expected);
    }
}

// The edge opposite the dragged one never moves. Dragging left by +150 would put the left edge at
// 650, but the right edge is at 800 and 200 px must remain, so it stops at 600. Outward, edges
// stop at 8 on the left, 28 at the top, 1272 on the right and 992 at the bottom.
TEST(WindowFrameRulesTest, ResizingMovesTheDraggedEdgesWithinTheirBounds)
{
    struct Case
    {
        const char *name;
        QRectF rect;
        QPointF delta;
        ResizeDirection direction;
        QRectF expected;
    };

    // Right edge at 800 and bottom at 500, the fixed points for the left and top cases.
    const QRectF base{500, 100, 300, 400};
    for (const Case &c : {
             Case{"left by +150", base, {150, 0}, ResizeDirection::left, {600, 100, 200, 400}},
             Case{"left past the minimum",
                  base,
                  {200, 0},
                  ResizeDirection::left,
                  {600, 100, 200, 400}},
             Case{"left to the margin", base, {-900, 0}, ResizeDirection::left, {8, 100, 792, 400}},
             Case{"right grows", base, {50, 0}, ResizeDirection::right, {500, 100, 350, 400}},
             Case{"right to the margin",
                  base,
                  {5000, 0},
                  ResizeDirection::right,
                  {500, 100, 772, 400}},
             Case{"right below 200", base, {-500, 0}, ResizeDirection::right, {500, 100, 200, 400}},
             Case{"top to 28", base, {0, -500}, ResizeDirection::top, {500, 28, 300, 472}},
             Case{"top past the minimum",
                  base,
                  {0, 300},
                  ResizeDirection::top,
                  {500, 300, 300, 200}},
             Case{"bottom to the margin",
                  base,
                  {0, 5000},
                  ResizeDirection::bottom,
                  {500, 100, 300, 892}},
             Case{"top-left up and left",
                  base,
                  {-900, -900},
                  ResizeDirection::topLeft,
                  {8, 28, 792, 472}},
             Case{"top-left a little",
                  base,
                  {-10, -20},
                  ResizeDirection::topLeft,
                  {490, 80, 310, 420}},
             Case{"bottom-right",
                  base,
                  {10, 20},
                  ResizeDirection::bottomRight,
                  {500, 100, 310, 420}},
             Case{"top-right", base, {10, -20}, ResizeDirection::topRight, {500, 80, 310, 420}},
             Case{
                 "bottom-left", base, {-10, 20}, ResizeDirection::bottomLeft, {490, 100, 310, 420}},
         }) {
        SCOPED_TRACE(c.name);
        expectRectNear(resizedRect(c.rect, c.delta, c.direction, area1280), c.expected);
    }
}

// When the minimum size and the margin cannot both hold, the lower bound of the clamp decides, and
// that means different things per side. On the left it is the margin: the edge goes to 8 and the
// width shrinks to 142, below 200. On the right and at the bottom it is the minimum size: the
// right edge goes to 1150 + 200 = 1350, past the margin at 1272.
TEST(WindowFrameRulesTest, CrossedResizeBoundsTakeTheLowerBound)
{
    struct Case
    {
        const char *name;
        QRectF rect;
        QPointF delta;
        ResizeDirection direction;
        QRectF expected;
    };

    // Right edge at 150: the left bound [8, −50] crosses, so the left edge goes to 8.
    for (const Case &c : {
             Case{"left, right edge left of 208",
                  {-50, 100, 200, 300},
                  {-5, 0},
                  ResizeDirection::left,
                  {8, 100, 142, 300}},
             Case{"right, left edge near the right",
                  {1150, 100, 200, 300},
                  {30, 0},
                  ResizeDirection::right,
                  {1150, 100, 200, 300}},
             Case{"bottom, top near the bottom",
                  {300, 900, 200, 200},
                  {0, 30},
                  ResizeDirection::bottom,
                  {300, 900, 200, 200}},
         }) {
        SCOPED_TRACE(c.name);
        expectRectNear(resizedRect(c.rect, c.delta, c.direction, area1280), c.expected);
    }
}

// Snapped sizes come from separate formulas, not from halving the full one. Full screen ends at x
// = 1236, the right half at 1275. The halves reach down to 996, while the lower quarters end at
// 506 + 464 = 970.
TEST(WindowFrameRulesTest, SnapRectanglesFollowTheMainWindow)
{
    struct Case
    {
        SnapPosition position;
        QRectF expected;
    };

    for (const Case &c : {Case{SnapPosition::fullScreen, {4, 34, 1232, 886}},
                          Case{SnapPosition::leftHalf, {4, 34, 634, 962}},
                          Case{SnapPosition::rightHalf, {641, 34, 634, 962}},
                          Case{SnapPosition::topLeft, {4, 34, 634, 464}},
                          Case{SnapPosition::topRight, {641, 34, 634, 464}},
                          Case{SnapPosition::bottomLeft, {4, 506, 634, 464}},
                          Case{SnapPosition::bottomRight, {641, 506, 634, 464}}}) {
        SCOPED_TRACE(snapPositionName(c.position).toStdString());
        expectRectNear(snappedRect(c.position, area1280), c.expected);
    }
    // The first and last entries pin the order of the list, and the labels below pin all seven in
    // that order.
    EXPECT_EQ(snapPositionName(allSnapPositions.front()), QStringLiteral("fullScreen"));
    EXPECT_EQ(snapPositionName(allSnapPositions.back()), QStringLiteral("bottomRight"));
    QStringList labels;
    for (const SnapPosition position : allSnapPositions)
        labels << snapPositionLabel(position);
    EXPECT_EQ(labels,
              (QStringList{"Full screen",
                           "Left half",
                           "Right half",
                           "Top left",
                           "Top right",
                           "Bottom left",
                           "Bottom right"}));
}

// The side handles run the full height and so overlap the corners, while the top and bottom ones
// leave 8 px free at both ends: 400 - 2 × 8 = 384. The bottom-right grip is 16 px, twice the other
// corners, and starts at (384, 284).
TEST(WindowFrameRulesTest, HandlesLieOnTheEdgesCornersAndGrip)
{
    struct Case
    {
        ResizeDirection direction;
        QRectF rect;
        Qt::CursorShape cursor;
    };

    const std::vector<ResizeHandle> handles = resizeHandles({400, 300});
    const std::vector<Case> expected{
        {ResizeDirection::left, {0, 0, 8, 300}, Qt::SizeHorCursor},
        {ResizeDirection::right, {392, 0, 8, 300}, Qt::SizeHorCursor},
        {ResizeDirection::top, {8, 0, 384, 8}, Qt::SizeVerCursor},
        {ResizeDirection::bottom, {8, 292, 384, 8}, Qt::SizeVerCursor},
        {ResizeDirection::topLeft, {0, 0, 8, 8}, Qt::SizeFDiagCursor},
        {ResizeDirection::topRight, {392, 0, 8, 8}, Qt::SizeBDiagCursor},
        {ResizeDirection::bottomLeft, {0, 292, 8, 8}, Qt::SizeBDiagCursor},
        {ResizeDirection::bottomRight, {384, 284, 16, 16}, Qt::SizeFDiagCursor},
    };
    // Stops the test on a different count, because the loop indexes both lists with the same i.
    // The order of the handles is therefore part of the expectation.
    ASSERT_EQ(handles.size(), expected.size());
    for (size_t i = 0; i < handles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(handles[i].direction, expected[i].direction);
        EXPECT_EQ(handles[i].rect, expected[i].rect);
        EXPECT_EQ(handleCursor(handles[i].direction), expected[i].cursor);
    }
}

// An edge handle drops the movement across it, so a slanted drag of (5, 7) on the left edge counts
// as (5, 0). A corner passes both.
TEST(WindowFrameRulesTest, HandlesPassOnlyTheirAxes)
{
    const QPointF movement{5, 7};
    EXPECT_EQ(handleDelta(ResizeDirection::left, movement), QPointF(5, 0));
    EXPECT_EQ(handleDelta(ResizeDirection::bottom, movement), QPointF(0, 7));
    EXPECT_EQ(handleDelta(ResizeDirection::topRight, movement), movement);
}

TEST(WindowFrameRulesTest, PanelsStartEqualAndKeepATenth)
{
    const auto thirds = initialPanelShares(3);
    ASSERT_EQ(thirds.size(), 3u);
    for (double share : thirds)
        EXPECT_NEAR(share, 1.0 / 3.0, 1e-9);
    // No panels give an empty list, so no share is computed by dividing by zero.
    EXPECT_TRUE(initialPanelShares(0).empty());
    EXPECT_DOUBLE_EQ(minimumPanelWidth(600), 60.0);
    // A negative width gives a minimum of 0, so the result can be used as a widget's minimum
    // width.
    EXPECT_DOUBLE_EQ(minimumPanelWidth(-5), 0.0);
}

} // namespace
} // namespace tavrolo::navigation::window_frame
