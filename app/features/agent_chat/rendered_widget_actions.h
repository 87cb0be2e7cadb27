#pragma once

#include "tavrolo_ui_library/widget_spec/model_read_error.h"

#include <QString>

#include <functional>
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
};

/// The buttons on drawn widgets: with the defaults "add_to_dashboard" and "open_in_explorer"
/// first, then the custom actions, then "toggle_config".
struct RenderedWidgetActionsConfig
{
    std::vector<RenderedWidgetAction> customActions{};
    bool defaultActions = true;
    /// Widgets embedded in the assistant's text are not drawn at all.
    bool hideEmbeddedWidgets = false;
};

} // namespace tavrolo::agent_chat
