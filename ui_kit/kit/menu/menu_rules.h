#pragma once

#include "ui_kit/kit/menu/tavrolo_menu_item.h"

#include <optional>
#include <vector>

namespace tavrolo::kit {

/// How a phone shows a context menu.
enum class MobileMenuPresentation { Anchored, ActionSheet, BottomSheet };

/// How showTavroloContextMenu shows its menu.
enum class MenuPresentation { KitMenu, AnchoredKitMenu, BottomSheet, ActionSheet };

struct MenuPresentationChoice
{
    MenuPresentation presentation = MenuPresentation::KitMenu;
    bool needsPosition = false;

    bool operator==(const MenuPresentationChoice &) const = default;
};

[[nodiscard]] MenuPresentationChoice
chooseMenuPresentation(double windowWidth, std::optional<MobileMenuPresentation> mobile);

/// The entries of an action sheet: disabled entries dropped, entries with sub-items replaced by
/// their enabled sub-items (one level).
[[nodiscard]] std::vector<TavroloMenuItem>
actionSheetEntries(const std::vector<TavroloMenuItem> &items);

/// How far one entry of the bottom-sheet menu has come in, at `t` (0..1) of the stagger run.
struct StaggerLook
{
    double scale = 1.0;
    double dy = 0.0;
    double opacity = 1.0;
};

/// Entry i runs an ease-out-back over [0.05 i, 0.05 i + 0.3] of the run; from the 21st on the
/// slice is empty and the entry appears when the run ends.
[[nodiscard]] double staggerValue(int index, double t);
[[nodiscard]] StaggerLook staggerLook(double value);

/// An expandable section at `expansion` (0..1, already eased).
struct SectionLook
{
    double heightFactor = 0.0; ///< of the body's full height
    double dy = 0.0;           ///< of each child
    double opacity = 0.0;
    double chevronRadians = 0.0;
};

[[nodiscard]] SectionLook sectionLook(double expansion);

/// Left indent of a plain bottom-sheet tile and left content padding of a section header.
[[nodiscard]] int tileIndent(int level);
[[nodiscard]] int sectionHeaderPadding(int level);

} // namespace tavrolo::kit
