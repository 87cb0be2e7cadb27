/*
 * Builds chat messages, changes them by copying, and converts them and their parts to and from the
 * stored JSON. The name tables tie enum cases to their stored words, and both directions of the
 * conversion use them. AgentMessage calls the converters of its parts, so an error in a nested
 * part fails the whole message. Changes go through copyWith, which leaves the original untouched;
 * markInterrupted builds on it to close a message that was still in progress. The id generator
 * keeps a counter shared by the whole process.
 */
#include "features/agent_chat/chat_message.h"

#include "common/json_array_of.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <atomic>

namespace tavrolo::agent_chat {

namespace cj = chat_json;
using attachment_json::putIfPresent;

namespace {
using common::EnumName;
using common::EnumNames;

// These words are what saved chats contain. They are read with requireCase, so renaming one would
// make every message stored with the old word fail to load.
constexpr std::array<EnumName<AgentMessageType>, 6> typeRows{{
    {AgentMessageType::user, "user"},
    {AgentMessageType::assistant, "assistant"},
    {AgentMessageType::system, "system"},
    {AgentMessageType::tool, "tool"},
    {AgentMessageType::error, "error"},
    {AgentMessageType::elicitation, "elicitation"},
}};
// Stored words as well, and also read strictly. markInterrupted writes them into the metadata as
// "previousStatus".
constexpr std::array<EnumName<AgentMessageStatus>, 9> statusRows{{
    {AgentMessageStatus::sending, "sending"},
    {AgentMessageStatus::sent, "sent"},
    {AgentMessageStatus::processing, "processing"},
    {AgentMessageStatus::streaming, "streaming"},
    {AgentMessageStatus::toolProgress, "toolProgress"},
    {AgentMessageStatus::pendingApproval, "pendingApproval"},
    {AgentMessageStatus::completed, "completed"},
    {AgentMessageStatus::failed, "failed"},
    {AgentMessageStatus::cancelled, "cancelled"},
}};
constexpr std::array<EnumName<ToolCallApprovalStatus>, 3> approvalRows{{
    {ToolCallApprovalStatus::pending, "pending"},
    {ToolCallApprovalStatus::approved, "approved"},
    {ToolCallApprovalStatus::rejected, "rejected"},
}};
constexpr std::array<EnumName<ThinkingType>, 5> thinkingRows{{
    {ThinkingType::classification, "classification"},
    {ThinkingType::promptBuilding, "promptBuilding"},
    {ThinkingType::modelSelection, "modelSelection"},
    {ThinkingType::agentStep, "agentStep"},
    {ThinkingType::reasoning, "reasoning"},
}};
// "in_progress" is an older stored spelling of inProgress.
constexpr std::array<EnumName<PlanStepStatus>, 4> planRows{{
    {PlanStepStatus::pending, "pending"},
    {PlanStepStatus::inProgress, "inProgress"},
    {PlanStepStatus::completed, "completed"},
    {PlanStepStatus::inProgress, "in_progress"},
}};

// Words of these three tables are read with caseOr, so an unknown one does not fail the load: an
// approval and a plan step become pending, and a thinking step becomes reasoning.
const EnumNames<ToolCallApprovalStatus> approvalNames{"ToolCallApprovalStatus", approvalRows};
const EnumNames<ThinkingType> thinkingNames{"ThinkingType", thinkingRows};
const EnumNames<PlanStepStatus> planNames{"PlanStepStatus", planRows};

template<typename E>
Json caseName(const EnumNames<E> &names, E value)
{
    return names.nameOf(value).toStdString();
}

// An empty change keeps the field. When the field is itself optional, the change is an optional
// inside an optional: an empty outer one keeps the old value, and a given outer one with nothing
// inside clears it.
template<typename T>
void replaceWhenGiven(T &field, std::optional<T> &change)
{
    if (change)
        field = std::move(*change);
}

// Shared start of the message factories: it gives a fresh id and the current time, and the other
// members keep their defaults for the factory to fill in.
AgentMessage
newMessage(const QString &prefix, AgentMessageType type, QString content, AgentMessageStatus status)
{
    AgentMessage message;
    message.id = AgentIdGenerator::generate(prefix);
    message.type = type;
    message.content = std::move(content);
    message.status = status;
    message.timestamp = common::DateTime::now();
    return message;
}

// Tells whether the user's answer is still outstanding. A request being submitted or one whose
// submission failed counts as waiting, since neither has reached an answer.
bool confirmationWaits(const std::optional<ConfirmationRequestData> &request)
{
    if (!request)
        return false;
    switch (request->status) {
    case ConfirmationRequestStatus::pending:
    case ConfirmationRequestStatus::submitting:
    case ConfirmationRequestStatus::failed:
        return true;
    case ConfirmationRequestStatus::answered:
    case ConfirmationRequestStatus::expired:
        return false;
    }
    // Reached only by a value outside the listed cases. The switch has no default, so a compiler
    // can warn when a new case is added and not handled here.
    return false;
}
} // namespace

// The table is a static inside the function, built on the first call, so other files can use it
// even while their own globals are being initialised.
const EnumNames<AgentMessageType> &messageTypeNames()
{
    static const EnumNames<AgentMessageType> names{"AgentMessageType", typeRows};
    return names;
}

const EnumNames<AgentMessageStatus> &messageStatusNames()
{
    static const EnumNames<AgentMessageStatus> names{"AgentMessageStatus", statusRows};
    return names;
}

// Token usage

Json TokenUsage::toJson() const
{
    const auto counts = [](const Counts &c) {
        // A braced list of pairs that each start with a text becomes a JSON object, not a list of
        // lists.
        return Json{{"input", c.input}, {"output", c.output}, {"total", c.total}};
    };
    Json json = Json::object();
    json["session"] = counts(session);
    json["currentRequest"] = counts(currentRequest);
    json["maxContextTokens"] = maxContextTokens;
    json["percentageUsed"] = percentageUsed;
    json["remainingTokens"] = remainingTokens;
    return json;
}

TokenUsage TokenUsage::fromJson(const Json &map)
{
    cj::requireObject(map, "Token usage");
    // Reads one group of three counts; the group and each count in it are required, so a missing
    // "total" fails the whole usage.
    const auto counts = [&](const char *key) {
        const Json object = cj::requireObjectAt(map, key);
        return Counts{cj::requireInteger(object, "input"),
                      cj::requireInteger(object, "output"),
                      cj::requireInteger(object, "total")};
    };
    // The values are matched to the members by position, so this order must follow the declaration
    // of the struct. The braces also evaluate them from left to right, so the first bad key in
    // this order is the one reported.
    return {counts("session"),
            counts("currentRequest"),
            cj::requireInteger(map, "maxContextTokens"),
            cj::requireNumber(map, "percentageUsed"),
            cj::requireInteger(map, "remainingTokens")};
}

// Pending tool calls

PendingToolCall PendingToolCall::copyWith(ToolCallApprovalStatus newStatus) const
{
    PendingToolCall copy = *this;
    copy.status = newStatus;
    return copy;
}

Json PendingToolCall::toJson() const
{
    Json json = Json::object();
    json["id"] = cj::text(id);
    json["toolName"] = cj::text(toolName);
    json["arguments"] = arguments;
    json["status"] = caseName(approvalNames, status);
    json["timestamp"] = cj::dateTime(timestamp);
    // From here on the keys are optional ones, and fromJson accepts a stored object without them.
    putIfPresent(json, "description", description);
    putIfPresent(json, "metadata", metadata);
    putIfPresent(json, "toolCallId", toolCallId);
    return json;
}

PendingToolCall PendingToolCall::fromJson(const Json &map)
{
    cj::requireObject(map, "A pending tool call");
    // The arguments must be an object, even an empty one. A missing or unknown status reads as
    // pending, which means the call still waits for a decision.
    return {cj::requireText(map, "id"),
            cj::requireText(map, "toolName"),
            cj::requireObjectAt(map, "arguments"),
            cj::caseOr(approvalNames, map, "status", ToolCallApprovalStatus::pending),
            cj::requireDateTime(map, "timestamp"),
            cj::readText(map, "description"),
            cj::readObject(map, "metadata"),
            cj::readText(map, "toolCallId")};
}

// Tool results

Json AgentToolResult::toJson() const
{
    Json json = Json::object();
    json["toolName"] = cj::text(toolName);
    json["success"] = success;
    json["result"] = result;
    // Written even when there is no error, then as null, which readText turns back into none.
    json["error"] = cj::optionalText(error);
    json["timestamp"] = cj::dateTime(timestamp);
    putIfPresent(json, "metadata", metadata);
    putIfPresent(json, "messageToUser", messageToUser);
    putIfPresent(json, "arguments", arguments);
    putIfPresent(json, "toolCallId", toolCallId);
    return json;
}

AgentToolResult AgentToolResult::fromJson(const Json &map)
{
    cj::requireObject(map, "A tool result");
    // The result may be any kind of JSON, so no kind is checked; a missing key and a stored null
    // both end up as null.
    const Json *result = cj::present(map, "result");
    return {cj::requireText(map, "toolName"),
            cj::requireBool(map, "success"),
            result ? *result : Json(nullptr),
            cj::readText(map, "error"),
            cj::requireDateTime(map, "timestamp"),
            cj::readObject(map, "metadata"),
            cj::readText(map, "messageToUser"),
            cj::readObject(map, "arguments"),
            cj::readText(map, "toolCallId")};
}

// Thinking steps

ThinkingStep ThinkingStep::copyWith(Changes changes) const
{
    ThinkingStep copy = *this;
    replaceWhenGiven(copy.title, changes.title);
    // The content is already optional, so a given text replaces it and none keeps the old one; a
    // copy made here cannot clear it. The same holds for the status key below.
    if (changes.content)
        copy.content = std::move(changes.content);
    if (changes.statusKey)
        copy.statusKey = std::move(changes.statusKey);
    return copy;
}

bool ThinkingStep::isHeartbeat() const
{
    // The point belongs to the match: "model.heartbeat" is a heartbeat, while "heartbeat" alone is
    // not.
    return statusKey && statusKey->endsWith(u".heartbeat");
}

std::optional<QString> ThinkingStep::statusKeyGroup() const
{
    if (!statusKey)
        return std::nullopt;
    // The group is the part before the first point, so "tools.run.done" gives "tools".
    const qsizetype point = statusKey->indexOf(u'.');
    // Covers two cases at once: no point at all (-1) and a point at the very start (0), where the
    // group would be empty.
    if (point < 1)
        return std::nullopt;
    return statusKey->left(point);
}

Json ThinkingStep::toJson() const
{
    Json json = Json::object();
    json["type"] = caseName(thinkingNames, type);
    json["title"] = cj::text(title);
    putIfPresent(json, "content", content);
    json["timestamp"] = cj::dateTime(timestamp);
    putIfPresent(json, "statusKey", statusKey);
    return json;
}

ThinkingStep ThinkingStep::fromJson(const Json &map)
{
    cj::requireObject(map, "A thinking step");
    // Only the title and the timestamp are required; content and status key may be missing.
    return {cj::caseOr(thinkingNames, map, "type", ThinkingType::reasoning),
            cj::requireText(map, "title"),
            cj::readText(map, "content"),
            cj::requireDateTime(map, "timestamp"),
            cj::readText(map, "statusKey")};
}

// Plan steps

PlanStep PlanStep::copyWith(PlanStepStatus newStatus) const
{
    return {id, title, newStatus};
}

Json PlanStep::toJson() const
{
    Json json = Json::object();
    json["id"] = cj::text(id);
    json["title"] = cj::text(title);
    json["status"] = caseName(planNames, status);
    return json;
}

PlanStep PlanStep::fromJson(const Json &map)
{
    cj::requireObject(map, "A plan step");
    // Accepts both stored spellings of the step in progress, since the lookup goes through all
    // rows of the table.
    return {cj::requireText(map, "id"),
            cj::requireText(map, "title"),
            cj::caseOr(planNames, map, "status", PlanStepStatus::pending)};
}

// Marks every step as completed, including those that were still pending, and keeps their order,
// ids and titles.
std::vector<PlanStep> finalizePlanStepsOnDone(const std::vector<PlanStep> &steps)
{
    std::vector<PlanStep> done;
    done.reserve(steps.size());
    for (const PlanStep &step : steps)
        done.push_back(step.copyWith(PlanStepStatus::completed));
    return done;
}

// Only the step in progress changes, back to pending, so a cancelled plan shows nothing as
// running. For example, completed, inProgress, pending becomes completed, pending, pending.
std::vector<PlanStep> freezeUnfinishedPlanStepsOnUserCancel(const std::vector<PlanStep> &steps)
{
    std::vector<PlanStep> frozen = steps;
    for (PlanStep &step : frozen) {
        if (step.status == PlanStepStatus::inProgress)
            step.status = PlanStepStatus::pending;
    }
    return frozen;
}

// Messages

AgentMessage AgentMessage::user(const QString &content)
{
    // A user message starts as sent, a settled status, so it needs no interruption marker.
    return newMessage(
        QStringLiteral("user"), AgentMessageType::user, content, AgentMessageStatus::sent);
}

AgentMessage AgentMessage::assistant()
{
    // Starts with no content and is filled in later through copies. Until its status is changed,
    // needsInterruptionMarker reports true for it.
    AgentMessage message = newMessage(QStringLiteral("assistant"),
                                      AgentMessageType::assistant,
                                      QString(),
                                      AgentMessageStatus::streaming);
    // The flag is kept separately from the status, so code that ends the stream has to change
    // both, as markInterrupted does.
    message.isStreaming = true;
    return message;
}

AgentMessage AgentMessage::error(const QString &content, std::optional<Json> metadata)
{
    // Starts as failed, which also counts as settled; the metadata is optional and is attached as
    // given.
    AgentMessage message = newMessage(
        QStringLiteral("error"), AgentMessageType::error, content, AgentMessageStatus::failed);
    message.metadata = std::move(metadata);
    return message;
}

AgentMessage AgentMessage::copyWith(AgentMessageChanges changes) const
{
    // Members that are not listed below, such as the id, type, timestamp, processing time and
    // token usage, always carry over from the original.
    AgentMessage copy = *this;
    replaceWhenGiven(copy.content, changes.content);
    replaceWhenGiven(copy.status, changes.status);
    replaceWhenGiven(copy.toolResults, changes.toolResults);
    replaceWhenGiven(copy.assistantContentBlocks, changes.assistantContentBlocks);
    replaceWhenGiven(copy.pendingToolCalls, changes.pendingToolCalls);
    replaceWhenGiven(copy.isStreaming, changes.isStreaming);
    replaceWhenGiven(copy.interpretingResults, changes.interpretingResults);
    replaceWhenGiven(copy.attachments, changes.attachments);
    replaceWhenGiven(copy.thinkingSteps, changes.thinkingSteps);
    replaceWhenGiven(copy.planSteps, changes.planSteps);
    replaceWhenGiven(copy.metadata, changes.metadata);
    replaceWhenGiven(copy.currentToolName, changes.currentToolName);
    replaceWhenGiven(copy.currentToolIndex, changes.currentToolIndex);
    replaceWhenGiven(copy.totalTools, changes.totalTools);
    replaceWhenGiven(copy.progressPercentage, changes.progressPercentage);
    replaceWhenGiven(copy.streamingContent, changes.streamingContent);
    replaceWhenGiven(copy.currentToolMessage, changes.currentToolMessage);
    replaceWhenGiven(copy.confirmationRequest, changes.confirmationRequest);
    return copy;
}

bool AgentMessage::hasPendingConfirmation() const
{
    return confirmationRequest
           && confirmationRequest->status != ConfirmationRequestStatus::answered;
}

// Tells whether the message was left unfinished. It is checked in two stages: first the status,
// then whether something inside a settled message still waits for the user.
bool AgentMessage::needsInterruptionMarker() const
{
    switch (status) {
    case AgentMessageStatus::sent:
    case AgentMessageStatus::completed:
    case AgentMessageStatus::failed:
    case AgentMessageStatus::cancelled:
        break;
    // Covers sending, processing, streaming, toolProgress and pendingApproval. A status added
    // later also lands here and counts as unfinished until it is listed above.
    default:
        return true;
    }
    // A message can be completed and still hold a tool call nobody has decided on, so a settled
    // status alone is not enough.
    const bool approvalWaits =
        std::ranges::any_of(pendingToolCalls, [](const PendingToolCall &call) {
            return call.status == ToolCallApprovalStatus::pending;
        });
    return approvalWaits || confirmationWaits(confirmationRequest);
}

AgentMessage AgentMessage::markInterrupted() const
{
    // A finished message is returned unchanged, so this can be called on every message of a loaded
    // chat without adding marks to those that ended normally.
    if (!needsInterruptionMarker())
        return *this;
    const QString reason = QString::fromUtf16(interruptionText);
    // Existing metadata is kept and the marks are added to it; an earlier mark with the same key
    // is overwritten. Without an object to extend, a new one is started.
    Json marks = metadata && metadata->is_object() ? *metadata : Json::object();
    marks["wasInterrupted"] = true;
    marks["interruptionReason"] = cj::text(reason);
    marks["interruptedAt"] = cj::dateTime(common::DateTime::now());
    // Taken from the current status before the copy below sets it to cancelled, so a message cut
    // off while streaming records "streaming" here.
    marks["previousStatus"] = messageStatusNames().nameOf(status).toStdString();

    std::vector<PendingToolCall> calls = pendingToolCalls;
    for (PendingToolCall &call : calls) {
        // Undecided calls are rejected so that none still waits for approval; approved and already
        // rejected ones stay as they are.
        if (call.status == ToolCallApprovalStatus::pending)
            call.status = ToolCallApprovalStatus::rejected;
    }
    QString text = content;
    // An empty message shows just the reason, and a partial answer keeps its text with the reason
    // after a blank line. Text that already contains the reason is left alone, so it is not added
    // twice.
    if (text.isEmpty())
        text = reason;
    else if (!text.contains(reason))
        text += QStringLiteral("\n\n") + reason;

    std::optional<ConfirmationRequestData> confirmation = confirmationRequest;
    // A request that is present is replaced by what expire returns for it; a message without one
    // stays without one.
    if (confirmation)
        confirmation = confirmation->expire();

    // The two empty optionals of text are given values with nothing inside, so they clear the
    // streaming content and the tool message. Leaving them out would keep the old ones. Thinking
    // steps, plan steps, tool results and the tool counters are not named and stay as they were.
    return copyWith({.content = std::move(text),
                     .status = AgentMessageStatus::cancelled,
                     .pendingToolCalls = std::move(calls),
                     .isStreaming = false,
                     .interpretingResults = false,
                     .metadata = std::optional<Json>(std::move(marks)),
                     .streamingContent = std::optional<QString>(),
                     .currentToolMessage = std::optional<QString>(),
                     .confirmationRequest = std::move(confirmation)});
}

// Writes absent values in two ways: some keys are stored as null, while others, such as
// "tokenUsage", are left out. fromJson reads both forms as none. The keys appear in the order of
// these lines because the JSON type keeps insertion order.
Json AgentMessage::toJson() const
{
    Json json = Json::object();
    json["id"] = cj::text(id);
    json["type"] = messageTypeNames().nameOf(type).toStdString();
    json["content"] = cj::text(content);
    json["status"] = messageStatusNames().nameOf(status).toStdString();
    json["timestamp"] = cj::dateTime(timestamp);
    json["toolResults"] = common::jsonArrayOf<Json>(toolResults, &AgentToolResult::toJson);
    json["assistantContentBlocks"] =
        common::jsonArrayOf<Json>(assistantContentBlocks, contentBlockToJson);
    json["pendingToolCalls"] =
        common::jsonArrayOf<Json>(pendingToolCalls, &PendingToolCall::toJson);
    // Stored as a whole number of milliseconds, with any finer part cut off; fromJson reads the
    // same unit back.
    json["processingTime"] =
        processingTime
            ? Json(std::chrono::duration_cast<std::chrono::milliseconds>(*processingTime).count())
            : Json(nullptr);
    putIfPresent(json, "metadata", metadata);
    json["currentToolName"] = cj::optionalText(currentToolName);
    json["currentToolIndex"] = cj::optional(currentToolIndex);
    json["totalTools"] = cj::optional(totalTools);
    json["progressPercentage"] = cj::optional(progressPercentage);
    json["streamingContent"] = cj::optionalText(streamingContent);
    json["isStreaming"] = isStreaming;
    json["interpretingResults"] = interpretingResults;
    // The key is left out when there is no data, as for the token usage and the confirmation
    // request below.
    if (elicitationData)
        json["elicitationData"] = elicitationData->toJson();
    json["attachments"] = common::jsonArrayOf<Json>(attachments, &AgentAttachment::toJson);
    if (tokenUsage)
        json["tokenUsage"] = tokenUsage->toJson();
    json["thinkingSteps"] = common::jsonArrayOf<Json>(thinkingSteps, &ThinkingStep::toJson);
    json["currentToolMessage"] = cj::optionalText(currentToolMessage);
    json["planSteps"] = common::jsonArrayOf<Json>(planSteps, &PlanStep::toJson);
    if (confirmationRequest)
        json["confirmationRequest"] = confirmationRequest->toJson();
    return json;
}

// Needs the id, type, content, status and timestamp; the rest may be missing. An optional part
// that is present must still be valid, and one bad element in a list fails the whole message, so
// no half-read message is returned.
AgentMessage AgentMessage::fromJson(const Json &map)
{
    cj::requireObject(map, "A message");
    AgentMessage message;
    message.id = cj::requireText(map, "id");
    // Unlike the kinds inside the parts, an unknown message type has no fallback and fails, as
    // does an unknown status below.
    message.type = cj::requireCase(messageTypeNames(), map, "type");
    message.content = cj::requireText(map, "content");
    message.status = cj::requireCase(messageStatusNames(), map, "status");
    message.timestamp = cj::requireDateTime(map, "timestamp");
    // A missing or null list is read as empty, here and for the other lists.
    message.toolResults = cj::readList(map, "toolResults", &AgentToolResult::fromJson);
    message.assistantContentBlocks =
        cj::readList(map, "assistantContentBlocks", contentBlockFromJson);
    message.pendingToolCalls = cj::readList(map, "pendingToolCalls", &PendingToolCall::fromJson);
    // A missing or null time leaves the member empty, which differs from a stored 0.
    if (const auto millis = cj::readInteger(map, "processingTime"))
        message.processingTime = std::chrono::milliseconds(*millis);
    message.metadata = cj::readObject(map, "metadata");
    message.currentToolName = cj::readText(map, "currentToolName");
    message.currentToolIndex = cj::readInteger(map, "currentToolIndex");
    message.totalTools = cj::readInteger(map, "totalTools");
    message.progressPercentage = cj::readNumber(map, "progressPercentage");
    // None and null leave the member empty; a value that is not an object fails before the part's
    // own reader is called.
    if (const auto elicitation = cj::readObject(map, "elicitationData"))
        message.elicitationData = AgentElicitationData::fromJson(*elicitation);
    message.streamingContent = cj::readText(map, "streamingContent");
    // The flag is restored as stored, so a message saved in mid-stream comes back as streaming
    // until markInterrupted is applied to it.
    message.isStreaming = cj::boolOr(map, "isStreaming", false);
    message.interpretingResults = cj::boolOr(map, "interpretingResults", false);
    message.attachments = cj::readList(map, "attachments", &AgentAttachment::fromJson);
    if (const auto usage = cj::readObject(map, "tokenUsage"))
        message.tokenUsage = TokenUsage::fromJson(*usage);
    message.thinkingSteps = cj::readList(map, "thinkingSteps", &ThinkingStep::fromJson);
    message.currentToolMessage = cj::readText(map, "currentToolMessage");
    message.planSteps = cj::readList(map, "planSteps", &PlanStep::fromJson);
    if (const auto confirmation = cj::readObject(map, "confirmationRequest"))
        message.confirmationRequest = ConfirmationRequestData::fromJson(*confirmation);
    return message;
}

// Ids

QString AgentIdGenerator::generate(const QString &prefix)
{
    // Shared by all prefixes and threads. The atomic step gives each call in this process its own
    // number, even within the same millisecond.
    static std::atomic<std::int64_t> sequence{0};
    // Gives the value before the increment, so the first id of a process has number 0. The count
    // starts over with each process; the time and the random part then help to tell ids of
    // different runs apart.
    const std::int64_t number = sequence.fetch_add(1);
    const std::int64_t millis = common::DateTime::now().millisecondsSinceEpoch();
    // The upper bound is excluded, so the values run from 0 to 9998.
    const int random = static_cast<int>(QRandomGenerator::global()->bounded(9999));
    // Prefix "user" at 5000 ms, as the first id and with 42 drawn, gives "user_5000_0_42". Each
    // arg fills the lowest marker left, so a prefix must not contain one such as "%2" itself.
    return QStringLiteral("%1_%2_%3_%4").arg(prefix).arg(millis).arg(number).arg(random);
}

} // namespace tavrolo::agent_chat
