/*
 * Works out where menus, popovers, dialogs and sheets go, as arithmetic that moves no widget
 * itself. One group describes a menu by its distances from the overlay's edges; its widget
 * variants first convert to overlay coordinates. The other returns rectangles: placements from a
 * point, anchor or entry pick a side, then let keepInside shift the result, while the centred and
 * bottom ones shrink the surface instead.
 */
#include "ui_kit/kit/overlay/placement.h"

#include <QWidget>

#include <algorithm>

namespace tavrolo::kit {

namespace {
/// Keeps [start, start + length) inside [margin, extent - margin], preferring the low edge
/// when the surface is larger than the room.
int keepInside(int start, int length, int extent, int margin)
{
    // With extent 1000 and margin 8, a length of 200 starting at 950 moves back to 792. A length
    // of 1100 yields -108, which the outer max lifts to 8.
    return std::max(margin, std::min(start, extent - margin - length));
}
} // namespace

QRectF tavroloMenuButtonRect(const QWidget *control, const QWidget *overlay)
{
    // Goes through the window because the control need not lie inside the overlay; mapTo needs
    // that window to be a parent of both.
    const QPoint topLeft = control->mapTo(overlay->window(), QPoint(0, 0))
                           - overlay->mapTo(overlay->window(), QPoint(0, 0));
    return {QPointF(topLeft), QSizeF(control->size())};
}

MenuPosition leftAlignedMenuPosition(const QRectF &control, const QSizeF &overlay)
{
    return {control.left(),
            control.top(),
            overlay.width() - control.right(),
            overlay.height() - control.bottom()};
}

MenuPosition anchoredMenuPosition(const QRectF &control, const QSizeF &overlay)
{
    // Not a clamp: below 260 wide its upper bound falls under its lower one.
    const double left =
        std::max(anchoredMenuMargin,
                 std::min(control.right() - anchoredMenuWidth,
                          overlay.width() - anchoredMenuWidth - anchoredMenuMargin));
    // In an 800-wide overlay a control ending at 700 gives left 464 and right 100; at 240 wide,
    // left is 12 and right becomes -8.
    return {left,
            control.bottom(),
            overlay.width() - left - anchoredMenuWidth,
            overlay.height() - control.bottom()};
}

MenuPosition leftAlignedTavroloMenuPosition(const QWidget *control, const QWidget *overlay)
{
    return leftAlignedMenuPosition(tavroloMenuButtonRect(control, overlay), overlay->size());
}

MenuPosition anchoredTavroloMenuPosition(const QWidget *control, const QWidget *overlay)
{
    return anchoredMenuPosition(tavroloMenuButtonRect(control, overlay), overlay->size());
}

MenuPosition pointTavroloMenuPosition(QPoint globalAt, const QWidget *overlay)
{
    const QPointF at(overlay->mapFromGlobal(globalAt));
    return leftAlignedMenuPosition(QRectF(at, QSizeF()), QSizeF(overlay->size()));
}

QRect placeAtPoint(QPoint point, QSize surface, QSize area, int margin)
{
    int top = point.y();
    const int roomBelow = area.height() - margin - point.y();
    const int roomAbove = point.y() - margin;
    // At y 500 in a 600-high area with margin 8 there is 92 below and 492 above, so a 200-high
    // surface starts at 300.
    if (surface.height() > roomBelow && roomAbove > roomBelow)
        top = point.y() - surface.height();
    return {keepInside(point.x(), surface.width(), area.width(), margin),
            keepInside(top, surface.height(), area.height(), margin),
            surface.width(),
            surface.height()};
}

QRect placeUnderAnchor(const QRect &anchor, QSize surface, QSize area, int gap)
{
    constexpr int margin = 8;
    // QRect::bottom() is the last row inside the anchor, hence the extra 1.
    int top = anchor.bottom() + 1 + gap;
    const int roomBelow = area.height() - margin - top;
    const int roomAbove = anchor.top() - gap - margin;
    if (surface.height() > roomBelow && roomAbove > roomBelow)
        top = anchor.top() - gap - surface.height();
    return {keepInside(anchor.left(), surface.width(), area.width(), margin),
            keepInside(top, surface.height(), area.height(), margin),
            surface.width(),
            surface.height()};
}

QRect placeBeside(const QRect &entry, QSize surface, QSize area, int margin)
{
    int left = entry.right() + 1;
    // Goes left only if the whole surface fits there; otherwise it stays right and keepInside may
    // shift it over the entry.
    if (left + surface.width() > area.width() - margin && entry.left() - surface.width() >= margin)
        left = entry.left() - surface.width();
    return {keepInside(left, surface.width(), area.width(), margin),
            keepInside(entry.top(), surface.height(), area.height(), margin),
            surface.width(),
            surface.height()};
}

QRect placeCentred(QSize surface, QSize area, int margin)
{
    // An area smaller than both margins gives a negative bound, which expandedTo lifts to 0: 40
    // less 48 ends as 0.
    const QSize size = surface.boundedTo(area - QSize(2 * margin, 2 * margin)).expandedTo({0, 0});
    return {(area.width() - size.width()) / 2,
            (area.height() - size.height()) / 2,
            size.width(),
            size.height()};
}

QRect placeAtBottom(int width, int height, QSize area)
{
    const int shownWidth = std::min(width, area.width());
    const int shownHeight = std::min(height, area.height());
    return {(area.width() - shownWidth) / 2, area.height() - shownHeight, shownWidth, shownHeight};
}

} // namespace tavrolo::kit
