/*
 * Joins a chat session's state holder, message processor and tool approvals behind one object.
 * Sending, retrying and confirming go on to the processor, while answers to tool calls go to the
 * approval manager that the processor is given too. Tool overrides are installed in a scope found
 * through the registry, under an owner name unique to this instance, so disposal takes away just
 * its own. The composer's hook stays until its owner clears it, another replaces it or disposal
 * drops it.
 */
#include "features/agent_chat/service/agent_chat_service.h"

#include "common/navigation_context.h"
#include "features/agent/tool_override_scope.h"
#include "features/agent_chat/agent_chat_state.h"
#include "features/agent_chat/service/agent_message_processor.h"
#include "features/agent_chat/tool_approval_manager.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <atomic>
#include <exception>

namespace tavrolo::agent_chat {

namespace {

QString nextOverrideOwner()
{
    // Shared by all services of the process and atomic, so two of them never get the same owner
    // name, even when made on different threads. The first one is agent_chat_service_1.
    static std::atomic<int> counter{0};
    return QStringLiteral("agent_chat_service_%1").arg(++counter);
}

// The pointer is borrowed from the current conversation, so use it at once and do not keep it
// across a state update. Null means that there is no conversation or that it lacks the message.
const AgentMessage *findCurrent(const AgentChatStateNotifier &notifier, const QString &messageId)
{
    const auto &conversation = notifier.state().currentConversation;
    if (!conversation)
        return nullptr;
    for (const SharedMessage &message : conversation->messages()) {
        if (message->id == messageId)
            return message.get();
    }
    return nullptr;
}

// Copies the ids out, because answering a call can change the message's pending calls while the
// caller is still walking through them. An unknown message gives an empty list.
std::vector<QString> pendingCallIds(const AgentChatStateNotifier &notifier,
                                    const QString &messageId)
{
    std::vector<QString> ids;
    if (const AgentMessage *message = findCurrent(notifier, messageId)) {
        for (const PendingToolCall &call : message->pendingToolCalls)
            ids.push_back(call.id);
    }
    return ids;
}

// A call an installed override answers is asked about by the screen that installed it.
bool answeredByOverride(runtime::ServiceRegistry &registry, const QString &toolName)
{
    // A missing scope and a scope of another type both end as null here, and the tool then counts
    // as not overridden.
    const auto scope = std::dynamic_pointer_cast<agent::OwnerScopedToolOverrides>(
        registry.tryFind<agent::AgentToolOverrideScope>());
    return scope && scope->find(toolName).has_value();
}

} // namespace

// The processor is given the member m_notifier, since the parameter of similar name has been moved
// from by then; this relies on m_notifier being declared before m_processor. The registry is kept
// by reference, here and in the approval predicate, so it must outlive both the service and the
// manager.
AgentChatService::AgentChatService(std::shared_ptr<AgentChatStateNotifier> notifier,
                                   runtime::ServiceRegistry &registry)
    : m_notifier(std::move(notifier))
    , m_registry(registry)
    , m_approvals(std::make_shared<ToolApprovalManager>(
          registry,
          [&registry](const QString &toolName) { return answeredByOverride(registry, toolName); }))
    , m_processor(std::make_shared<AgentMessageProcessor>(m_notifier, registry))
    , m_overrideOwner(nextOverrideOwner())
{
    // The processor gets the same manager that the approve and reject methods below answer
    // through, so that both sides meet on one set of pending calls.
    m_processor->setToolApprovalManager(m_approvals);
}

AgentChatService::~AgentChatService()
{
    // Does nothing more when the owner has already disposed the service.
    dispose();
}

QCoro::Task<bool> AgentChatService::sendMessageWithStreaming(
    std::vector<AgentAttachment> attachments, QString agentText, QString displayText)
{
    // The order differs from this method's own: the agent's text comes before the displayed one,
    // and the attachments go last.
    return m_processor->sendMessageWithStreaming(
        std::nullopt, std::move(agentText), std::move(displayText), std::move(attachments));
}

void AgentChatService::cancelCurrentStreamingRequest()
{
    m_processor->cancelCurrentStreamingRequest();
}

QCoro::Task<bool> AgentChatService::retryTurn(AgentMessage userMessage)
{
    return m_processor->retryTurn(std::move(userMessage));
}

QCoro::Task<void> AgentChatService::handleConfirmationOptionSelected(
    ConfirmationRequestData request, QString messageId, ConfirmationOption option)
{
    return m_processor->handleConfirmationOptionSelected(
        std::move(request), std::move(messageId), std::move(option));
}

void AgentChatService::approveToolCall(const QString &messageId, const QString &toolCallId)
{
    logging::getLogger().debug(
        QStringLiteral("Approving tool call: %1 in message: %2").arg(toolCallId, messageId));
    // The call id alone picks the call; the message id serves just the log.
    m_approvals->approveToolCall(toolCallId);
}

void AgentChatService::rejectToolCall(const QString &messageId,
                                      const QString &toolCallId,
                                      const std::optional<QString> &userInstructions)
{
    logging::getLogger().debug(
        QStringLiteral("Rejecting tool call: %1 in message: %2").arg(toolCallId, messageId));
    m_approvals->rejectToolCall(toolCallId, userInstructions);
}

void AgentChatService::approveAllToolCalls(const QString &messageId)
{
    // A message outside the current conversation leaves without a log line and without answering
    // anything.
    if (!findCurrent(*m_notifier, messageId))
        return;
    logging::getLogger().debug(QStringLiteral("Approving all tool calls in message: ") + messageId);
    for (const QString &id : pendingCallIds(*m_notifier, messageId))
        m_approvals->approveToolCall(id);
}

void AgentChatService::rejectAllToolCalls(const QString &messageId)
{
    if (!findCurrent(*m_notifier, messageId))
        return;
    logging::getLogger().debug(QStringLiteral("Rejecting all tool calls in message: ") + messageId);
    for (const QString &id : pendingCallIds(*m_notifier, messageId))
        m_approvals->rejectToolCall(id);
}

void AgentChatService::approveAndDontAskAgain(const QString &messageId, const QString &toolCallId)
{
    logging::getLogger().debug(
        QStringLiteral("Approving tool call with auto-approval: %1 in message: %2")
            .arg(toolCallId, messageId));
    // The call is answered before the notice is attempted, so a missing navigation context costs
    // only the snackbar.
    m_approvals->approveAndDontAskAgain(toolCallId);
    if (const auto context = m_registry.tryFind<common::NavigationContext>()) {
        // This method is no coroutine and cannot await the snackbar's task, so it hands the task
        // over with a name.
        runtime::fireAndForget(
            context->showInfoSnackbar(QStringLiteral("Auto-approval Enabled"),
                                      QStringLiteral("AI tool calls will now be approved "
                                                     "automatically. You can change this in "
                                                     "Settings.")),
            QStringLiteral("auto-approval notice"));
    }
}

void AgentChatService::startNewConversation(const QString &title)
{
    // A turn left running would stream on unseen and end by clearing the new turn's state.
    if (m_processor->isTurnRunning())
        m_processor->cancelCurrentStreamingRequest();
    startNewConversationOn(*m_notifier, title);
}

// Works on the notifier alone and has no processor to cancel, so a caller that uses it directly
// must deal with a running turn beforehand.
void AgentChatService::startNewConversationOn(AgentChatStateNotifier &notifier,
                                              const QString &title)
{
    notifier.clearLoadingAndError();
    notifier.createConversation(title);
    logging::getLogger().debug(QStringLiteral("Started new conversation session"));
}

void AgentChatService::injectTextIntoInput(const QString &text)
{
    // A std::exception thrown by the composer's function is logged and goes no further, so callers
    // need not handle it.
    try {
        // A hook may be registered with an empty function, and calling that would throw, so both
        // are tested.
        if (m_inputHook && m_inputHook->injectText) {
            m_inputHook->injectText(text);
            logging::getLogger().debug(
                QStringLiteral("Injected text into chat input via registered key: \"%1\"")
                    .arg(text));
            return;
        }
        logging::getLogger().warning(
            QStringLiteral("Could not find AgentChatInputWidget to inject text"));
    } catch (const std::exception &error) {
        logging::getLogger().error(QStringLiteral("Error injecting text into chat input"),
                                   QString::fromUtf8(error.what()));
    }
}

void AgentChatService::setInputHook(std::optional<ComposerInputHook> hook)
{
    m_inputHook = std::move(hook);
}

void AgentChatService::clearInputHook(const void *owner)
{
    // A new composer can register before the old one goes. The old one's late call then finds
    // another owner and leaves the new hook in place.
    if (m_inputHook && m_inputHook->owner == owner)
        m_inputHook.reset();
}

void AgentChatService::setToolOverrides(ToolOverrides overrides)
{
    if (const auto scope = m_registry.tryFind<agent::AgentToolOverrideScope>())
        scope->install(m_overrideOwner, std::move(overrides));
    else
        logging::getLogger().warning(QStringLiteral("No tool override scope for the chat"));
}

void AgentChatService::dispose()
{
    if (m_disposed)
        return;
    // Set before the clean-up, so a call that comes back here while approvals are being cleared
    // returns at once.
    m_disposed = true;
    m_approvals->clearAllPending();
    m_inputHook.reset();
    // Only this chat's overrides: another chat's or an editor's stay installed.
    if (const auto scope = m_registry.tryFind<agent::AgentToolOverrideScope>())
        scope->clear(m_overrideOwner);
}

} // namespace tavrolo::agent_chat
