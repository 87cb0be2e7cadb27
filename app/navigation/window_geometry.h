#pragma once

#include <QRectF>
#include <QSizeF>

#include <vector>

namespace tavrolo::navigation {

/// Where the detail windows of a main window go, in the logical pixels of its content.
namespace window_geometry {

/// Used when the platform reports no screen.
inline constexpr QSizeF fallbackScreenSize{1280, 900};
inline constexpr double minimumWindowSide = 200.0;
inline constexpr double cascadeStep = 30.0;
inline constexpr double columnGap = 8.0;
inline constexpr double minimumColumnWidth = 360.0;

/// Clamps into [low, high]; when low exceeds high the result is low, never undefined.
[[nodiscard]] double clampLowFirst(double value, double low, double high);

/// The rectangle new, retiled and cascaded windows are placed in: from (4, 34), the screen
/// less the sidebar, top bar and margins, at least 1 × 1.
[[nodiscard]] QRectF workspaceRect(QSizeF screenSize);

/// A window of the size, each side clamped to [200, the workspace's], centred in it.
[[nodiscard]] QRectF centeredRect(const QRectF &workspace, double height, double width);

/// The default window: 0.72 of the workspace width, the workspace height for the agent chat
/// and 0.88 of it for any other content, centred.
[[nodiscard]] QRectF defaultRect(const QRectF &workspace, bool isAgentChat);

/// The same size, moved inside the workspace as far as it fits; a rectangle larger than the
/// workspace keeps to its left or top edge.
[[nodiscard]] QRectF clampInsideWorkspace(const QRectF &rect, const QRectF &workspace);

/// Moved by i steps of 30 right and down, then clamped.
[[nodiscard]] QRectF cascadeRect(const QRectF &rect, int i, const QRectF &workspace);

/// The number of side-by-side columns for n visible windows; 0 when they cascade instead.
[[nodiscard]] int columnCount(int visibleWindows, const QRectF &workspace);

/// The rectangles of the visible windows in z-order, bottom first; isAgentChat[i] tells
/// whether the i-th is the agent chat.
[[nodiscard]] std::vector<QRectF> tiledRects(const QRectF &workspace,
                                             const std::vector<bool> &isAgentChat);

} // namespace window_geometry

} // namespace tavrolo::navigation
