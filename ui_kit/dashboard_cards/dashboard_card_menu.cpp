/*
 * Bridges a card's own menu items to the kit's context menu. Each item is mapped to one kit entry
 * in the same order, with the theme's colour looked up once per call. The coroutine then awaits
 * the menu shown with those entries.
 */
#include "ui_kit/dashboard_cards/dashboard_card_menu.h"

#include "ui_kit/kit/menu/context_menu.h"
#include "ui_kit/kit/menu/tavrolo_menu_item.h"
#include "ui_kit/kit/theme_service.h"

namespace tavrolo::dashboard_cards {

std::vector<kit::TavroloMenuItem>
toKitMenuItems(const std::vector<DashboardActionButtonMenuItem> &items)
{
    std::vector<kit::TavroloMenuItem> entries;
    entries.reserve(items.size());
    const QColor error = kit::ThemeService::current().app.scheme.error;
    for (const DashboardActionButtonMenuItem &item : items) {
        // Only onTap is carried over. An item that relies on onTapWithPosition must have it folded
        // into onTap beforehand, as the card's showActionsMenu does.
        kit::TavroloMenuItem entry{.icon = item.icon, .label = item.label, .action = item.onTap};
        entry.iconColor = item.color ? item.color : std::optional<QColor>{};
        entry.textColor = item.secondaryColor ? item.secondaryColor : std::optional<QColor>{};
        // The error colour fills only what the item left unset: a destructive item with a color
        // but no secondaryColor keeps its icon colour and gets error-coloured text.
        if (item.isDestructive) {
            entry.iconColor = entry.iconColor.value_or(error);
            entry.textColor = entry.textColor.value_or(error);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

QCoro::Task<void> showDashboardCardMenu(QWidget *context,
                                        std::vector<DashboardActionButtonMenuItem> items,
                                        kit::MenuPosition position)
{
    // Named first: g++ 12 destroys a braced temporary of a co_await operand twice.
    auto shown = kit::showTavroloContextMenu(
        context, toKitMenuItems(items), {.position = position, .isAction = true});
    co_await std::move(shown);
}

} // namespace tavrolo::dashboard_cards
