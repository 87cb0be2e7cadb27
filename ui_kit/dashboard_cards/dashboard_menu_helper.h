#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "ui_kit/dashboard_cards/dashboard_action_button_menu_item.h"

#include <functional>
#include <vector>

namespace tavrolo::dashboard_cards {

using SpecAction = std::function<void(const widget_spec::TavroloWidgetSpecV2 &)>;

/// The actions behind the menu entries every dashboard layout shows.
struct CommonMenuActions
{
    SpecAction onCopy{};
    SpecAction onCopyWithChanges{};
    SpecAction onEdit{};
    SpecAction onExport{};
    SpecAction onRefresh{};
    std::function<void(const QString &widgetId)> onRemove{};
    SpecAction onShowFullscreen{};
};

struct DashboardMenuHelper
{
    /// refresh, edit, fullscreen, export, copy, copy-with-changes, remove; no copies on phones.
    [[nodiscard]] static std::vector<DashboardActionButtonMenuItem>
    buildCommonItems(bool isMobile,
                     const CommonMenuActions &actions,
                     const widget_spec::TavroloWidgetSpecV2 &spec);
};

} // namespace tavrolo::dashboard_cards
