#pragma once

#include "features/agent/sse_event.h"
#include "features/agent/tool_call.h"
#include "features/agent_chat/chat_conversation.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcoroasyncgenerator.h>
#include <qcoro/qcorotask.h>

#include <functional>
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

/// The answer for one announced tool call.
struct ToolApproval
{
    bool approved = false;
    /// The user approved it on the call's card (not the settings or the model's confirmation).
    bool byUser = false;
    /// The turn stopped while the call waited: the turn hears nothing more of it.
    bool stopped = false;
    /// With a rejection, what the user asked instead.
    std::optional<QString> userInstructions{};
};

/// Who says whether an announced tool call may run: the chat of the turn, which asks the user
/// on the call's card where the call needs it.
class ApprovalAsker
{
public:
    virtual ~ApprovalAsker() = default;

    /// Resumes with the answer for the toolInstruction event's call. Never throws.
    [[nodiscard]] virtual QCoro::Task<ToolApproval> askApproval(SSEEvent call) = 0;
};

/// What an assistant does with an announced call once its approval is known.
struct AnnouncedCallHandlers
{
    /// Runs the approved call. Never throws: every failure is the result's error.
    std::function<QCoro::Task<ToolExecutionResult>(
        ToolMap arguments, QString toolCallId, QString toolName)>
        run;
    /// Tells the turn the call was refused, with what the user asked instead.
    std::function<void(const QString &toolCallId, const std::optional<QString> &userInstructions)>
        reject;
};

/// What follows a toolInstruction event with a tool call id, as every assistant streams it: the
/// call's approval asked of `approvals` (none refuses it); a refused call handed to `reject`;
/// an approved one streamed as toolStarted, run, and streamed as toolFinished with its result;
/// nothing more of a call its stopped turn left waiting.
[[nodiscard]] QCoro::AsyncGenerator<SSEEvent> followAnnouncedCall(
    SSEEvent call, std::shared_ptr<ApprovalAsker> approvals, AnnouncedCallHandlers handlers);

/// Whether the call of a toolStarted event was approved by the user on its card.
[[nodiscard]] bool approvedByUser(const SSEEvent &started);

/// The assistant's facade: the one object the chats talk to the assistant through. The
/// assistant's start-up registers it under its type; until then no AI surface is shown.
class Agent
{
public:
    virtual ~Agent() = default;

    /// One chat turn as a stream of chat events; nothing starts until the stream is read, and
    /// a reader that stops reading ends the turn. Of the conversation only its id is read.
    /// A failure of the turn reaches the reader as the stream's exception.
    ///
    /// The turn runs the tool calls itself: each call is announced (toolInstruction), its
    /// approval asked of `approvals` (none refuses every call), and an approved call streams
    /// toolStarted, runs, and streams toolFinished with its result before the turn goes on.
    [[nodiscard]] virtual QCoro::AsyncGenerator<SSEEvent>
    runTurn(std::optional<ConfirmationResponsePayload> confirmation,
            agent_chat::AgentConversation conversation,
            ChatHistory history,
            QString message,
            std::shared_ptr<ApprovalAsker> approvals) = 0;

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
