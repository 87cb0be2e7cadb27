#pragma once

#include "features/agent_chat/embedded_agent_chat.h"

#include <QString>

namespace tavrolo::agent {
class GeneratedWidgetValidator;
}

namespace tavrolo::home_widget_add {

class AddEditWidgetController;

/// What a tool call that reaches a closed editor answers.
[[nodiscard]] agent_chat::ToolMap widgetEditorClosedAnswer();

/// The editor's answer to the assistant's "create_or_update_dashboard_widget": its
/// "tavrolo_widget" (a map or the JSON text of one) merged over the edited widget and shown,
/// highlighted, in the preview instead of being stored. A failure changes nothing; a closed or
/// gone editor answers widgetEditorClosedAnswer().
[[nodiscard]] agent_chat::ToolMap
applyWidgetToolCall(const agent_chat::ToolMap &arguments,
                    AddEditWidgetController *editor,
                    const agent::GeneratedWidgetValidator &validator);

/// What the user is told after pressing "Apply changes to widget" on a widget in the chat.
struct AcceptedWidgetFeedback
{
    enum class Kind { Success, ValidationError, Error };
    Kind kind = Kind::Error;
    QString title;
    QString text;

    bool operator==(const AcceptedWidgetFeedback &) const = default;
};

/// Takes a widget the chat drew into the editor (at the caller's lane and section) unless it
/// is no version-2 widget or has no title; no time-range alignment, no highlight.
AcceptedWidgetFeedback acceptWidgetChange(const agent_chat::ToolMap &widgetConfig,
                                          AddEditWidgetController &editor);

} // namespace tavrolo::home_widget_add
