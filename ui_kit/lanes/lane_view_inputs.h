#pragma once

#include "ui_kit/dashboard_cards/dashboard_widget_with_action_buttons.h"
#include "ui_kit/lanes/lanes_from_widgets.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace tavrolo::lanes {

using Widgets = std::vector<widget_spec::TavroloWidgetSpecV2>;

/// The widget with the id; none when no widget has it.
[[nodiscard]] inline const widget_spec::TavroloWidgetSpecV2 *findWidget(const Widgets &widgets,
                                                                        const QString &id)
{
    for (const auto &widget : widgets) {
        if (widget.id() == id)
            return &widget;
    }
    return nullptr;
}

/// What the owner of a lane dashboard gives its view: the builders of card content and menus,
/// and the callbacks through which every change the user makes goes back to it. The view never
/// changes its widgets itself; the owner answers with new inputs.
struct LaneDashboardCallbacks
{
    std::function<QWidget *(QWidget *context, const widget_spec::TavroloWidgetSpecV2 &spec)>
        widgetBuilder{};
    decltype(dashboard_cards::DashboardCardInputs::iconButtonBuilder) iconButtonBuilder{};
    decltype(dashboard_cards::DashboardCardInputs::showMenu) showMenu{};
    decltype(dashboard_cards::DashboardCardInputs::menuItemsBuilder) menuItemsBuilder{};
    std::function<void(int laneIndex, int sectionIndex, bool addAtTop)> onAddWidget{};
    std::function<void(int laneIndex)> onAddEmptySection{};
    /// Without an index: after the highest lane.
    std::function<void(std::optional<int> atIndex)> onAddEmptyLane{};
    std::function<void(const widget_spec::TavroloWidgetSpecV2 &spec)> onUpdateWidget{};
    std::function<void(const QString &widgetId)> onRemoveWidget{};
    std::function<void(int laneIndex)> onRemoveEmptyLane{};
    std::function<void(int laneIndex, int sectionIndex)> onRemoveEmptySection{};
    /// The assistant's creator for a section; with showInDialog it opens its own panel and the
    /// returned widget (if any) is not used. None: no "Describe new widget", and an empty
    /// dashboard offers "+ Add Lane".
    std::function<QWidget *(int laneIndex, int sectionIndex, bool showInDialog)>
        aiWidgetCreatorBuilder{};
    std::function<QCoro::Task<void>()> onRefresh{};
};

/// The inputs that change: the widgets in stored order, the placeholders and edit mode.
struct LaneDashboardState
{
    Widgets widgets{};
    EmptyLaneIndices emptyLaneIndices{};
    EmptySectionsByLane emptySectionsByLane{};
    bool isEditing = false;
    /// Empty space below the last lane; 0: none.
    double bottomPadding = 0;
};

/// What the lanes, sections and cards of one build share.
struct LaneBuildContext
{
    std::shared_ptr<const LaneDashboardCallbacks> callbacks{};
    std::shared_ptr<const Widgets> widgets{};
    bool isEditing = false;
    bool isStacked = false;
    /// The screen is narrower than 600: card menus and arrow bars take their narrow forms.
    bool isMobile = false;
    double laneWidth = 0;
};

} // namespace tavrolo::lanes
