#pragma once

#include "features/agent_chat/agent_chat_state.h"
#include "features/agent_chat/chat_message.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::agent_chat {

/// The colour of the assistant's accents: suggestions, the sign-in prompt, the sweep border.
[[nodiscard]] QColor aiAccentColor(bool dark);
/// The theme shown now is the dark one.
[[nodiscard]] bool isDarkThemeShown();

/// The four suggested questions of an empty conversation, in their order.
[[nodiscard]] std::vector<QString> suggestedQuestions();

/// The message whose plan header stands above the composer: the message being processed, else
/// the last one, while it is an assistant answer with plan steps that was not cancelled and was
/// not closed by the user.
[[nodiscard]] std::optional<AgentMessage>
stickyPlanMessage(const AgentChatState &state, const std::optional<QString> &dismissedId);

/// The newest message with a tool call still waiting for approval.
[[nodiscard]] std::optional<AgentMessage> pendingApprovalMessage(const AgentChatState &state);

/// The plan's message still runs: it streams, or waits for tools or approval.
[[nodiscard]] bool isPlanExecuting(const AgentMessage &message);

/// The composer's hint.
[[nodiscard]] QString
composerHint(const AgentChatState &state, const std::optional<QString> &placeholder, bool mobile);

/// The user message a retry of `message` sends again: the message itself for a user message,
/// the user message before it for a failed answer or an error; none otherwise.
[[nodiscard]] std::optional<AgentMessage> retryTarget(const AgentChatState &state,
                                                      const QString &messageId);

/// The conversation shows messages.
[[nodiscard]] bool hasMessages(const AgentChatState &state);

/// The composer takes input: a conversation is open and no error stands.
[[nodiscard]] bool composerEnabled(const AgentChatState &state);

/// While loading, the send button spins until the answer streams into a message.
[[nodiscard]] bool showSendSpinner(const AgentChatState &state);

} // namespace tavrolo::agent_chat
