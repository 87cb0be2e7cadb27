#pragma once

#include "features/agent_chat/chat_conversation.h"

#include <QString>

namespace tavrolo::agent_chat {

/// The conversation as plain text for the clipboard: a header of title and times, then each
/// user and assistant message with its attachments and tool calls. No trailing white space.
[[nodiscard]] QString conversationToPlainText(const AgentConversation &conversation);

/// The value without the app-log entries of its maps at any depth, lists included: keys that,
/// lower-cased and without white space, underscores and hyphens, read "logs", "applogs",
/// "applicationlogs", "debuglogs" or "consolelogs".
[[nodiscard]] Json removeAppLogs(const Json &value);

} // namespace tavrolo::agent_chat
