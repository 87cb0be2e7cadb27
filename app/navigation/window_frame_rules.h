#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tavrolo::navigation {

/// Snap targets, in the order of the snap menu.
enum class SnapPosition {
    fullScreen,
    leftHalf,
    rightHalf,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight
};

inline constexpr std::array allSnapPositions{SnapPosition::fullScreen,
                                             SnapPosition::leftHalf,
                                             SnapPosition::rightHalf,
                                             SnapPosition::topLeft,
                                             SnapPosition::topRight,
                                             SnapPosition::bottomLeft,
                                             SnapPosition::bottomRight};

/// The edge or corner of a frame that is dragged.
enum class ResizeDirection { left, right, top, bottom, topLeft, topRight, bottomLeft, bottomRight };

/// Dragging, resizing and snapping of detail windows in the window layer, whose size is `area`.
namespace window_frame {

inline constexpr double titleBarHeight = 32.0;
inline constexpr double handleThickness = 8.0;
inline constexpr double gripSize = 16.0;
inline constexpr double minimumSide = 200.0;
inline constexpr double minimumPanelShare = 0.1;

/// A snap position's name as written in code ("fullScreen"), for logs and traces.
[[nodiscard]] QString snapPositionName(SnapPosition position);
/// The words of the snap menu's entry: "Full screen", "Left half", … "Bottom right".
[[nodiscard]] QString snapPositionLabel(SnapPosition position);

/// Moved by the delta, keeping 100 px of width inside on either side and the top in
/// [30, height − 60].
[[nodiscard]] QRectF draggedRect(const QRectF &rect, QPointF delta, QSizeF area);

/// Resized from the edge or corner; never below 200 × 200, a dragged edge 8 from the left,
/// right and bottom and 28 from the top. A bound pair that crosses takes the lower bound.
[[nodiscard]] QRectF
resizedRect(const QRectF &rect, QPointF delta, ResizeDirection direction, QSizeF area);

/// The snap rectangle; not clamped to the workspace.
[[nodiscard]] QRectF snappedRect(SnapPosition position, QSizeF area);

/// The part of a pointer movement a handle passes on: x for the side edges, y for the top and
/// bottom, both for the corners.
[[nodiscard]] QPointF handleDelta(ResizeDirection direction, QPointF movement);

/// One invisible resize handle of a frame.
struct ResizeHandle
{
    ResizeDirection direction;
    QRectF rect;
};

/// The handles of a frame of the size, in its coordinates: 8-px strips on the edges (top and
/// bottom between the corners), 8 × 8 corners, then the 16 × 16 grip acting as the
/// bottom-right corner.
[[nodiscard]] std::vector<ResizeHandle> resizeHandles(QSizeF frameSize);

/// The cursor of a handle.
[[nodiscard]] Qt::CursorShape handleCursor(ResizeDirection direction);

/// Equal starting shares of n side-by-side panels.
[[nodiscard]] std::vector<double> initialPanelShares(int count);

/// The narrowest a panel may get in a group of the width.
[[nodiscard]] double minimumPanelWidth(double groupWidth);

} // namespace window_frame

} // namespace tavrolo::navigation
