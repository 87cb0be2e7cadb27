/*
 * Checks how windows are laid out from a screen size: the screen is reduced to a workspace, and a
 * window is centred in it, stepped into a cascade or set in columns. The choice between columns
 * and cascade depends on the number of windows and the workspace width. Clamping lets the lower
 * bound win, which decides what happens in workspaces too small for a window.
 */
#include "navigation/window_geometry.h"

#include "rect_expectations.h"

#include <gtest/gtest.h>

namespace tavrolo::navigation::window_geometry {
namespace {

using navigation::testing::expectRectNear;

// The workspace of a 1280 × 1000 screen: 53 px less in width and 118 px less in height.
const QRectF workspace1280x1000{4, 34, 1227, 882};

// Width and height never drop below 1, even for a negative screen size, so later divisions and
// centring work on a real rectangle.
TEST(WindowGeometryTest, TheWorkspaceLeavesRoomForTheBarsAndIsNeverEmpty)
{
    struct Case
    {
        QSizeF screen;
        QRectF expected;
    };

    for (const Case &c : {Case{{1280, 1000}, workspace1280x1000},
                          Case{{1280, 900}, {4, 34, 1227, 782}},
                          Case{{10, 10}, {4, 34, 1, 1}},
                          Case{{-5, 0}, {4, 34, 1, 1}}}) {
        SCOPED_TRACE(c.screen.width());
        expectRectNear(workspaceRect(c.screen), c.expected);
    }
}

// A default window takes 72 % of the width and 88 % of the height: 1227 × 0.72 = 883.44 and 882 ×
// 0.88 = 776.16. With the flag set it takes the full height.
TEST(WindowGeometryTest, DefaultWindowsAreCentredAndClampedToTheirLimits)
{
    expectRectNear(defaultRect(workspace1280x1000, false), {175.78, 86.92, 883.44, 776.16});
    expectRectNear(defaultRect(workspace1280x1000, true), {175.78, 34, 883.44, 882});
    // Below 200 a side keeps 200, even where the workspace is smaller: the lower bound wins.
    const QRectF tiny{4, 34, 150, 100};
    expectRectNear(centeredRect(tiny, 50, 50), {4 - 25, 34 - 50, 200, 200});
    expectRectNear(centeredRect(tiny, 250, 250), {4 - 25, 34 - 50, 200, 200});
    // Arguments are value, low, high. With low above high, as in 10 and 3, the result is low
    // whatever the value.
    EXPECT_EQ(clampLowFirst(5, 10, 3), 10);
    EXPECT_EQ(clampLowFirst(12, 10, 3), 10);
    EXPECT_EQ(clampLowFirst(5, 1, 3), 3);
    EXPECT_EQ(clampLowFirst(0, 1, 3), 1);
}

// Each step adds 30 px both ways. Step 2 would have its top at 146.92, but the workspace ends at
// 916 and 916 - 776.16 = 139.84, so it stops there while x still advances.
TEST(WindowGeometryTest, CascadeStepsAreClampedInsideTheWorkspace)
{
    const QRectF base = defaultRect(workspace1280x1000, false);

    struct Case
    {
        int i;
        QPointF topLeft;
    };

    for (const Case &c : {Case{0, {175.78, 86.92}},
                          Case{1, {205.78, 116.92}},
                          Case{2, {235.78, 139.84}},
                          Case{3, {265.78, 139.84}},
                          Case{20, {347.56, 139.84}}}) {
        SCOPED_TRACE(c.i);
        expectRectNear(cascadeRect(base, c.i, workspace1280x1000),
                       {c.topLeft.x(), c.topLeft.y(), base.width(), base.height()});
    }
    // Larger than the workspace: it keeps to the left and top edges.
    expectRectNear(clampInsideWorkspace({500, 500, 2000, 2000}, workspace1280x1000),
                   {4, 34, 2000, 2000});
}

// A column needs 360 px and the gap is 8: two need 728, three need 3 × 360 + 2 × 8 = 1096. Zero
// means cascade.
TEST(WindowGeometryTest, TwoOrThreeWindowsFormColumnsWhereTheyFitElseTheyCascade)
{
    struct Case
    {
        int windows;
        double workspaceWidth;
        int columns;
    };

    for (const Case &c : {Case{2, 728, 2},
                          Case{2, 727, 0},
                          Case{3, 1096, 3},
                          Case{3, 1095, 2},
                          Case{3, 727, 0},
                          Case{4, 2000, 0},
                          Case{1, 2000, 0}}) {
        // Puts both inputs into one number: 2 windows at 728 read as 20728.
        SCOPED_TRACE(c.windows * 10000 + c.workspaceWidth);
        EXPECT_EQ(columnCount(c.windows, {4, 34, c.workspaceWidth, 500}), c.columns);
    }
}

TEST(WindowGeometryTest, TiledRectsFollowTheColumnsOrTheCascade)
{
    const auto two = tiledRects(workspace1280x1000, {false, false});
    ASSERT_EQ(two.size(), 2u);
    expectRectNear(two[0], {4, 34, 609.5, 882});
    expectRectNear(two[1], {621.5, 34, 609.5, 882});

    const auto three = tiledRects(workspace1280x1000, {false, false, false});
    ASSERT_EQ(three.size(), 3u);
    expectRectNear(three[1], {415.67, 34, 403.67, 882});
    expectRectNear(three[2], {827.33, 34, 403.67, 882});

    // Three windows in two columns: the third covers the first.
    const auto covered = tiledRects({4, 34, 1000, 500}, {false, false, false});
    expectRectNear(covered[2], covered[0]);

    const auto four = tiledRects(workspace1280x1000, {false, false, false, true});
    ASSERT_EQ(four.size(), 4u);
    // The last window has the flag set, so it fills the height and its cascade step moves it
    // sideways only.
    expectRectNear(four[3], {265.78, 34, 883.44, 882});
}

} // namespace
} // namespace tavrolo::navigation::window_geometry
