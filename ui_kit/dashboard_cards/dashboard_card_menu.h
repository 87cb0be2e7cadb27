#pragma once

#include "ui_kit/dashboard_cards/dashboard_action_button_menu_item.h"

#include <qcoro/qcorotask.h>

#include <vector>

class QWidget;

namespace tavrolo::kit {
struct TavroloMenuItem;
}

namespace tavrolo::dashboard_cards {

/// The kit's menu entries of card items: destructive entries in the theme's error colour, an
/// item's own colour on its icon and its second colour on its text.
[[nodiscard]] std::vector<kit::TavroloMenuItem>
toKitMenuItems(const std::vector<DashboardActionButtonMenuItem> &items);

/// Presents card items as the kit's context menu at the position; resolves when it closes.
QCoro::Task<void> showDashboardCardMenu(QWidget *context,
                                        std::vector<DashboardActionButtonMenuItem> items,
                                        kit::MenuPosition position);

} // namespace tavrolo::dashboard_cards
