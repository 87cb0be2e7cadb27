/*
 * Places a hover card by choosing its side first, then limiting its bottom, then its top; the last
 * step wins, so a card too tall for the window starts at the top margin.
 */
#include "ui_kit/calendars/hover_card_placement.h"

namespace tavrolo::calendars {

QPointF hoverCardBeside(const QRectF &anchor, QSizeF window, const HoverCardRoom &room)
{
    double left = anchor.right() + room.gap;
    // With the default gap and margin, a 200-wide card and an 800-wide window, an anchor ending at
    // 580 gives 588 + 200 = 788, past 784, so the card flips left.
    if (left + room.card.width() > window.width() - room.margin)
        left = anchor.left() - (room.card.width() + room.gap);
    double top = anchor.top();
    if (top + room.card.height() > window.height() - room.margin)
        top = window.height() - (room.card.height() + room.margin);
    if (top < room.margin)
        top = room.margin;
    return {left, top};
}

} // namespace tavrolo::calendars
