#pragma once

#include "ui_kit/kit/menu/menu_rules.h"
#include "ui_kit/kit/overlay/overlay_host.h"

namespace tavrolo::kit::menu_detail {

struct KitMenuSpec
{
    QString group;
    int minWidth = 128;
    std::optional<int> fixedWidth;
    std::optional<double> maxHeight; ///< the entries scroll within it
};

/// The kit's menu panel ("menu-kit"); entries with sub-items open a submenu beside them.
[[nodiscard]] QWidget *makeKitMenu(const std::vector<TavroloMenuItem> &items,
                                   const KitMenuSpec &spec);

/// The phone's bottom-sheet menu ("menu-sheet"), its entries staggered in.
[[nodiscard]] QWidget *makeSheetMenu(const std::vector<TavroloMenuItem> &items);

/// The phone's action sheet ("menu-action-sheet") of the flattened entries.
[[nodiscard]] QWidget *makeActionSheet(const std::vector<TavroloMenuItem> &items);

/// Closes the surface that holds `from` (and its group), then runs the action.
void pick(QWidget *from, const std::function<void()> &action);

} // namespace tavrolo::kit::menu_detail
