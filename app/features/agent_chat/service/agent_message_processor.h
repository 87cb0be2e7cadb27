#pragma once

#include "features/agent/sse_event.h"
#include "features/agent_chat/agent_attachment.h"
#include "features/agent_chat/chat_content_blocks.h"
#include "features/agent_chat/chat_conversation.h"
#include "features/agent_chat/chat_message.h"
#include "features/agent_chat/service/turn_record.h"
#include "runtime/runtime_fwd.h"

#include <QMetaObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::agent {
class Agent;
}

namespace tavrolo::agent_chat {

class AgentChatStateNotifier;
class AgentEventReducer;
class ToolApprovalManager;

/// The text the agent is asked: the agent text, and with attachments their context forms in a
/// `<user_attached_context>` block whose JSON cannot close the block early.
[[nodiscard]] QString
composeMessageWithAttachments(const QString &agentText,
                              const std::vector<AgentAttachment> &attachments);

/// The history the agent gets of a conversation's messages: every user message and every
/// assistant message with text or tool results.
[[nodiscard]] std::vector<Json> historyForAgent(const std::vector<SharedMessage> &messages);

/// Runs the turns of one chat session: the user's message and the assistant message into the
/// open conversation (stored at once), the agent's events through the reducer, and the end of
/// the turn. One per chat service.
class AgentMessageProcessor final : public std::enable_shared_from_this<AgentMessageProcessor>
{
public:
    /// Throws when no agent is registered.
    AgentMessageProcessor(std::shared_ptr<AgentChatStateNotifier> notifier,
                          runtime::ServiceRegistry &registry);
    ~AgentMessageProcessor();
    AgentMessageProcessor(const AgentMessageProcessor &) = delete;
    AgentMessageProcessor &operator=(const AgentMessageProcessor &) = delete;

    /// A turn with a new user message showing `displayText`; true when it ended without a
    /// streaming error.
    QCoro::Task<bool>
    sendMessageWithStreaming(std::optional<agent::ConfirmationResponsePayload> confirmation,
                             QString agentText,
                             QString displayText,
                             std::vector<AgentAttachment> attachments = {});
    /// Everything after the user message goes and its answer streams anew.
    QCoro::Task<bool> retryTurn(AgentMessage userMessage);
    /// Sends the option's label as the next turn and marks the request answered or failed.
    QCoro::Task<void> handleConfirmationOptionSelected(ConfirmationRequestData request,
                                                       QString messageId,
                                                       ConfirmationOption option);
    /// Stops the running turns: the message marked cancelled, its waiting approvals rejected.
    void cancelCurrentStreamingRequest();
    void setToolApprovalManager(std::shared_ptr<ToolApprovalManager> manager);

    /// Whether a turn is running.
    [[nodiscard]] bool isTurnRunning() const;

    [[nodiscard]] const std::shared_ptr<AgentEventReducer> &reducer() const { return m_reducer; }

private:
    QCoro::Task<bool> runTurn(bool addUserMessage,
                              std::vector<AgentAttachment> attachments,
                              QString agentText,
                              QString displayText,
                              std::optional<agent::ConfirmationResponsePayload> confirmation);
    void handleStreamingError(const QString &error, const QString &displayText);
    void endTurn(const AgentTurnRecord &turn);
    void markCancelled(const QString &messageId);
    void cancelTurnsOfOtherConversations();
    void forgetFinishedTurns();

    std::shared_ptr<AgentChatStateNotifier> m_notifier;
    std::shared_ptr<agent::Agent> m_agent;
    std::shared_ptr<AgentEventReducer> m_reducer;
    std::shared_ptr<ToolApprovalManager> m_approvals;
    std::vector<std::weak_ptr<AgentTurnRecord>> m_running;
    QMetaObject::Connection m_stateWatch;
};

} // namespace tavrolo::agent_chat
