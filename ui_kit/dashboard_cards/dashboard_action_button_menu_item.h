#pragma once

#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/overlay/placement.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

namespace tavrolo::dashboard_cards {

/// One entry of a card's action menu, keyed by a stable id so that callers can insert and
/// restyle entries without a second model.
struct DashboardActionButtonMenuItem
{
    QString id;
    QString label;
    kit::Icon icon{};
    std::function<void()> onTap{};
    bool isDestructive = false;
    std::optional<QColor> color{};
    std::optional<QColor> secondaryColor{};
    /// Replaces onTap when the action needs the menu's position.
    std::function<void(const kit::MenuPosition &)> onTapWithPosition{};

    void invokeTap(const kit::MenuPosition &position) const;

    [[nodiscard]] QString toString() const;
};

} // namespace tavrolo::dashboard_cards
