#pragma once

#include "features/agent_chat/chat_json.h"

#include <QString>

namespace tavrolo::agent_chat {

/// The embed line of a widget in an answer: "@@widget[<id>] " and the definition's JSON,
/// without its own id and position, as version 2 with a title and a 2 × 2 layout by default.
/// A definition that cannot be written gives a stand-in titled "Error Widget".
[[nodiscard]] QString generateMarkdownSyntax(const QString &widgetId, const Json &definition);

} // namespace tavrolo::agent_chat
