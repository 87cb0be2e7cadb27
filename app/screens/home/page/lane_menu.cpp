/*
 * Builds the entries of a lane card's menu as plain data with a callback in each. The widget is
 * first looked up by id in the current list, and the entries then carry either that current copy
 * or the copy the lane view passed in. The callbacks own copies of all they need, so the menu can
 * outlive the arguments of the call.
 */
#include "screens/home/page/lane_menu.h"

#include "screens/home/ui/home_dashboard_card.h"
#include "ui_kit/kit/icons.h"

#include <algorithm>

namespace tavrolo::home {

namespace {

using dashboard_cards::DashboardActionButtonMenuItem;
using widget_spec::TavroloWidgetSpecV2;

constexpr kit::Icon editIcon{0xE12F};
constexpr kit::Icon exportIcon{0xE19E};
constexpr kit::Icon removeIcon{0xE18D};
constexpr kit::Icon shrinkIcon{0xE111};
constexpr kit::Icon expandIcon{0xE110};

// Captures the action and the widget by value. An empty action yields a callback that does
// nothing, so the entry still stands in the menu but has no effect.
std::function<void()> bind(const LaneWidgetAction &action, const TavroloWidgetSpecV2 &widget)
{
    return [action, widget] {
        if (action)
            action(widget);
    };
}

} // namespace

std::vector<DashboardActionButtonMenuItem>
buildLaneMenuItems(const std::vector<TavroloWidgetSpecV2> &currentWidgets,
                   const TavroloWidgetSpecV2 &widget,
                   bool isEditing,
                   int laneIndex,
                   int sectionIndex,
                   kit::Brightness brightness,
                   const LaneMenuActions &actions)
{
    const auto found = std::find_if(currentWidgets.begin(),
                                    currentWidgets.end(),
                                    [&widget](const auto &w) { return w.id() == widget.id(); });
    // With no current copy there is nothing for the entries to act on, not even for remove, so the
    // whole menu is empty.
    if (found == currentWidgets.end())
        return {};
    // A reference into the caller's list, valid during this call; bind and the lambda below each
    // copy the widget out of it.
    const TavroloWidgetSpecV2 &current = *found;
    const QColor accent = aiAccentColor(brightness);
    std::vector<DashboardActionButtonMenuItem> items{
        {.id = QStringLiteral("refresh"),
         .label = QStringLiteral("Refresh widget"),
         .icon = kit::icons::refresh,
         .onTap = bind(actions.refresh, current)},
        {.id = QStringLiteral("edit"),
         .label = QStringLiteral("Edit widget"),
         .icon = editIcon,
         .onTap = bind(actions.edit, widget)},
        {.id = QStringLiteral("fullscreen"),
         .label = QStringLiteral("Show fullscreen"),
         .icon = kit::icons::fullScreen,
         .onTap = bind(actions.fullScreen, widget)},
        {.id = QStringLiteral("export"),
         .label = QStringLiteral("Export widget"),
         .icon = exportIcon,
         .onTap = bind(actions.exportWidget, current)},
        {.id = QStringLiteral("copy"),
         .label = QStringLiteral("Copy widget"),
         .icon = kit::icons::copy,
         .onTap = bind(actions.copy, current)},
        {.id = QStringLiteral("copy-and-describe-changes"),
         .label = QStringLiteral("Copy and describe changes"),
         .icon = kit::icons::sparkles,
         .onTap =
             [action = actions.copyAndDescribe, current, laneIndex, sectionIndex] {
                 // The lane and section are those passed in when the menu was built, not looked up
                 // again on the tap.
                 if (action)
                     action(current, laneIndex, sectionIndex);
             },
         .color = accent,
         .secondaryColor = accent},
    };
    // Without the copy chat (no assistant) there is nothing to describe the changes to.
    if (!actions.copyAndDescribe)
        std::erase_if(items, [](const DashboardActionButtonMenuItem &item) {
            return item.id == QLatin1String("copy-and-describe-changes");
        });
    if (isEditing) {
        // Any width above 2 counts as full: 3 or 4 becomes 2, while 1 or 2 becomes 4. The label
        // and icon name the change to come, not the present state.
        const bool isFull = widget.layout().width > 2;
        // The resized copy is made while the menu is built, from the view's own widget, which
        // stays unchanged. A tap sends this ready copy to modify.
        const TavroloWidgetSpecV2 resized = widget.copyWithLayout(
            [isFull](widget_spec::WidgetLayout &layout) { layout.width = isFull ? 2 : 4; });
        items.push_back({.id = QStringLiteral("toggle-size"),
                         .label = isFull ? QStringLiteral("Make half-width")
                                         : QStringLiteral("Make full-width"),
                         .icon = isFull ? shrinkIcon : expandIcon,
                         .onTap = bind(actions.modify, resized)});
    }
    // Added after the optional width toggle, so the destructive entry is the last one in both
    // modes.
    items.push_back({.id = QStringLiteral("remove"),
                     .label = QStringLiteral("Remove widget"),
                     .icon = removeIcon,
                     .onTap =
                         [remove = actions.remove, id = widget.id()] {
                             // Removal needs the id alone, so no copy of the widget is kept for
                             // it.
                             if (remove)
                                 remove(id);
                         },
                     .isDestructive = true});
    return items;
}

} // namespace tavrolo::home
