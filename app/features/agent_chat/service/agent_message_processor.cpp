/*
 * Runs a chat turn from the user's text to the finished answer: it stores the user message, opens
 * an assistant message, streams the agent's events and hands each one to the reducer, which folds
 * it into the state holder. Sending, retrying and answering a confirmation card all end up in
 * runTurn. Turns in progress are tracked by weak pointers in m_running, and cancelling sets a flag
 * on their shared records. The state's currentProcessingMessageId names the message being filled
 * and is shared by starting, cancelling and ending a turn. State can change at each co_await, so
 * messages are looked up again by id afterwards.
 */
#include "features/agent_chat/service/agent_message_processor.h"

#include "common/json_array_of.h"
#include "features/agent/agent.h"
#include "features/agent_chat/agent_chat_state.h"
#include "features/agent_chat/service/agent_event_reducer.h"
#include "features/agent_chat/tool_approval_manager.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <QElapsedTimer>
#include <QStringList>

#include <exception>
#include <map>
#include <stdexcept>

namespace tavrolo::agent_chat {

namespace {

// Thrown and caught inside runTurn to leave its try block early. Having its own handler keeps it
// out of the catch-all, so no error message is added and the turn still returns true.
struct TurnCancelled
{};

// Stands alone as the content of a message cancelled before any text came, and follows the partial
// text otherwise.
const QString kCancelText = QStringLiteral("Streaming request cancelled by user");

// Turns a missing agent into an exception. It runs in the constructor's initializer list, so no
// processor exists without an agent and m_agent is used later without a null check.
std::shared_ptr<agent::Agent> findAgent(runtime::ServiceRegistry &registry)
{
    auto agent = registry.tryFind<agent::Agent>();
    if (!agent) {
        logging::getLogger().error(
            QStringLiteral("Agent not found, ensure initializeMCP() was called"));
        throw std::runtime_error("Agent not found, ensure initializeMCP() was called");
    }
    return agent;
}

// "<", ">" and "&" only ever stand inside JSON strings, so escaping them everywhere keeps the
// JSON the same value while no attachment's text can close the block around it.
QString escapeForContextBlock(const std::string &json)
{
    QString text = QString::fromStdString(json);
    text.replace(QLatin1Char('&'), QStringLiteral("\\u0026"));
    text.replace(QLatin1Char('<'), QStringLiteral("\\u003c"));
    text.replace(QLatin1Char('>'), QStringLiteral("\\u003e"));
    return text;
}

// Rethrows the stored exception to get at its type, so the pointer must not be null. Anything not
// derived from std::exception yields a fixed text.
QString describe(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Returns a borrowed pointer into the open conversation, or null when none is open or the id is
// not in it. Don't keep it across a co_await or a state update, since messages are replaced by new
// values. The search starts at the newest message, near which a running turn's message usually
// sits.
const AgentMessage *findIn(const AgentChatState &state, const QString &messageId)
{
    if (!state.currentConversation)
        return nullptr;
    const auto &messages = state.currentConversation->messages();
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        if ((*it)->id == messageId)
            return it->get();
    }
    return nullptr;
}

QString optionalOrDash(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("-");
}

} // namespace

// Only the text for the agent gets the attachment block; the stored user message keeps its display
// text and its attachments apart. Without attachments the text comes back unchanged, with no empty
// block.
QString composeMessageWithAttachments(const QString &agentText,
                                      const std::vector<AgentAttachment> &attachments)
{
    if (attachments.empty())
        return agentText;
    const Json block{
        {"attachments", common::jsonArrayOf<Json>(attachments, &AgentAttachment::toContextJson)}};
    return agentText + QStringLiteral("\n\n<user_attached_context>\n")
           + escapeForContextBlock(block.dump()) + QStringLiteral("\n</user_attached_context>");
}

// Converts the conversation to the agent's JSON form, in the same order. Messages that are neither
// from the user nor the assistant, such as error entries, are left out.
std::vector<Json> historyForAgent(const std::vector<SharedMessage> &messages)
{
    std::vector<Json> history;
    for (const SharedMessage &message : messages) {
        const bool user = message->type == AgentMessageType::user;
        const bool assistant = message->type == AgentMessageType::assistant;
        // A user message is kept even when empty. An assistant message needs text or a tool
        // result: one with empty content and one result stays, one with neither is dropped.
        if (!user && !(assistant && (!message->content.isEmpty() || !message->toolResults.empty())))
            continue;
        Json entry{{"role", user ? "user" : "assistant"},
                   {"content", message->content.toStdString()},
                   {"timestamp", chat_json::dateTime(message->timestamp)}};
        if (!message->toolResults.empty()) {
            Json results = Json::array();
            for (const AgentToolResult &result : message->toolResults) {
                // A call without recorded arguments gets a JSON null there, so each entry has the
                // same six keys.
                results.push_back(Json{{"toolCallId", chat_json::optionalText(result.toolCallId)},
                                       {"toolName", result.toolName.toStdString()},
                                       {"arguments", result.arguments.value_or(Json())},
                                       {"result", result.result},
                                       {"error", chat_json::optionalText(result.error)},
                                       {"success", result.success}});
            }
            entry["toolResults"] = std::move(results);
        }
        history.push_back(std::move(entry));
    }
    return history;
}

AgentMessageProcessor::AgentMessageProcessor(std::shared_ptr<AgentChatStateNotifier> notifier,
                                             runtime::ServiceRegistry &registry)
    : m_notifier(std::move(notifier))
    , m_agent(findAgent(registry))
{
    RunCodeVisualizationHook visualizations;
    // The hook is optional: without one in the registry, the reducer gets the default-constructed
    // value.
    if (const auto hook = registry.tryFind<RunCodeVisualizationHook>())
        visualizations = *hook;
    // Uses the member because the initializer list has already moved from the notifier parameter.
    m_reducer = std::make_shared<AgentEventReducer>(m_notifier, visualizations);
    // A turn whose conversation is no longer open would run on unseen, with approvals that
    // show no card: it stops as soon as another conversation opens.
    m_stateWatch = QObject::connect(m_notifier.get(), &AgentChatStateNotifier::changed, [this] {
        cancelTurnsOfOtherConversations();
    });
}

// The connection's lambda holds a bare this and has no context object, so Qt would not drop it
// with the processor. Without the disconnect, a later state change would call into a destroyed
// object.
AgentMessageProcessor::~AgentMessageProcessor()
{
    QObject::disconnect(m_stateWatch);
}

// Both sides need the manager: the reducer to ask for approval, the processor to reject waiting
// calls on cancel. The copy has to come before the move.
void AgentMessageProcessor::setToolApprovalManager(std::shared_ptr<ToolApprovalManager> manager)
{
    m_approvals = manager;
    m_reducer->setToolApprovalManager(std::move(manager));
}

// A cancelled turn no longer counts as running, even while its coroutine is still winding down.
bool AgentMessageProcessor::isTurnRunning() const
{
    for (const auto &turn : m_running) {
        if (const auto running = turn.lock(); running && !running->cancelled)
            return true;
    }
    return false;
}

// agentText goes to the agent, while displayText is what the chat shows and stores, so the two may
// differ.
QCoro::Task<bool> AgentMessageProcessor::sendMessageWithStreaming(
    std::optional<agent::ConfirmationResponsePayload> confirmation,
    QString agentText,
    QString displayText,
    std::vector<AgentAttachment> attachments)
{
    return runTurn(true,
                   std::move(attachments),
                   std::move(agentText),
                   std::move(displayText),
                   std::move(confirmation));
}

// Drops what followed the user message, then runs the turn without adding that message a second
// time. Its content serves as both agent text and display text.
QCoro::Task<bool> AgentMessageProcessor::retryTurn(AgentMessage userMessage)
{
    m_notifier->removeMessagesAfterPoint(userMessage.id);
    return runTurn(false, userMessage.attachments, userMessage.content, userMessage.content, {});
}

// Returns false if the agent reported an error, the answer was flagged as empty or an exception
// was caught. Parameters are taken by value because the coroutine outlives the call that started
// it. The processor must be owned by a shared_ptr, or shared_from_this throws.
QCoro::Task<bool>
AgentMessageProcessor::runTurn(bool addUserMessage,
                               std::vector<AgentAttachment> attachments,
                               QString agentText,
                               QString displayText,
                               std::optional<agent::ConfirmationResponsePayload> confirmation)
{
    // The turn owns what it works with: the chat may let go of the processor meanwhile.
    const auto self = shared_from_this();
    const std::shared_ptr<AgentChatStateNotifier> notifier = m_notifier;
    const std::shared_ptr<AgentEventReducer> reducer = m_reducer;
    const std::shared_ptr<agent::Agent> agent = m_agent;
    auto &log = logging::getLogger();

    QElapsedTimer stopwatch;
    stopwatch.start();
    std::map<QString, int> eventCounts;
    qsizetype streamedChars = 0;
    bool streamingError = false;
    auto turn = std::make_shared<AgentTurnRecord>();
    forgetFinishedTurns();
    // Registered before the first suspension, so a cancel can reach the turn from the start. The
    // list holds only a weak pointer; the coroutine and the approvals object keep the record
    // alive.
    m_running.push_back(turn);

    try {
        if (!notifier->state().currentConversation)
            notifier->createConversation(QStringLiteral("New Chat"));
        AgentConversation conversation = *notifier->state().currentConversation;
        // Set only once the conversation exists. While the id is empty,
        // cancelTurnsOfOtherConversations skips this turn, so a state change from creating the
        // conversation can't cancel it.
        turn->conversationId = conversation.id();
        if (addUserMessage) {
            AgentMessage user = AgentMessage::user(displayText);
            user.attachments = attachments;
            notifier->addMessage(std::move(user));
            co_await notifier->persistCurrentConversationNow();
            // Read again so that the history below includes the user message just added.
            if (notifier->state().currentConversation)
                conversation = *notifier->state().currentConversation;
        }
        // The flag may have been set while the message was being stored. Stopping here keeps the
        // turn from adding an assistant message to whichever conversation is open now.
        if (turn->cancelled)
            throw TurnCancelled();
        const QString composed = composeMessageWithAttachments(agentText, attachments);
        log.debug(QStringLiteral("Outgoing message (local transport): \n") + composed);

        // If a message is already being processed, the turn goes on filling it instead of adding a
        // second one.
        if (const auto &current = notifier->state().currentProcessingMessageId) {
            turn->messageId = *current;
        } else {
            const AgentMessage assistant = AgentMessage::assistant();
            turn->messageId = assistant.id;
            notifier->addMessage(assistant);
            notifier->setCurrentProcessingMessageId(assistant.id);
        }
        co_await notifier->persistCurrentConversationNow();
        notifier->setLoading(true);

        // Built from the copy taken before the assistant message was added, whereas current is
        // read afresh and falls back to that copy if no conversation is open.
        const std::vector<Json> history = historyForAgent(conversation.messages());
        const AgentConversation current =
            notifier->state().currentConversation.value_or(conversation);
        auto stream = agent->runTurn(confirmation,
                                     current,
                                     history,
                                     composed,
                                     std::make_shared<TurnApprovals>(reducer, turn));
        // The next event is requested only after apply has finished with the last one, so events
        // are folded strictly in the order they arrive.
        for (auto it = co_await stream.begin(); it != stream.end(); co_await ++it) {
            const agent::SSEEvent event = *it;
            const QString typeName = agent::toString(event.type);
            ++eventCounts[typeName];
            // Counts QString units for the closing log line: deltas "Hel" and "lo" add 3 and 2, an
            // event without a delta adds 0.
            streamedChars += event.delta ? event.delta->size() : 0;
            if (event.type != agent::SSEEventType::assistantTextDelta) {
                log.debug(QStringLiteral("[AgentMessageProcessor][%1] Event: type=%2, "
                                         "messageChars=%3, tool=%4, toolCallId=%5")
                              .arg(turn->messageId, typeName)
                              .arg(event.message ? event.message->size() : 0)
                              .arg(optionalOrDash(event.tool), optionalOrDash(event.toolCallId)));
            }
            // An error event does not end the loop: later events are still folded, but the turn's
            // result is already false.
            if (event.type == agent::SSEEventType::error)
                streamingError = true;
            co_await reducer->apply(event, turn);
        }
        // A stream can end without an error event and still count as failed, when the message's
        // metadata carries this flag. The is_object check comes first because value() throws on
        // JSON that is not an object.
        if (const AgentMessage *message = findIn(notifier->state(), turn->messageId);
            message && message->metadata && message->metadata->is_object()
            && message->metadata->value("emptyAssistantResponse", false)) {
            streamingError = true;
        }
    } catch (const TurnCancelled &) {
        // Another conversation opened while the user message was stored: nothing more to do.
    } catch (...) {
        streamingError = true;
        const QString error = describe(std::current_exception());
        try {
            handleStreamingError(error, displayText);
        } catch (...) {
            // If reporting the error throws as well, the turn is still ended before the exception
            // goes on; otherwise the loading state would remain set.
            endTurn(*turn);
            throw;
        }
    }

    // Looked up anew because the message was replaced during the turn. It may be gone by now,
    // hence the fallbacks below.
    const AgentMessage *message = findIn(notifier->state(), turn->messageId);
    QStringList counts;
    for (const auto &[name, count] : eventCounts)
        counts << QStringLiteral("%1: %2").arg(name).arg(count);
    log.debug(
        QStringLiteral("[AgentMessageProcessor][%1] Turn finished: elapsedMs=%2, events={%3}, "
                       "streamedTextChars=%4, finalContentChars=%5, blocks=%6, toolResults=%7, "
                       "status=%8, streamingError=%9")
            .arg(turn->messageId)
            .arg(stopwatch.elapsed())
            .arg(counts.join(QStringLiteral(", ")))
            .arg(streamedChars)
            .arg(message ? message->content.size() : 0)
            .arg(message ? message->assistantContentBlocks.size() : 0)
            .arg(message ? message->toolResults.size() : 0)
            .arg(message ? messageStatusNames().nameOf(message->status) : QStringLiteral("missing"))
            .arg(streamingError ? QStringLiteral("true") : QStringLiteral("false")));
    endTurn(*turn);
    co_return !streamingError;
}

void AgentMessageProcessor::handleStreamingError(const QString &error, const QString &displayText)
{
    logging::getLogger().error(QStringLiteral("Error in streaming message processing"), error);
    m_notifier->addMessage(
        AgentMessage::error(QStringLiteral("Failed to process streaming message: ") + error,
                            Json{{"originalMessage", displayText.toStdString()}}));
    m_notifier->setError(QStringLiteral("Failed to send streaming message: ") + error);
}

void AgentMessageProcessor::endTurn(const AgentTurnRecord &turn)
{
    // Records are compared by address, so this removes the ending turn and, along the way, any
    // that have expired.
    std::erase_if(m_running, [&turn](const std::weak_ptr<AgentTurnRecord> &running) {
        const auto locked = running.lock();
        return !locked || locked.get() == &turn;
    });
    // A later turn may have set its own message meanwhile: its state is not this turn's to end.
    const auto &processing = m_notifier->state().currentProcessingMessageId;
    // For example, if turn A was cancelled and turn B now processes its own message, A's late end
    // returns here and B stays loading. With no message being processed, the loading state is
    // cleared.
    if (processing && *processing != turn.messageId)
        return;
    m_notifier->setLoading(false);
    m_notifier->setCurrentProcessingMessageId(std::nullopt);
}

// Stops the agent, then flags every live turn, rejects its waiting approvals and closes the
// message being processed.
void AgentMessageProcessor::cancelCurrentStreamingRequest()
{
    m_agent->cancel();
    for (const auto &running : m_running) {
        const auto turn = running.lock();
        if (!turn)
            continue;
        // Must be set before the rejections, because a resumed waiter has to find the turn
        // cancelled. The ids are copied first, as resumed code may change the turn's own list.
        turn->cancelled = true;
        // Rejecting lets the waiting reducer go on, and it then stops at once.
        const std::vector<QString> waiting = turn->pendingCallIds;
        if (m_approvals) {
            for (const QString &id : waiting)
                m_approvals->rejectToolCall(id);
        }
    }
    // Taken as a copy, since the updates below change the state it comes from.
    const std::optional<QString> processing = m_notifier->state().currentProcessingMessageId;
    if (processing) {
        markCancelled(*processing);
        m_notifier->setCurrentProcessingMessageId(std::nullopt);
    }
    m_notifier->setLoading(false);
}

// Keeps the text received so far: "Hi" becomes "Hi", a blank line, then the warning sign and the
// cancel text. An unknown id is ignored.
void AgentMessageProcessor::markCancelled(const QString &messageId)
{
    const AgentMessage *message = findIn(m_notifier->state(), messageId);
    if (!message)
        return;
    AgentMessageChanges changes;
    changes.content = message->content.isEmpty()
                          ? kCancelText
                          : message->content + QStringLiteral("\n\n⚠️ ") + kCancelText;
    changes.status = AgentMessageStatus::cancelled;
    changes.isStreaming = false;
    // Assigning an empty optional means "set this field to nothing"; a member left untouched keeps
    // the message's current value.
    changes.streamingContent = std::optional<QString>();
    changes.currentToolName = std::optional<QString>();
    changes.currentToolIndex = std::optional<std::int64_t>();
    changes.totalTools = std::optional<std::int64_t>();
    changes.progressPercentage = std::optional<double>();
    changes.currentToolMessage = std::optional<QString>();
    changes.planSteps = freezeUnfinishedPlanStepsOnUserCancel(message->planSteps);
    // The approval cards go with the turn: answering one could no longer run anything.
    changes.pendingToolCalls = std::vector<PendingToolCall>();
    m_notifier->updateMessage(messageId, message->copyWith(changes));
}

// Runs on every state change, including those caused by cancelling. Turns already flagged are
// skipped, which stops the calls from repeating endlessly.
void AgentMessageProcessor::cancelTurnsOfOtherConversations()
{
    const auto &current = m_notifier->state().currentConversation;
    for (const auto &running : m_running) {
        const auto turn = running.lock();
        if (turn && !turn->cancelled && !turn->conversationId.isEmpty()
            && (!current || current->id() != turn->conversationId)) {
            // One call covers all turns in m_running, so the loop ends here and does not go on
            // over a list that may have changed.
            cancelCurrentStreamingRequest();
            return;
        }
    }
}

// Removes only records nobody holds any more. A cancelled turn that is still winding down stays
// listed until endTurn.
void AgentMessageProcessor::forgetFinishedTurns()
{
    std::erase_if(m_running,
                  [](const std::weak_ptr<AgentTurnRecord> &turn) { return turn.expired(); });
}

// Shows the card as submitting, sends the option's label as an ordinary user message with the
// structured answer attached, and settles the card by the turn's result.
QCoro::Task<void> AgentMessageProcessor::handleConfirmationOptionSelected(
    ConfirmationRequestData request, QString messageId, ConfirmationOption option)
{
    const auto self = shared_from_this();
    const std::shared_ptr<AgentChatStateNotifier> notifier = m_notifier;
    if (!notifier->state().currentConversation)
        co_return;
    // Remembered so that, after the wait, the card is updated only if the same conversation is
    // still open.
    const QString conversationId = notifier->state().currentConversation->id();
    if (const AgentMessage *message = findIn(notifier->state(), messageId)) {
        AgentMessageChanges changes;
        changes.confirmationRequest =
            std::optional<ConfirmationRequestData>(request.withSubmitting(option.id));
        notifier->updateMessage(messageId, message->copyWith(changes));
    }
    // The answer is built outside the co_await: g++ 12 destroys an aggregate made inside a
    // co_await's expression twice, and the strings it shares with the request with it.
    agent::ConfirmationResponsePayload answer{request.confirmationId, option.id};
    QCoro::Task<bool> send =
        sendMessageWithStreaming(std::move(answer), option.label, option.label);
    const bool succeeded = co_await std::move(send);
    const auto &current = notifier->state().currentConversation;
    if (!current || current->id() != conversationId) {
        logging::getLogger().warning(QStringLiteral(
            "Conversation changed during confirmation response, skipping final state update"));
        co_return;
    }
    // The earlier pointer can't be reused after the wait. The final state is built from the
    // request the message holds now, not from the one passed in.
    const AgentMessage *message = findIn(notifier->state(), messageId);
    if (!message || !message->confirmationRequest)
        co_return;
    AgentMessageChanges changes;
    changes.confirmationRequest = std::optional<ConfirmationRequestData>(
        succeeded ? message->confirmationRequest->withAnswered(option.id)
                  : message->confirmationRequest->withFailure(option.id));
    notifier->updateMessage(messageId, message->copyWith(changes));
}

} // namespace tavrolo::agent_chat
