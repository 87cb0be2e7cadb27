#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace tavrolo::calendars {

/// A hover card's size and how far it keeps from its anchor and from the window's edges.
struct HoverCardRoom
{
    QSizeF card;
    double gap = 8.0;
    double margin = 16.0;
};

/// The top-left of a hover card beside `anchor` in a window of `window`: right of the anchor,
/// to its left when it would pass the right margin; moved up when its height would pass the
/// bottom margin, and never above the top margin.
[[nodiscard]] QPointF
hoverCardBeside(const QRectF &anchor, QSizeF window, const HoverCardRoom &room);

} // namespace tavrolo::calendars
