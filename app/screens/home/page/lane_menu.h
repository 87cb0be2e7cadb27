#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "ui_kit/dashboard_cards/dashboard_action_button_menu_item.h"
#include "ui_kit/kit/brightness.h"

#include <functional>
#include <vector>

namespace tavrolo::home {

using LaneWidgetAction = std::function<void(const widget_spec::TavroloWidgetSpecV2 &)>;

/// What the lane card menu's entries do. The ones that read data get the dashboard's current
/// copy of the widget; edit, full screen and resize the widget as the lane view has it.
struct LaneMenuActions
{
    LaneWidgetAction refresh{};
    LaneWidgetAction edit{};
    LaneWidgetAction fullScreen{};
    LaneWidgetAction exportWidget{};
    LaneWidgetAction copy{};
    /// Opens the copy chat for the copy in the given lane and section.
    std::function<void(const widget_spec::TavroloWidgetSpecV2 &, int lane, int section)>
        copyAndDescribe{};
    LaneWidgetAction modify{};
    std::function<void(const QString &widgetId)> remove{};
};

/// The lane card menu: refresh, edit, full screen, export, copy, "Copy and describe changes"
/// (AI accent; only with its action), in edit mode the width toggle (half 2, full 4), and remove.
/// Empty when the widget is no longer among the current widgets.
[[nodiscard]] std::vector<dashboard_cards::DashboardActionButtonMenuItem>
buildLaneMenuItems(const std::vector<widget_spec::TavroloWidgetSpecV2> &currentWidgets,
                   const widget_spec::TavroloWidgetSpecV2 &widget,
                   bool isEditing,
                   int laneIndex,
                   int sectionIndex,
                   kit::Brightness brightness,
                   const LaneMenuActions &actions);

} // namespace tavrolo::home
