/*
 * Turns the agent's events into changes of one chat message and asks the user to approve tool
 * calls. Events enter through apply and approval questions through askApproval; both first look
 * whether the turn has been stopped. Edits run through change, which looks the message up again,
 * copies it with the changed fields and hands the copy to the notifier. The turn record is shared
 * by both paths and gathers the tool results and the ids of calls still waiting. The finish and
 * fail steps settle how the message ends.
 */
#include "features/agent_chat/service/agent_event_reducer.h"

#include "agent_core/tool_result_compaction.h"
#include "features/agent/agent.h"
#include "features/agent_chat/agent_chat_state.h"
#include "features/agent_chat/agent_tool_call_logger.h"
#include "features/agent_chat/llm_http_error_text.h"
#include "features/agent_chat/tool_approval_manager.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <stdexcept>

namespace tavrolo::agent_chat {

namespace {

constexpr auto kStreamProtocol = "streamProtocol";
constexpr auto kAssistantV2 = "assistant-v2";
constexpr auto kEmptyResponse = "emptyAssistantResponse";
const QString kRunCode = QStringLiteral("run_code");

// Works on a copy, so the other metadata keys survive. Metadata that is absent or not an object
// gives way to a new object with just this key.
Json withMetadata(const std::optional<Json> &metadata, const char *key, Json value)
{
    Json map = metadata && metadata->is_object() ? *metadata : Json::object();
    map[key] = std::move(value);
    return map;
}

bool isAssistantV2(const AgentMessage &message)
{
    if (!message.metadata || !message.metadata->is_object())
        return false;
    const auto found = message.metadata->find(kStreamProtocol);
    // The type is tested before the read, because get throws when the value is not a string.
    return found != message.metadata->end() && found->is_string()
           && found->get<std::string>() == kAssistantV2;
}

bool isTextBlock(const AssistantContentBlock &block)
{
    return std::holds_alternative<AssistantTextContentBlock>(block);
}

QString jsonText(const Json &value)
{
    // A string is returned bare, since dump would put quotes around it: the JSON string "abc"
    // gives abc, while an object gives its JSON text.
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

// The streamed fields every text, thinking or block change sets.
AgentMessageChanges streamingChanges(const AgentMessage &message)
{
    AgentMessageChanges changes;
    // The mark has effects later on: showToolRunning then leaves the content alone, and
    // withdrawProvisionalText acts only on messages that carry it.
    changes.metadata = withMetadata(message.metadata, kStreamProtocol, kAssistantV2);
    changes.status = AgentMessageStatus::streaming;
    changes.isStreaming = true;
    changes.interpretingResults = false;
    return changes;
}

AgentMessageChanges failedWith(const QString &text)
{
    AgentMessageChanges changes;
    changes.content = text;
    changes.streamingContent = std::optional<QString>(text);
    changes.status = AgentMessageStatus::failed;
    changes.isStreaming = false;
    // An empty optional clears the field, whereas a field that is not assigned at all keeps the
    // message's value.
    changes.currentToolName = std::optional<QString>();
    changes.currentToolMessage = std::optional<QString>();
    changes.interpretingResults = false;
    return changes;
}

QString humanizedToolName(const std::optional<QString> &name)
{
    // An absent or blank name gives "results"; "run_code" gives "run code".
    if (!name || name->trimmed().isEmpty())
        return QStringLiteral("results");
    QString text = *name;
    return text.replace(QLatin1Char('_'), QLatin1Char(' '));
}

// Only a real boolean true counts. A missing key, a number or the text "true" leaves the call
// unconfirmed, so the user may still be asked.
bool confirmedByGate(const agent::SSEEvent &event)
{
    if (!event.data || !event.data->is_object())
        return false;
    const auto found = event.data->find("confirmed");
    return found != event.data->end() && found->is_boolean() && found->get<bool>();
}

// A turn whose every step called tools ended without an answer; the user reads why.
std::optional<QString> stepLimitText(const Json &data)
{
    const auto code = data.find("errorCode");
    if (code == data.end() || *code != "stepLimitReached")
        return std::nullopt;
    const auto steps = data.find("maxSteps");
    // With maxSteps 12 the text says 12 rounds; when the number is missing or not an integer, it
    // says 30.
    const QString count = steps != data.end() && steps->is_number_integer()
                              ? QString::number(steps->get<int>())
                              : QStringLiteral("30");
    return l10n::L10n::pick(u"I stopped after %1 rounds of tool calls without reaching an "
                            u"answer. Try asking for one part at a time.",
                            u"Lopetin %1 työkalukierroksen jälkeen ilman vastausta. Kokeile "
                            u"kysyä yksi osa kerrallaan.")
        .arg(count);
}

QCoro::Task<void> nextLoopTurn()
{
    // Even a timer of zero length resumes from the event loop, so the coroutine gives way once
    // before it goes on.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

} // namespace

TurnApprovals::TurnApprovals(std::shared_ptr<AgentEventReducer> reducer,
                             std::shared_ptr<AgentTurnRecord> turn)
    : m_reducer(std::move(reducer))
    , m_turn(std::move(turn))
{}

// The agent's question names no turn, so this object adds the one it was made for. The turn is
// passed by value, which gives the coroutine its own share of it for as long as it waits.
QCoro::Task<agent::ToolApproval> TurnApprovals::askApproval(agent::SSEEvent call)
{
    return m_reducer->askApproval(std::move(call), m_turn);
}

AgentEventReducer::AgentEventReducer(std::shared_ptr<AgentChatStateNotifier> notifier,
                                     RunCodeVisualizationHook visualizations)
    : m_notifier(std::move(notifier))
    , m_visualizations(std::move(visualizations))
    , m_frameWait(&nextLoopTurn)
{}

void AgentEventReducer::setToolApprovalManager(std::shared_ptr<ToolApprovalManager> manager)
{
    m_approvals = std::move(manager);
}

void AgentEventReducer::setFrameWait(std::function<QCoro::Task<void>()> wait)
{
    // Must not be empty, as askUser calls it without a test.
    m_frameWait = std::move(wait);
}

// The pointer is borrowed from the current conversation and null when the message is not there,
// for instance after another conversation was opened. Do not keep it across an update or a wait.
const AgentMessage *AgentEventReducer::find(const QString &messageId) const
{
    const auto &conversation = m_notifier->state().currentConversation;
    if (!conversation)
        return nullptr;
    const auto &messages = conversation->messages();
    // The streamed message is almost always the last one.
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        if ((*it)->id == messageId)
            return it->get();
    }
    return nullptr;
}

// The callback gets the message as it stands now, so it builds on earlier changes instead of
// overwriting them with an old copy. It runs at most once, and before this method returns, so it
// may capture locals by reference. When the message is gone it does not run and the change is
// dropped.
void AgentEventReducer::change(
    const QString &messageId,
    const std::function<AgentMessageChanges(const AgentMessage &)> &changes)
{
    const AgentMessage *message = find(messageId);
    if (!message)
        return;
    m_notifier->updateMessage(messageId, message->copyWith(changes(*message)));
}

// Either sign is enough: the flag on the turn or the status of the message. A message that can no
// longer be found does not count as stopped.
bool AgentEventReducer::stopped(const AgentTurnRecord &turn) const
{
    if (turn.cancelled)
        return true;
    const AgentMessage *message = find(turn.messageId);
    return message && message->status == AgentMessageStatus::cancelled;
}

QCoro::Task<void> AgentEventReducer::apply(agent::SSEEvent event,
                                           std::shared_ptr<AgentTurnRecord> turn)
{
    // The running turn holds the reducer, but the reducer keeps itself alive across its own
    // waits as well.
    const auto self = shared_from_this();
    // An event that arrives after a cancel is dropped here; otherwise a late delta would set the
    // cancelled message back to streaming.
    if (stopped(*turn))
        co_return;
    const QString &id = turn->messageId;
    using Type = agent::SSEEventType;
    switch (event.type) {
    case Type::assistantMessageStart:
        startMessage(id);
        break;
    case Type::assistantTextDelta:
        // An empty delta would otherwise start an empty text block, and finish would take that
        // block for an answer.
        if (event.delta && !event.delta->isEmpty())
            appendDelta(id, *event.delta);
        break;
    case Type::thinking:
        addThinking(id, event);
        break;
    case Type::toolInstruction:
        announceTool(event, id);
        break;
    case Type::toolStarted:
        startTool(event, id);
        break;
    case Type::toolFinished:
        finishTool(event, *turn);
        break;
    case Type::confirmationRequest:
        // An event without a request changes nothing. A request that is stored also counts as an
        // answer in finish, even when no text was written.
        if (event.confirmationRequest) {
            change(id, [&](const AgentMessage &) {
                AgentMessageChanges changes;
                changes.confirmationRequest = event.confirmationRequest;
                return changes;
            });
        }
        break;
    case Type::assistantMessageDone:
        // Ends the live display but leaves the status alone, because more tool calls may follow in
        // the same turn; finish sets the completed status.
        change(id, [](const AgentMessage &) {
            AgentMessageChanges changes;
            changes.isStreaming = false;
            changes.streamingContent = std::optional<QString>();
            changes.currentToolName = std::optional<QString>();
            changes.currentToolMessage = std::optional<QString>();
            changes.interpretingResults = false;
            return changes;
        });
        break;
    case Type::done:
        finish(*turn);
        break;
    case Type::error:
        fail(id, event);
        break;
    }
}

void AgentEventReducer::startMessage(const QString &messageId)
{
    // The content is not reset, so text from an earlier round of the turn stays and new deltas are
    // added to it.
    change(messageId, [](const AgentMessage &message) {
        AgentMessageChanges changes = streamingChanges(message);
        changes.currentToolName = std::optional<QString>();
        changes.currentToolMessage = std::optional<QString>();
        return changes;
    });
}

void AgentEventReducer::appendDelta(const QString &messageId, const QString &delta)
{
    change(messageId, [&](const AgentMessage &message) {
        std::vector<AssistantContentBlock> blocks = message.assistantContentBlocks;
        // Deltas join the last block while that is text: "Hel" and "lo" become one block "Hello".
        // After a block of another kind a new text block begins, which keeps text and
        // visualizations in the order they came.
        if (!blocks.empty() && isTextBlock(blocks.back()))
            std::get<AssistantTextContentBlock>(blocks.back()).text += delta;
        else
            blocks.emplace_back(AssistantTextContentBlock{delta});
        // The plain content gathers the text of all blocks without their borders, so both forms
        // have to grow together.
        const QString content = message.content + delta;
        AgentMessageChanges changes = streamingChanges(message);
        changes.assistantContentBlocks = std::move(blocks);
        changes.content = content;
        changes.streamingContent = std::optional<QString>(content);
        return changes;
    });
}

void AgentEventReducer::addThinking(const QString &messageId, const agent::SSEEvent &event)
{
    const QString text = event.message.value_or(QString());
    auto &log = logging::getLogger();
    log.debug(QStringLiteral("Processing thinking SSE event: messageId=%1, text=%2")
                  .arg(messageId, text));
    log.warning(QStringLiteral("Thinking SSE event missing typed thinking payload, using "
                               "fallback step: messageId=%1, text=%2")
                    .arg(messageId, text.trimmed()));
    // The event brings nothing but a text, so the step is built here: the trimmed text becomes its
    // title, and a blank one gets a general title.
    ThinkingStep step;
    step.type = ThinkingType::reasoning;
    step.timestamp = common::DateTime::now();
    if (!text.trimmed().isEmpty()) {
        step.title = text.trimmed();
    } else {
        step.title = QStringLiteral("Working on your request");
        // Only this general step gets a status key. Steps are grouped by it in addThinkingStep, so
        // repeated blank events can replace one another instead of piling up.
        step.statusKey = QStringLiteral("reasoning.working");
    }
    addThinkingStep(messageId, std::move(step));
}

void AgentEventReducer::addThinkingStep(const QString &messageId, ThinkingStep step)
{
    auto &log = logging::getLogger();
    // Leaves before the change, so a heartbeat does not set the message's status to streaming
    // either.
    if (step.isHeartbeat()) {
        log.debug(QStringLiteral("Dropped heartbeat thinking step"));
        return;
    }
    change(messageId, [&](const AgentMessage &message) {
        std::vector<ThinkingStep> steps = message.thinkingSteps;
        const std::optional<QString> group = step.statusKeyGroup();
        // The test of group itself matters: two empty optionals compare equal, so without it steps
        // that have no group would overwrite each other. Only the last step is compared, so a
        // group that returns after a different step is added again.
        if (!steps.empty() && group && steps.back().statusKeyGroup() == group) {
            ThinkingStep::Changes replaced{.title = step.title, .statusKey = step.statusKey};
            // An update without content keeps what the step already had.
            if (step.content)
                replaced.content = step.content;
            steps.back() = steps.back().copyWith(replaced);
            log.debug(QStringLiteral("Updated last thinking step (same group)"));
        } else {
            steps.push_back(step);
            log.debug(QStringLiteral("Added thinking step to message: type=reasoning, title=%1, "
                                     "count=%2")
                          .arg(step.title)
                          .arg(steps.size()));
        }
        AgentMessageChanges changes;
        changes.thinkingSteps = std::move(steps);
        changes.status = AgentMessageStatus::streaming;
        changes.interpretingResults = false;
        return changes;
    });
}

// Text streamed before the first tool result is provisional: when a tool call follows, it is taken
// back so that the answer does not open with it. A message that reads "Let me look" becomes empty
// again once the tool is announced.
void AgentEventReducer::withdrawProvisionalText(const QString &messageId)
{
    const AgentMessage *message = find(messageId);
    // Once a tool result is attached, the text stays, as it may already belong to the answer.
    if (!message || !isAssistantV2(*message) || !message->toolResults.empty())
        return;
    const auto &blocks = message->assistantContentBlocks;
    // all_of is true for an empty list, so emptiness is tested as well. A message without blocks
    // is judged by its plain content instead, and one with any other kind of block is left as it
    // is.
    const bool onlyText = !blocks.empty() && std::all_of(blocks.begin(), blocks.end(), isTextBlock);
    const bool bareText = blocks.empty() && !message->content.trimmed().isEmpty();
    if (!onlyText && !bareText)
        return;
    change(messageId, [](const AgentMessage &) {
        AgentMessageChanges changes;
        changes.content = QString();
        changes.streamingContent = std::optional<QString>(QString());
        changes.assistantContentBlocks = std::vector<AssistantContentBlock>();
        return changes;
    });
}

void AgentEventReducer::announceTool(const agent::SSEEvent &event, const QString &messageId)
{
    if (event.tool && event.toolCallId) {
        AgentToolCallLogger::logStart(event.arguments.value_or(Json::object()),
                                      messageId,
                                      event.message,
                                      *event.toolCallId,
                                      *event.tool);
    }
    // Comes before the check of the id, so the provisional text goes even when the instruction is
    // then refused.
    withdrawProvisionalText(messageId);
    if (!event.toolCallId) {
        // Neither the approval nor the result could be matched to the call.
        throw std::runtime_error(QStringLiteral("Tool instruction without a tool call id: %1")
                                     .arg(event.tool.value_or(QString()))
                                     .toStdString());
    }
}

QCoro::Task<agent::ToolApproval>
AgentEventReducer::askApproval(agent::SSEEvent call, std::shared_ptr<AgentTurnRecord> turn)
{
    const auto self = shared_from_this();
    const QString tool = call.tool.value_or(QString());
    // Comes before the approval rules, so a stopped turn is neither asked about nor logged as a
    // rejection.
    if (stopped(*turn))
        co_return agent::ToolApproval{.stopped = true};
    // Without a manager there is nobody to ask, so the call is refused rather than run.
    if (!m_approvals) {
        logging::getLogger().warning(
            QStringLiteral("Tool call refused, no approval manager: %1").arg(tool));
        AgentToolCallLogger::logRejected(call.toolCallId.value_or(QString()), tool, std::nullopt);
        co_return agent::ToolApproval{};
    }
    // The user is asked about a named tool that the event does not mark as confirmed and that the
    // manager wants approved. Other calls go ahead without the mark that the user approved them.
    if (call.tool && !confirmedByGate(call) && m_approvals->requiresApproval(tool))
        co_return co_await askUser(std::move(call), turn);
    co_return agent::ToolApproval{.approved = true};
}

void AgentEventReducer::startTool(const agent::SSEEvent &event, const QString &messageId)
{
    // The text differs for a call the user approved, but it reaches the message's content only
    // outside the assistant-v2 protocol.
    const QString tool = event.tool.value_or(QString());
    const QString text =
        agent::approvedByUser(event)
            ? QStringLiteral("Executing approved tool: ") + tool + QStringLiteral("...")
            : QStringLiteral("🛠️ Executing: ") + tool + QStringLiteral("...");
    showToolRunning(messageId, text, tool, event.message);
}

void AgentEventReducer::showToolRunning(const QString &messageId,
                                        const QString &text,
                                        const QString &tool,
                                        const std::optional<QString> &toolMessage)
{
    change(messageId, [&](const AgentMessage &message) {
        AgentMessageChanges changes;
        // In an assistant-v2 message the content is the streamed answer, which a progress text
        // would overwrite; there the tool shows through the current tool fields alone.
        if (!isAssistantV2(message)) {
            changes.content = text;
            changes.streamingContent = std::optional<QString>(text);
        }
        // This is the status attachToolResults looks for when it decides whether to announce that
        // the results are being gone over.
        changes.status = AgentMessageStatus::toolProgress;
        changes.currentToolName = std::optional<QString>(tool);
        changes.currentToolMessage = toolMessage;
        changes.interpretingResults = false;
        return changes;
    });
}

void AgentEventReducer::finishTool(const agent::SSEEvent &event, AgentTurnRecord &turn)
{
    const QString tool = event.tool.value_or(QString());
    // An event without a result gets one that carries an error, so each finished call still adds
    // exactly one entry to the turn.
    const agent::ToolExecutionResult executed =
        event.toolResult.value_or(agent::ToolExecutionResult{
            .toolName = tool,
            .error = QStringLiteral("The tool call came back without a result"),
            .timestamp = common::DateTime::now()});
    AgentToolResult result;
    result.toolName = tool;
    result.success = executed.success();
    // The message keeps the compacted form for run_code, while the visualizations below are built
    // from the full result.
    result.result =
        tool == kRunCode ? agent_core::compactRunCodeForModel(executed.result) : executed.result;
    result.error = executed.error;
    result.metadata = executed.metadata;
    result.timestamp = common::DateTime::now();
    QString executedText = QStringLiteral("Executed ") + tool;
    if (agent::approvedByUser(event))
        executedText += QStringLiteral(" (approved by user)");
    // The event's own message comes first; without one, an approved run_code gives "Executed
    // run_code (approved by user)".
    result.messageToUser = event.message.value_or(executedText);
    result.arguments = event.arguments.value_or(Json::object());
    result.toolCallId = event.toolCallId.value_or(QString());
    // Recorded on the turn before the message is touched, because attachToolResults copies the
    // turn's whole list.
    turn.toolResults.push_back(std::move(result));
    attachToolResults(turn);

    if (tool != kRunCode || !m_visualizations.build)
        return;
    // Each block is appended in its own change, after whatever the message holds by then. Moving
    // it out of the callback is sound because change runs the callback at most once.
    for (AssistantContentBlock &block : m_visualizations.build(executed.result)) {
        change(turn.messageId, [&](const AgentMessage &message) {
            std::vector<AssistantContentBlock> blocks = message.assistantContentBlocks;
            blocks.push_back(std::move(block));
            AgentMessageChanges changes = streamingChanges(message);
            changes.assistantContentBlocks = std::move(blocks);
            return changes;
        });
    }
}

void AgentEventReducer::attachToolResults(const AgentTurnRecord &turn)
{
    change(turn.messageId, [&](const AgentMessage &message) {
        AgentMessageChanges changes;
        // Replaces the list instead of appending to it, so attaching again does not double any
        // result.
        changes.toolResults = turn.toolResults;
        // Only a message that still shows a running tool moves on to "Going over run code…"; with
        // any other status the results are attached and the display stays as it was.
        if (message.status == AgentMessageStatus::toolProgress) {
            std::optional<QString> last;
            if (!turn.toolResults.empty())
                last = turn.toolResults.back().toolName;
            changes.interpretingResults = true;
            changes.currentToolName = last;
            changes.currentToolMessage = std::optional<QString>(
                QStringLiteral("Going over ") + humanizedToolName(last) + QStringLiteral("…"));
        }
        return changes;
    });
}

QCoro::Task<agent::ToolApproval> AgentEventReducer::askUser(agent::SSEEvent call,
                                                            std::shared_ptr<AgentTurnRecord> turn)
{
    auto &log = logging::getLogger();
    const QString tool = call.tool.value_or(QString());
    // The call must carry an id by now; announceTool throws for an instruction without one.
    const QString callId = *call.toolCallId;
    const QString &id = turn->messageId;
    if (call.message)
        log.debug(*call.message);
    log.debug(QStringLiteral("Handling tool approval for: ") + tool);
    // Held across the waits: the service may let go of its manager meanwhile.
    const std::shared_ptr<ToolApprovalManager> approvals = m_approvals;
    const PendingToolCall pending =
        approvals->createPendingToolCall(call.arguments.value_or(Json::object()), callId, tool);
    // Adds to the calls already waiting, so several cards can stand in one message.
    change(id, [&](const AgentMessage &message) {
        std::vector<PendingToolCall> calls = message.pendingToolCalls;
        calls.push_back(pending);
        AgentMessageChanges changes;
        changes.pendingToolCalls = std::move(calls);
        changes.status = AgentMessageStatus::pendingApproval;
        return changes;
    });
    // The id stays on the turn just for the length of the wait and is taken off after the answer,
    // so the record names only open calls.
    turn->pendingCallIds.push_back(pending.id);
    // The wait takes hold of the answer before the card is drawn: an answer given before the
    // frame ends is kept, not lost as an unknown call.
    QCoro::Task<ToolApprovalResult> waiting = approvals->waitForApproval(pending.id);
    // A QCoro task runs on creation up to its first suspension, which is why making it above is
    // enough to have the wait in place during this frame.
    co_await m_frameWait();
    const ToolApprovalResult answer = co_await std::move(waiting);
    std::erase(turn->pendingCallIds, pending.id);
    // A cancel rejects the waiting call: nothing more of it runs or reopens the message.
    if (stopped(*turn))
        co_return agent::ToolApproval{.stopped = true};
    // Done before the answer is looked at, so the card goes whether the call was approved or
    // rejected.
    removePendingCall(id, pending.id);
    if (answer.approved) {
        log.debug(QStringLiteral("Tool approved by user: ") + tool);
        co_return agent::ToolApproval{.approved = true, .byUser = true};
    }
    log.debug(QStringLiteral("Tool rejected by user: ") + tool);
    AgentToolCallLogger::logRejected(callId, tool, answer.userInstructions);
    if (answer.userInstructions && !answer.userInstructions->isEmpty())
        log.debug(QStringLiteral("User provided additional instructions: ")
                  + *answer.userInstructions);
    // The user's instructions go back to the agent with the refusal, and are absent when none were
    // given.
    co_return agent::ToolApproval{.userInstructions = answer.userInstructions};
}

void AgentEventReducer::removePendingCall(const QString &messageId, const QString &callId)
{
    change(messageId, [&](const AgentMessage &message) {
        std::vector<PendingToolCall> calls;
        for (const PendingToolCall &call : message.pendingToolCalls) {
            if (call.id != callId)
                calls.push_back(call);
        }
        AgentMessageChanges changes;
        // Read before the list is moved out below, as a moved-from vector would no longer tell.
        // With two calls waiting, the first answer leaves the message pending and the second sets
        // it back to streaming.
        changes.status =
            calls.empty() ? AgentMessageStatus::streaming : AgentMessageStatus::pendingApproval;
        changes.pendingToolCalls = std::move(calls);
        return changes;
    });
}

void AgentEventReducer::finish(const AgentTurnRecord &turn)
{
    // Only the turn's own message is let go: a later turn may already have set its own.
    if (m_notifier->state().currentProcessingMessageId == turn.messageId)
        m_notifier->setCurrentProcessingMessageId(std::nullopt);
    // Looked up after the notifier was called, since a state update could leave an earlier pointer
    // stale.
    const AgentMessage *message = find(turn.messageId);
    if (!message)
        return;
    // Text, a content block or a confirmation request makes an answer. Tool results alone do not:
    // a turn with three results and only blank text ends as failed.
    const bool answered = !message->content.trimmed().isEmpty()
                          || !message->assistantContentBlocks.empty()
                          || message->confirmationRequest.has_value();
    if (!answered) {
        // find returned a message, so there is a current conversation to dereference.
        const auto &conversation = *m_notifier->state().currentConversation;
        QStringList contextKeys;
        // Only the names of the context's keys go into the log, not their values.
        if (conversation.context() && conversation.context()->is_object()) {
            for (auto it = conversation.context()->begin(); it != conversation.context()->end();
                 ++it)
                contextKeys << QString::fromStdString(it.key());
        }
        // Reading a missing key of a const JSON value through the index operator is not allowed,
        // so the key is looked for first.
        const QString protocol = message->metadata && message->metadata->contains(kStreamProtocol)
                                     ? jsonText((*message->metadata)[kStreamProtocol])
                                     : QStringLiteral("null");
        logging::getLogger().error(
            QStringLiteral("[AgentMessageProcessor][%1] Empty assistant response at done: "
                           "protocol=%2, toolResults=%3, thinkingSteps=%4, planSteps=%5, "
                           "status=%6, transport=local-agent, conversationId=%7, "
                           "conversationMessages=%8, conversationContextKeys=[%9]")
                .arg(turn.messageId, protocol)
                .arg(turn.toolResults.size())
                .arg(message->thinkingSteps.size())
                .arg(message->planSteps.size())
                .arg(messageStatusNames().nameOf(message->status), conversation.id())
                .arg(conversation.messages().size())
                .arg(contextKeys.join(QStringLiteral(", "))));
    }
    // The wording depends on whether a tool had finished: if so, the text says that the answer
    // itself went wrong. It is used only when there is no answer.
    const QString fallback =
        turn.toolResults.empty()
            ? l10n::L10n::pick(u"Something went wrong. Please try again.",
                               u"Jotain meni pieleen. Yritä uudelleen.")
            : l10n::L10n::pick(
                u"Something went wrong while generating the answer. Please try again.",
                u"Jotain meni pieleen vastauksen muodostamisessa. Yritä uudelleen.");
    change(turn.messageId, [&](const AgentMessage &current) {
        AgentMessageChanges changes;
        // An answer that exists keeps its text; only an empty one is replaced by the fallback.
        if (!answered)
            changes.content = fallback;
        changes.status = answered ? AgentMessageStatus::completed : AgentMessageStatus::failed;
        changes.isStreaming = false;
        changes.streamingContent = std::optional<QString>();
        changes.interpretingResults = false;
        changes.toolResults = turn.toolResults;
        changes.planSteps = finalizePlanStepsOnDone(current.planSteps);
        Json metadata =
            current.metadata && current.metadata->is_object() ? *current.metadata : Json::object();
        // The flag is added beside the other keys, so an empty answer can be told from other
        // failures by its metadata.
        if (!answered)
            metadata[kEmptyResponse] = true;
        changes.metadata = std::optional<Json>(std::move(metadata));
        return changes;
    });
}

void AgentEventReducer::fail(const QString &messageId, const agent::SSEEvent &event)
{
    // Anything but an object is read as an empty one, so the lookups below need no further test of
    // its kind.
    const Json data = event.data && event.data->is_object() ? *event.data : Json::object();
    // A cancel by the user comes as an error event too, but it is no failure: the message is left
    // alone and nothing is logged.
    if (data.contains("stage") && data["stage"] == "cancelled_by_user")
        return;
    auto &log = logging::getLogger();
    // The most specific text comes first: the provider's, then the step limit, then the general
    // error. Each of the first two returns, so the message is written once.
    if (const std::optional<QString> providerText = llmHttpErrorUserMessage(data)) {
        change(messageId, [&](const AgentMessage &) { return failedWith(*providerText); });
        log.error(QStringLiteral("Model provider request failed"),
                  event.toString() + QStringLiteral(" ") + QString::fromStdString(data.dump()));
        return;
    }
    if (const std::optional<QString> limitText = stepLimitText(data)) {
        change(messageId, [&](const AgentMessage &) { return failedWith(*limitText); });
        log.warning(QStringLiteral("The turn ended at the step limit"));
        return;
    }
    QString errorText = event.message.value_or(QStringLiteral("Unknown streaming error"));
    std::optional<QString> nested;
    const auto nestedMap = data.find("message");
    // An error nested in the data wins over the event's own message. With the message "Stream
    // failed" and the data {"message":{"error":"Quota used up"}} the user reads "❌ Error: Quota
    // used up". An error that is not a string is shown as JSON text.
    if (nestedMap != data.end() && nestedMap->is_object()) {
        const auto nestedError = nestedMap->find("error");
        if (nestedError != nestedMap->end() && !nestedError->is_null()) {
            nested = jsonText(*nestedError);
            errorText = *nested;
        }
    }
    // Catches a message or nested error that is present but empty, which the default above does
    // not cover.
    if (errorText.isEmpty())
        errorText = QStringLiteral("Unknown streaming error");
    change(messageId, [&](const AgentMessage &) {
        return failedWith(QStringLiteral("❌ Error: ") + errorText);
    });
    // The log keeps the shown text beside both of its possible sources and the raw data, so one
    // can tell which of them was chosen.
    const Json details{
        {"safeErrorMessage", errorText.toStdString()},
        {"directMessage", chat_json::optionalText(event.message)},
        {"nestedErrorMessage", chat_json::optionalText(nested)},
        {"rawSseEventData", data},
        {"fullEventString", event.toString().toStdString()},
    };
    log.error(QStringLiteral("Streaming error from backend"),
              QString::fromStdString(details.dump()));
}

} // namespace tavrolo::agent_chat
