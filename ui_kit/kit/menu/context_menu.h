#pragma once

#include "ui_kit/kit/menu/menu_rules.h"
#include "ui_kit/kit/overlay/placement.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QWidget;

namespace tavrolo::kit {

struct ContextMenuOptions
{
    std::optional<MenuPosition> position{}; ///< required on the desktop and for `Anchored`
    std::optional<MobileMenuPresentation> mobilePresentation{};
    bool isAction = false; ///< marks action menus; no presentation depends on it
};

/// Shows the items as a context menu in the overlay of the context's window and resolves when
/// it has closed; the picked entry's action does the work. Desktop: the kit menu at the
/// position. Phone: a bottom-sheet menu (default), an action sheet, or the kit menu anchored
/// under its control. A required position that is missing is logged as a programming error and
/// the call resolves at once, with nothing shown.
QCoro::Task<void> showTavroloContextMenu(QWidget *context,
                                         std::vector<TavroloMenuItem> items,
                                         ContextMenuOptions options = {});

/// Where the kit menu sits against its position's point.
enum class KitMenuAnchor {
    TopLeft,     ///< its top-left corner at the point
    BelowOffset, ///< 4 below the point
};

struct KitMenuConstraints
{
    int minWidth = 128;
    std::optional<int> fixedWidth{};
};

/// The kit's context menu at a position in the overlay; resolves when the menu has closed,
/// whether by a pick, a tap outside or Escape.
QCoro::Task<void> showKitMenu(QWidget *context,
                              std::vector<TavroloMenuItem> items,
                              MenuPosition position,
                              KitMenuAnchor anchor = KitMenuAnchor::TopLeft,
                              KitMenuConstraints constraints = {});

} // namespace tavrolo::kit
