#pragma once

#include "ui_kit/kit/icons.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tavrolo::kit {

/// One entry of a context menu. A destructive entry is one whose icon and text are red.
struct TavroloMenuItem
{
    Icon icon{};
    QString label;
    std::function<void()> action{};          ///< none: picking the entry only closes the menu
    std::vector<TavroloMenuItem> subItems{}; ///< non-empty: the entry opens them, never its action
    std::function<QWidget *()> trailing{};   ///< makes the view at the entry's end
    bool enabled = true;
    std::optional<QColor> iconColor{};
    std::optional<QColor> textColor{};
    std::optional<double> submenuMaxHeight{}; ///< the kit submenu scrolls within this height
    bool checked = false;                     ///< a leading check mark in place of the icon
    bool isDivider = false;                   ///< a thin line between entries; never picked

    [[nodiscard]] bool hasSubItems() const { return !subItems.empty(); }

    /// The thin line that separates groups of entries.
    [[nodiscard]] static TavroloMenuItem divider()
    {
        TavroloMenuItem item;
        item.enabled = false;
        item.isDivider = true;
        return item;
    }
};

} // namespace tavrolo::kit
