/*
 * Pure arithmetic for detail window frames: it turns a pointer movement or a snap choice into a
 * new rectangle, and lays out the handles that start a resize. A movement passes through
 * handleDelta, which drops the axis a handle does not use, and resizedRect then moves the edges
 * that the direction names. No state is kept, so callers pass in the current rectangle and area
 * and store the result themselves.
 */
#include "navigation/window_frame_rules.h"

#include "navigation/window_geometry.h"

#include <algorithm>

namespace tavrolo::navigation::window_frame {

using window_geometry::clampLowFirst;

namespace {
constexpr double dragKeepVisible = 100.0;
constexpr double dragTopMin = 30.0;
constexpr double dragBottomKeep = 60.0;
constexpr double edgeMargin = 8.0;
constexpr double topMargin = 28.0;

// A corner answers true here and in one of the vertical tests, so resizedRect treats it as two
// independent edges.
bool movesLeft(ResizeDirection d)
{
    return d == ResizeDirection::left || d == ResizeDirection::topLeft
           || d == ResizeDirection::bottomLeft;
}

bool movesRight(ResizeDirection d)
{
    return d == ResizeDirection::right || d == ResizeDirection::topRight
           || d == ResizeDirection::bottomRight;
}

bool movesTop(ResizeDirection d)
{
    return d == ResizeDirection::top || d == ResizeDirection::topLeft
           || d == ResizeDirection::topRight;
}

bool movesBottom(ResizeDirection d)
{
    return d == ResizeDirection::bottom || d == ResizeDirection::bottomLeft
           || d == ResizeDirection::bottomRight;
}
} // namespace

// A new SnapPosition needs a case here, in snapPositionLabel and in snappedRect, or it falls
// through to the empty result.
QString snapPositionName(SnapPosition position)
{
    switch (position) {
    case SnapPosition::fullScreen:
        return QStringLiteral("fullScreen");
    case SnapPosition::leftHalf:
        return QStringLiteral("leftHalf");
    case SnapPosition::rightHalf:
        return QStringLiteral("rightHalf");
    case SnapPosition::topLeft:
        return QStringLiteral("topLeft");
    case SnapPosition::topRight:
        return QStringLiteral("topRight");
    case SnapPosition::bottomLeft:
        return QStringLiteral("bottomLeft");
    case SnapPosition::bottomRight:
        return QStringLiteral("bottomRight");
    }
    return {};
}

QString snapPositionLabel(SnapPosition position)
{
    switch (position) {
    case SnapPosition::fullScreen:
        return QStringLiteral("Full screen");
    case SnapPosition::leftHalf:
        return QStringLiteral("Left half");
    case SnapPosition::rightHalf:
        return QStringLiteral("Right half");
    case SnapPosition::topLeft:
        return QStringLiteral("Top left");
    case SnapPosition::topRight:
        return QStringLiteral("Top right");
    case SnapPosition::bottomLeft:
        return QStringLiteral("Bottom left");
    case SnapPosition::bottomRight:
        return QStringLiteral("Bottom right");
    }
    return {};
}

QRectF draggedRect(const QRectF &rect, QPointF delta, QSizeF area)
{
    // The low bound is negative for a frame wider than 100: at width 400 in an area 1000 wide,
    // left stays in [-300, 900], so a strip of 100 remains to grab at either side.
    const double left = clampLowFirst(
        rect.left() + delta.x(), dragKeepVisible - rect.width(), area.width() - dragKeepVisible);
    const double top =
        clampLowFirst(rect.top() + delta.y(), dragTopMin, area.height() - dragBottomKeep);
    return {left, top, rect.width(), rect.height()};
}

QRectF resizedRect(const QRectF &rect, QPointF delta, ResizeDirection direction, QSizeF area)
{
    double left = rect.left();
    double top = rect.top();
    double width = rect.width();
    double height = rect.height();
    // The right edge stays fixed and the width follows from the clamped left edge; clamping the
    // width alone would push the window along once it reached its minimum. With left 100, width
    // 300 and a movement of +150, left stops at 200 and the width at 200.
    if (movesLeft(direction)) {
        const double right = rect.right();
        left = clampLowFirst(left + delta.x(), edgeMargin, right - minimumSide);
        width = right - left;
    }
    // Near the far side the minimum wins over the margin: with left 700 in an area 800 wide the
    // upper bound is 92, so the width becomes 200 and the frame reaches past the area.
    if (movesRight(direction))
        width = clampLowFirst(width + delta.x(), minimumSide, area.width() - left - edgeMargin);
    if (movesTop(direction)) {
        const double bottom = rect.bottom();
        top = clampLowFirst(top + delta.y(), topMargin, bottom - minimumSide);
        height = bottom - top;
    }
    if (movesBottom(direction))
        height = clampLowFirst(height + delta.y(), minimumSide, area.height() - top - edgeMargin);
    return {left, top, width, height};
}

// In an area of 1012 × 812, hw is 500, hh is 400 and xr is 507. The left half spans 4 to 504 and
// the right half 507 to 1007, both from 34 down to 808. The top quarters end at 404 and the bottom
// ones run from 412 to 782. Full screen leaves 44 free at the right and 80 at the bottom.
QRectF snappedRect(SnapPosition position, QSizeF area)
{
    const double w = area.width();
    const double h = area.height();
    const double hw = (w - 12.0) / 2.0;
    const double hh = (h - 12.0) / 2.0;
    const double xr = w - hw - 5.0;
    switch (position) {
    case SnapPosition::fullScreen:
        return {4, 34, w - 48, h - 114};
    case SnapPosition::leftHalf:
        return {4, 34, hw, h - 38};
    case SnapPosition::rightHalf:
        return {xr, 34, hw, h - 38};
    case SnapPosition::topLeft:
        return {4, 34, hw, hh - 30};
    case SnapPosition::topRight:
        return {xr, 34, hw, hh - 30};
    case SnapPosition::bottomLeft:
        return {4, h - hh, hw, hh - 30};
    case SnapPosition::bottomRight:
        return {xr, h - hh, hw, hh - 30};
    }
    return {};
}

// resizedRect ignores the other axis for these edges too, so a side handle gives the same
// rectangle with or without this step.
QPointF handleDelta(ResizeDirection direction, QPointF movement)
{
    switch (direction) {
    case ResizeDirection::left:
    case ResizeDirection::right:
        return {movement.x(), 0};
    case ResizeDirection::top:
    case ResizeDirection::bottom:
        return {0, movement.y()};
    default:
        return movement;
    }
}

// For a frame of 400 × 300 the top strip spans x 8 to 392 and the grip starts at (384, 284). The
// side strips run the full height and so overlap the corners, and the grip overlaps the right and
// bottom strips. The list order therefore matters to whoever stacks or hit-tests the handles.
std::vector<ResizeHandle> resizeHandles(QSizeF frameSize)
{
    const double w = frameSize.width();
    const double h = frameSize.height();
    const double t = handleThickness;
    // A frame narrower than two corners gets empty top and bottom strips instead of negative
    // widths.
    const double innerW = std::max(0.0, w - 2 * t);
    return {{ResizeDirection::left, {0, 0, t, h}},
            {ResizeDirection::right, {w - t, 0, t, h}},
            {ResizeDirection::top, {t, 0, innerW, t}},
            {ResizeDirection::bottom, {t, h - t, innerW, t}},
            {ResizeDirection::topLeft, {0, 0, t, t}},
            {ResizeDirection::topRight, {w - t, 0, t, t}},
            {ResizeDirection::bottomLeft, {0, h - t, t, t}},
            {ResizeDirection::bottomRight, {w - gripSize, h - gripSize, gripSize, gripSize}}};
}

// Opposite corners share a diagonal, so each pair has the same cursor.
Qt::CursorShape handleCursor(ResizeDirection direction)
{
    switch (direction) {
    case ResizeDirection::left:
    case ResizeDirection::right:
        return Qt::SizeHorCursor;
    case ResizeDirection::top:
    case ResizeDirection::bottom:
        return Qt::SizeVerCursor;
    case ResizeDirection::topLeft:
    case ResizeDirection::bottomRight:
        return Qt::SizeFDiagCursor;
    case ResizeDirection::topRight:
    case ResizeDirection::bottomLeft:
        return Qt::SizeBDiagCursor;
    }
    return Qt::ArrowCursor;
}

std::vector<double> initialPanelShares(int count)
{
    // Zero would divide by zero below, and a negative count would turn into a huge size.
    if (count <= 0)
        return {};
    return std::vector<double>(static_cast<size_t>(count), 1.0 / count);
}

double minimumPanelWidth(double groupWidth)
{
    return std::max(0.0, groupWidth * minimumPanelShare);
}

} // namespace tavrolo::navigation::window_frame
