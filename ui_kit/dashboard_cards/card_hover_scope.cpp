/*
 * Keeps a card's hover flag in a child object of the card, which widgets inside find by climbing
 * their parent chain.
 */
#include "ui_kit/dashboard_cards/card_hover_scope.h"

#include <QWidget>

namespace tavrolo::dashboard_cards {

CardHoverScope::CardHoverScope(QWidget *card)
    : QObject(card)
{}

void CardHoverScope::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    emit changed(hovered);
}

CardHoverScope *CardHoverScope::nearest(const QWidget *widget)
{
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        // Only direct children are searched at each level; a recursive search could return the
        // scope of a card below the widget instead of around it.
        if (auto *scope = at->findChild<CardHoverScope *>(QString(), Qt::FindDirectChildrenOnly))
            return scope;
    }
    return nullptr;
}

bool CardHoverScope::of(const QWidget *widget)
{
    const CardHoverScope *scope = nearest(widget);
    return scope && scope->hovered();
}

} // namespace tavrolo::dashboard_cards
