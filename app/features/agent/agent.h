#pragma once

#include "features/agent/sse_event.h"
#include "features/agent/tool_call.h"
#include "features/agent_chat/chat_conversation.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcoroasyncgenerator.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::agent_core {
class LLMProvider;
class PromptSource;
class ConfirmationGate;
} // namespace tavrolo::agent_core

namespace tavrolo::agent {

/// The chat's history as the chat keeps it: one map per message with "role", "content",
/// "timestamp" and, for a message with tool results, "toolResults".
using ChatHistory = std::vector<Json>;

/// What a provider change may also bring; a value not given keeps the one stored before.
struct ProviderOptions
{
    /// The model's context in tokens.
    std::optional<int> contextSize{};
    std::shared_ptr<agent_core::PromptSource> promptBuilder{};
    std::shared_ptr<agent_core::ConfirmationGate> confirmationManager{};
};

/// The assistant's facade: the one object the chats talk to the assistant through. The
/// assistant's start-up registers it under its type; until then no AI surface is shown.
class Agent
{
public:
    virtual ~Agent() = default;

    /// One chat turn as a stream of chat events; nothing starts until the stream is read, and
    /// a reader that stops reading ends the turn. Of the conversation only its id is read.
    /// A failure of the turn reaches the reader as the stream's exception.
    [[nodiscard]] virtual QCoro::AsyncGenerator<SSEEvent>
    runTurn(std::optional<ConfirmationResponsePayload> confirmation,
            agent_chat::AgentConversation conversation,
            ChatHistory history,
            QString message) = 0;

    /// Runs an announced tool call and hands its result to the turn. Never throws: every
    /// failure is the result's error.
    [[nodiscard]] virtual QCoro::Task<ToolExecutionResult>
    executeTool(ToolMap arguments, QString toolCallId, QString toolName) = 0;

    /// Tells the turn the user rejected the call, with their instructions when given. Never
    /// throws.
    [[nodiscard]] virtual QCoro::Task<> rejectTool(QString toolCallId,
                                                   std::optional<QString> userInstructions) = 0;

    /// Stops the running turn: its request ends and every waiting tool call is cancelled.
    virtual void cancel() = 0;

    /// Installs a language-model provider; the running turn is stopped first.
    virtual void updateProvider(std::shared_ptr<agent_core::LLMProvider> provider,
                                ProviderOptions options = {}) = 0;
};

/// Whether the assistant is there: every AI surface asks this when it is built, and is left
/// out while it answers false.
[[nodiscard]] bool isAgentAvailable(runtime::ServiceRegistry &registry);

} // namespace tavrolo::agent
