#pragma once

#include "core/widget_spec/model_read_error.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace tavrolo::agent_chat {

/// A widget the chat draws inside an assistant message.
struct AgentRenderedWidget
{
    QString widgetId;
    /// The widget definition's map form, as the assistant wrote it.
    widget_spec::Json widgetConfig;
};

/// One button offered on each widget the chat draws; the label is its tooltip.
struct RenderedWidgetAction
{
    QString id;
    /// The kit icon's name, e.g. "check".
    QString icon;
    QString label;
    std::function<void(const AgentRenderedWidget &)> action;
    /// When given, the button shows only on the widgets it accepts.
    std::function<bool(const AgentRenderedWidget &)> isVisible{};
    /// The button row is sorted by this, keeping the sequence of equal orders.
    int order = 0;

    [[nodiscard]] bool shouldShow(const AgentRenderedWidget &widget) const;
};

/// The ids of the frame's own buttons.
inline constexpr auto addToDashboardActionId = u"add_to_dashboard";
inline constexpr auto openInExplorerActionId = u"open_in_explorer";
inline constexpr auto toggleConfigActionId = u"toggle_config";

/// The buttons on drawn widgets: with the defaults "add_to_dashboard" and "open_in_explorer"
/// first, then the custom actions, then "toggle_config".
struct RenderedWidgetActionsConfig
{
    std::vector<RenderedWidgetAction> customActions{};
    bool defaultActions = true;
    /// Widgets embedded in the assistant's text are not drawn at all.
    bool hideEmbeddedWidgets = false;
    /// Replaces the frame's own button of that id.
    std::map<QString, RenderedWidgetAction> actionOverrides{};

    /// The buttons for one widget, given the frame's own three: overridden where asked, those
    /// whose predicate refuses the widget left out, sorted by order.
    [[nodiscard]] std::vector<RenderedWidgetAction>
    getAllActions(const AgentRenderedWidget &widget,
                  const RenderedWidgetAction &addToDashboard,
                  const RenderedWidgetAction &openInExplorer,
                  const RenderedWidgetAction &toggleConfig) const;
};

} // namespace tavrolo::agent_chat
