#pragma once

#include "core/widget_spec/widget_view.h"
#include "features/agent_chat/rendered_widget_actions.h"

#include <QString>

#include <optional>

namespace tavrolo::agent_chat {

// What the frame of a drawn widget writes about it. The configuration comes from the language
// model, so a key of the wrong kind is read as absent, never as a failure.

/// The title row's text: the template's title, the "name" or "title", else a word for its type.
[[nodiscard]] QString widgetDisplayName(const AgentRenderedWidget &widget);

/// Whether "Open in Explorer" applies: the top-level "type" is "graph".
[[nodiscard]] bool isGraphWidget(const widget_spec::Json &widgetConfig);

/// The configuration shown in place of the widget: JSON indented by two blanks.
[[nodiscard]] QString widgetConfigJsonText(const widget_spec::Json &widgetConfig);

/// The height a widget embedded in an answer is held at; none for its natural height.
[[nodiscard]] std::optional<int> inlineWidgetHeight(widget_spec::WidgetView view);

/// The configuration view never grows past this; it scrolls inside.
inline constexpr int widgetConfigViewMaxHeight = 400;

} // namespace tavrolo::agent_chat
