/*
 * Computes the starting and retiled rectangles of detail windows. workspaceRect cuts the usable
 * part out of the screen, and tiledRects fills it: one window gets the default rectangle, two or
 * three share columns when these are wide enough, and otherwise the windows cascade. Bounds go
 * through clampLowFirst, so a workspace too small for its windows still gives a defined result.
 */
#include "navigation/window_geometry.h"

#include <algorithm>

namespace tavrolo::navigation::window_geometry {

namespace {
constexpr double workspaceLeft = 4.0;
constexpr double workspaceTop = 34.0;
// Sidebar, right margin and a pixel of rounding; top bar, tab bar and bottom margin.
constexpr double horizontalReserve = 44.0 + 8.0 + 1.0;
constexpr double verticalReserve = 80.0 + 30.0 + 8.0;
constexpr double defaultWidthShare = 0.72;
constexpr double defaultHeightShare = 0.88;

// The gaps come off before the division: three columns need a workspace 1096 wide (3 × 360 + 2 ×
// 8), two need 728.
bool fitsColumns(const QRectF &workspace, int columns)
{
    return (workspace.width() - (columns - 1) * columnGap) / columns >= minimumColumnWidth;
}
} // namespace

// std::clamp is undefined when low exceeds high, which happens here whenever a window is larger
// than its space.
double clampLowFirst(double value, double low, double high)
{
    return std::max(low, std::min(value, high));
}

// A 1280 × 900 screen gives a workspace of 1227 × 782 at (4, 34).
QRectF workspaceRect(QSizeF screenSize)
{
    const double width = std::max(1.0, screenSize.width());
    const double height = std::max(1.0, screenSize.height());
    return {workspaceLeft,
            workspaceTop,
            std::max(1.0, width - horizontalReserve),
            std::max(1.0, height - verticalReserve)};
}

// Takes the height before the width. In a workspace narrower than 200 the window keeps 200 and
// sticks out equally on both sides.
QRectF centeredRect(const QRectF &workspace, double height, double width)
{
    const double w = clampLowFirst(width, minimumWindowSide, workspace.width());
    const double h = clampLowFirst(height, minimumWindowSide, workspace.height());
    return {workspace.left() + (workspace.width() - w) / 2.0,
            workspace.top() + (workspace.height() - h) / 2.0,
            w,
            h};
}

QRectF defaultRect(const QRectF &workspace, bool isAgentChat)
{
    const double height =
        isAgentChat ? workspace.height() : defaultHeightShare * workspace.height();
    return centeredRect(workspace, height, defaultWidthShare * workspace.width());
}

QRectF clampInsideWorkspace(const QRectF &rect, const QRectF &workspace)
{
    const double left =
        clampLowFirst(rect.left(), workspace.left(), workspace.right() - rect.width());
    const double top =
        clampLowFirst(rect.top(), workspace.top(), workspace.bottom() - rect.height());
    return {left, top, rect.width(), rect.height()};
}

// Steps that no longer fit pile up at the edge. A window as high as the workspace, such as the
// agent chat by default, moves only sideways.
QRectF cascadeRect(const QRectF &rect, int i, const QRectF &workspace)
{
    return clampInsideWorkspace(rect.translated(i * cascadeStep, i * cascadeStep), workspace);
}

// Three windows in a workspace 800 wide fall back to two columns; one window, or four and more,
// give 0.
int columnCount(int visibleWindows, const QRectF &workspace)
{
    if (visibleWindows == 3 && fitsColumns(workspace, 3))
        return 3;
    if ((visibleWindows == 2 || visibleWindows == 3) && fitsColumns(workspace, 2))
        return 2;
    return 0;
}

std::vector<QRectF> tiledRects(const QRectF &workspace, const std::vector<bool> &isAgentChat)
{
    const int n = static_cast<int>(isAgentChat.size());
    std::vector<QRectF> rects;
    if (n == 1) {
        rects.push_back(defaultRect(workspace, isAgentChat.front()));
        return rects;
    }
    const int columns = columnCount(n, workspace);
    const double columnWidth =
        columns > 0 ? (workspace.width() - (columns - 1) * columnGap) / columns : 0.0;
    for (int i = 0; i < n; ++i) {
        if (columns > 0) {
            // With three windows in two columns the third wraps to column 0 and gets the same
            // rectangle as the first.
            const int column = i % columns;
            rects.emplace_back(workspace.left() + column * (columnWidth + columnGap),
                               workspace.top(),
                               columnWidth,
                               workspace.height());
        } else {
            rects.push_back(cascadeRect(
                defaultRect(workspace, isAgentChat[static_cast<std::size_t>(i)]), i, workspace));
        }
    }
    return rects;
}

} // namespace tavrolo::navigation::window_geometry
