#pragma once

#include "features/agent_chat/agent_attachment.h"
#include "features/agent_chat/chat_content_blocks.h"
#include "features/agent_chat/chat_message.h"
#include "features/agent_chat/embedded_agent_chat.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::agent_chat {

class AgentChatStateNotifier;
class AgentMessageProcessor;
class ToolApprovalManager;

/// How the service puts text into its session's composer without knowing the view: the
/// composer registers it and takes it back when it goes.
struct ComposerInputHook
{
    /// The composer that registered it, so only it takes it back.
    const void *owner = nullptr;
    /// Adds the text to the draft (after a blank) and focuses the field.
    std::function<void(const QString &)> injectText;
    /// Replaces the draft.
    std::function<void(const QString &)> setDraftText;
};

/// The one object through which the chat screens act on a chat session: send, cancel, retry,
/// answer tool approvals and confirmation requests, start a new conversation, put text into
/// the composer and install the session's tool overrides.
class AgentChatService final
{
public:
    /// Throws when no agent is registered.
    AgentChatService(std::shared_ptr<AgentChatStateNotifier> notifier,
                     runtime::ServiceRegistry &registry);
    /// Disposes.
    ~AgentChatService();
    AgentChatService(const AgentChatService &) = delete;
    AgentChatService &operator=(const AgentChatService &) = delete;

    [[nodiscard]] const std::shared_ptr<AgentChatStateNotifier> &notifier() const
    {
        return m_notifier;
    }

    [[nodiscard]] const std::shared_ptr<ToolApprovalManager> &approvals() const
    {
        return m_approvals;
    }

    [[nodiscard]] const std::shared_ptr<AgentMessageProcessor> &processor() const
    {
        return m_processor;
    }

    QCoro::Task<bool> sendMessageWithStreaming(std::vector<AgentAttachment> attachments,
                                               QString agentText,
                                               QString displayText);
    void cancelCurrentStreamingRequest();
    QCoro::Task<bool> retryTurn(AgentMessage userMessage);
    QCoro::Task<void> handleConfirmationOptionSelected(ConfirmationRequestData request,
                                                       QString messageId,
                                                       ConfirmationOption option);

    void approveToolCall(const QString &messageId, const QString &toolCallId);
    void rejectToolCall(const QString &messageId,
                        const QString &toolCallId,
                        const std::optional<QString> &userInstructions = std::nullopt);
    void approveAllToolCalls(const QString &messageId);
    void rejectAllToolCalls(const QString &messageId);
    /// Approves, allows every later tool call for the running application and says so in an
    /// info snackbar.
    void approveAndDontAskAgain(const QString &messageId, const QString &toolCallId);

    /// A running turn is cancelled first; then a new empty conversation opens.
    void startNewConversation(const QString &title);
    /// The same on any session's holder.
    static void startNewConversationOn(AgentChatStateNotifier &notifier, const QString &title);

    /// Through the composer's hook; without one only a warning is logged.
    void injectTextIntoInput(const QString &text);
    void setInputHook(std::optional<ComposerInputHook> hook);
    /// Drops the hook when `owner` registered it.
    void clearInputHook(const void *owner);

    [[nodiscard]] bool hasInputHook() const { return m_inputHook.has_value(); }

    /// Installed on the agent under this service's own owner, replacing its earlier ones.
    void setToolOverrides(ToolOverrides overrides);

    /// The owner under which this service installs its overrides.
    [[nodiscard]] const QString &overrideOwner() const { return m_overrideOwner; }

    /// Waiting approvals resume as rejected and this service's overrides go; a running turn
    /// goes on. Later calls do nothing more.
    void dispose();

private:
    std::shared_ptr<AgentChatStateNotifier> m_notifier;
    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<ToolApprovalManager> m_approvals;
    std::shared_ptr<AgentMessageProcessor> m_processor;
    std::optional<ComposerInputHook> m_inputHook;
    QString m_overrideOwner;
    bool m_disposed = false;
};

} // namespace tavrolo::agent_chat
