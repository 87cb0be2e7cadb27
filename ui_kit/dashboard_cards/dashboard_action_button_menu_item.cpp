/*
 * Runs a menu entry's callback, preferring the one that takes the menu's position, and formats the
 * entry as text.
 */
#include "ui_kit/dashboard_cards/dashboard_action_button_menu_item.h"

namespace tavrolo::dashboard_cards {

void DashboardActionButtonMenuItem::invokeTap(const kit::MenuPosition &position) const
{
    if (onTapWithPosition)
        onTapWithPosition(position);
    else if (onTap)
        onTap();
}

QString DashboardActionButtonMenuItem::toString() const
{
    // The multi-argument arg fills all markers in one pass, so a %2 inside the id stays as it is.
    return QStringLiteral("DashboardActionButtonMenuItem(id: %1, label: %2, isDestructive: %3)")
        .arg(id, label, isDestructive ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace tavrolo::dashboard_cards
