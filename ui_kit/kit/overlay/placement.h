#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>

class QWidget;

namespace tavrolo::kit {

/// A menu position as distances from the overlay's four edges: the menu's anchor point is
/// (left, top).
struct MenuPosition
{
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;

    bool operator==(const MenuPosition &) const = default;
};

/// Width of the menu that anchoredMenuPosition places, and its distance from the overlay sides.
inline constexpr double anchoredMenuWidth = 236.0;
inline constexpr double anchoredMenuMargin = 12.0;

/// The control's rectangle in the coordinates of the overlay.
[[nodiscard]] QRectF tavroloMenuButtonRect(const QWidget *control, const QWidget *overlay);

/// The control's own rectangle within an overlay of the given size.
[[nodiscard]] MenuPosition leftAlignedMenuPosition(const QRectF &control, const QSizeF &overlay);

/// A 236-wide menu under the control with right edges aligned, kept 12 from both overlay sides.
/// An overlay too narrow for that keeps the 12 on the left.
[[nodiscard]] MenuPosition anchoredMenuPosition(const QRectF &control, const QSizeF &overlay);

/// The same two positions for a control in the window of `overlay`.
[[nodiscard]] MenuPosition leftAlignedTavroloMenuPosition(const QWidget *control,
                                                          const QWidget *overlay);
[[nodiscard]] MenuPosition anchoredTavroloMenuPosition(const QWidget *control,
                                                       const QWidget *overlay);
/// A menu at a point in global coordinates (where a right click fell), within `overlay`.
[[nodiscard]] MenuPosition pointTavroloMenuPosition(QPoint globalAt, const QWidget *overlay);

/// A surface with its top-left corner at the point; flipped above the point when it does not
/// fit below and there is more room above, then shifted to stay `margin` inside the area.
[[nodiscard]] QRect placeAtPoint(QPoint point, QSize surface, QSize area, int margin = 8);

/// A popover under its anchor, left edges aligned; flipped above when it does not fit below.
[[nodiscard]] QRect placeUnderAnchor(const QRect &anchor, QSize surface, QSize area, int gap = 4);

/// A submenu beside its entry: to the right, or to the left when the right has no room.
[[nodiscard]] QRect placeBeside(const QRect &entry, QSize surface, QSize area, int margin = 8);

/// A surface centred in the area, no larger than the area less `margin` on every side.
[[nodiscard]] QRect placeCentred(QSize surface, QSize area, int margin = 24);

/// A sheet across the bottom of the area, `height` high (never more than the area).
[[nodiscard]] QRect placeAtBottom(int width, int height, QSize area);

} // namespace tavrolo::kit
