#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "features/home/ai_chat_overlay_layout.h"
#include "features/home/ai_widget_chat_controllers.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tavrolo::home {

class HomePageController;

using WidgetAction = std::function<void(const widget_spec::TavroloWidgetSpecV2 &)>;

/// What the home page that shows the dashboard does for its views.
struct HomePageCallbacks
{
    /// The widget editor for the widget on the named dashboard.
    std::function<void(const widget_spec::TavroloWidgetSpecV2 &, const QString &dashboardName)>
        openWidgetEditor{};
    /// The widget full screen, opened from context.
    std::function<void(const widget_spec::TavroloWidgetSpecV2 &, QWidget *context)>
        showFullScreen{};
    std::function<void(const widget_spec::TavroloWidgetSpecV2 &, const nlohmann::ordered_json &)>
        openSubDataPoint{};
    /// The add-widget dialog for a lane and section.
    std::function<void(int laneIndex, int sectionIndex, bool addAtTop)> openAddWidgetDialog{};
    WidgetAction attachToAiChat{};
    /// Shows the copy chat made of the inputs, beside the anchor when there is one.
    std::function<void(CopyWithAdditionsChatController::Inputs, std::optional<AnchorDistances>)>
        showCopyChat{};
};

/// The actions the dashboard views (grid, lanes, phone list) run on the home page and its
/// controller. Made once per scope; every action does nothing once the controller has gone.
/// The attach and copy-with-chat actions are empty when the page gives no such operation (no
/// assistant): the views leave their entries out.
struct HomeDashboardActions
{
    WidgetAction onEditWidget{};
    std::function<void(const widget_spec::TavroloWidgetSpecV2 &, QWidget *context)>
        onShowFullScreen{};
    std::function<void(const widget_spec::TavroloWidgetSpecV2 &, const nlohmann::ordered_json &)>
        onOpenSubDataPoint{};
    WidgetAction onAttachToAiChat{};
    WidgetAction onModifyWidget{};
    WidgetAction onCopyWidget{};
    WidgetAction onCopyWithAdditions{};
    std::function<void(const widget_spec::TavroloWidgetSpecV2 &, AnchorDistances)>
        onCopyWithAdditionsAt{};
    std::function<void(const QString &widgetId)> onRemoveWidget{};
    std::function<void(int laneIndex, int sectionIndex, bool addAtTop)> onAddWidget{};
    std::function<void(std::optional<int> atIndex)> onAddEmptyLane{};
    std::function<void(int laneIndex)> onRemoveEmptyLane{};
    std::function<void(int laneIndex)> onAddEmptySection{};
    std::function<void(int laneIndex, int sectionIndex)> onRemoveEmptySection{};

    [[nodiscard]] static HomeDashboardActions make(const std::shared_ptr<HomePageController> &home,
                                                   HomePageCallbacks page);
};

} // namespace tavrolo::home
