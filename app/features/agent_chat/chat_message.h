#pragma once

#include "common/date_time.h"
#include "common/enum_names.h"
#include "features/agent_chat/agent_attachment.h"
#include "features/agent_chat/chat_content_blocks.h"
#include "features/agent_chat/chat_json.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavrolo::agent_chat {

// One entry of an assistant conversation and what the chat shows around it. Values are
// immutable once made: every change makes a new one. Readers raise ChatDataError; the
// conversation holding a message that fails to read fails as a whole.

enum class AgentMessageType { user, assistant, system, tool, error, elicitation };
enum class AgentMessageStatus {
    sending,
    sent,
    processing,
    streaming,
    toolProgress,
    pendingApproval,
    completed,
    failed,
    cancelled,
};
enum class ToolCallApprovalStatus { pending, approved, rejected };
enum class ThinkingType { classification, promptBuilding, modelSelection, agentStep, reasoning };
enum class PlanStepStatus { pending, inProgress, completed };
/// The domains of @-mentions in the composer.
enum class AgentMentionDomain { training, sleep, activity, widget, template_, plannedSession };
/// Whether an @-mention being typed still names its domain or already an item.
enum class AgentMentionMode { domain, item };
/// Kinds of entity embeds in assistant text.
enum class AgentEntityEmbedType { trainingSession, sleep, activity };

[[nodiscard]] const common::EnumNames<AgentMessageType> &messageTypeNames();
[[nodiscard]] const common::EnumNames<AgentMessageStatus> &messageStatusNames();

/// The text the interruption of a turn adds to its message.
inline constexpr auto interruptionText =
    u"This turn was interrupted before completion. Retry to continue.";

/// Token counts of a turn, as the provider reported them.
struct TokenUsage
{
    struct Counts
    {
        std::int64_t input = 0;
        std::int64_t output = 0;
        std::int64_t total = 0;

        bool operator==(const Counts &) const = default;
    };

    Counts session;
    Counts currentRequest;
    std::int64_t maxContextTokens = 0;
    double percentageUsed = 0.0;
    std::int64_t remainingTokens = 0;

    bool operator==(const TokenUsage &) const = default;

    [[nodiscard]] Json toJson() const;
    /// Every key required.
    [[nodiscard]] static TokenUsage fromJson(const Json &map);
};

/// A tool call of a turn that needed the user's approval.
struct PendingToolCall
{
    QString id;
    QString toolName;
    Json arguments = Json::object();
    ToolCallApprovalStatus status = ToolCallApprovalStatus::pending;
    common::DateTime timestamp;
    std::optional<QString> description;
    std::optional<Json> metadata;
    /// The id the language model gave the call, matching it with its result.
    std::optional<QString> toolCallId;

    bool operator==(const PendingToolCall &) const = default;

    [[nodiscard]] PendingToolCall copyWith(ToolCallApprovalStatus newStatus) const;
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static PendingToolCall fromJson(const Json &map);
};

struct AgentToolResult
{
    QString toolName;
    bool success = false;
    /// Any JSON value; null when none.
    Json result;
    std::optional<QString> error;
    common::DateTime timestamp;
    std::optional<Json> metadata;
    /// A line the tool wants shown to the user.
    std::optional<QString> messageToUser;
    std::optional<Json> arguments;
    std::optional<QString> toolCallId;

    bool operator==(const AgentToolResult &) const = default;

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static AgentToolResult fromJson(const Json &map);
};

/// A reasoning step shown while the agent works.
struct ThinkingStep
{
    ThinkingType type = ThinkingType::reasoning;
    QString title;
    std::optional<QString> content;
    common::DateTime timestamp;
    /// A dotted key: a group name, a point and a phase.
    std::optional<QString> statusKey;

    bool operator==(const ThinkingStep &) const = default;

    struct Changes
    {
        std::optional<QString> title{};
        std::optional<QString> content{};
        std::optional<QString> statusKey{};
    };

    [[nodiscard]] ThinkingStep copyWith(Changes changes) const;
    /// A key that ends in ".heartbeat" marks a keep-alive step.
    [[nodiscard]] bool isHeartbeat() const;
    /// The key's part before its first point, when that point is not the first character.
    [[nodiscard]] std::optional<QString> statusKeyGroup() const;
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static ThinkingStep fromJson(const Json &map);
};

struct PlanStep
{
    QString id;
    QString title;
    PlanStepStatus status = PlanStepStatus::pending;

    bool operator==(const PlanStep &) const = default;

    [[nodiscard]] PlanStep copyWith(PlanStepStatus newStatus) const;
    [[nodiscard]] Json toJson() const;
    /// "in_progress" and "inProgress" read inProgress; an unknown or missing status pending.
    [[nodiscard]] static PlanStep fromJson(const Json &map);
};

/// Every step completed: a turn that ended normally.
[[nodiscard]] std::vector<PlanStep> finalizePlanStepsOnDone(const std::vector<PlanStep> &steps);
/// Steps in progress go back to pending: the user cancelled the turn.
[[nodiscard]] std::vector<PlanStep>
freezeUnfinishedPlanStepsOnUserCancel(const std::vector<PlanStep> &steps);

struct AgentMessage;

/// The arguments of AgentMessage::copyWith. Plain fields change only when given; the
/// clearable ones change whenever given at all, so an explicit none clears them.
struct AgentMessageChanges
{
    std::optional<QString> content{};
    std::optional<AgentMessageStatus> status{};
    std::optional<std::vector<AgentToolResult>> toolResults{};
    std::optional<std::vector<AssistantContentBlock>> assistantContentBlocks{};
    std::optional<std::vector<PendingToolCall>> pendingToolCalls{};
    std::optional<bool> isStreaming{};
    std::optional<bool> interpretingResults{};
    std::optional<std::vector<AgentAttachment>> attachments{};
    std::optional<std::vector<ThinkingStep>> thinkingSteps{};
    std::optional<std::vector<PlanStep>> planSteps{};
    std::optional<std::optional<Json>> metadata{};
    std::optional<std::optional<QString>> currentToolName{};
    std::optional<std::optional<std::int64_t>> currentToolIndex{};
    std::optional<std::optional<std::int64_t>> totalTools{};
    std::optional<std::optional<double>> progressPercentage{};
    std::optional<std::optional<QString>> streamingContent{};
    std::optional<std::optional<QString>> currentToolMessage{};
    std::optional<std::optional<ConfirmationRequestData>> confirmationRequest{};
};

struct AgentMessage
{
    QString id;
    AgentMessageType type = AgentMessageType::user;
    QString content;
    AgentMessageStatus status = AgentMessageStatus::sent;
    /// Creation time, local.
    common::DateTime timestamp;
    std::vector<AgentToolResult> toolResults;
    std::vector<AssistantContentBlock> assistantContentBlocks;
    std::vector<PendingToolCall> pendingToolCalls;
    std::optional<std::chrono::microseconds> processingTime;
    std::optional<Json> metadata;
    std::optional<QString> currentToolName;
    std::optional<std::int64_t> currentToolIndex;
    std::optional<std::int64_t> totalTools;
    std::optional<double> progressPercentage;
    std::optional<AgentElicitationData> elicitationData;
    std::optional<QString> streamingContent;
    bool isStreaming = false;
    bool interpretingResults = false;
    std::vector<AgentAttachment> attachments;
    std::optional<TokenUsage> tokenUsage;
    std::vector<ThinkingStep> thinkingSteps;
    std::optional<QString> currentToolMessage;
    std::vector<PlanStep> planSteps;
    std::optional<ConfirmationRequestData> confirmationRequest;

    bool operator==(const AgentMessage &) const = default;

    /// What the user typed: sent.
    [[nodiscard]] static AgentMessage user(const QString &content);
    /// An answer about to stream in: empty, streaming.
    [[nodiscard]] static AgentMessage assistant();
    /// An error notice: failed.
    [[nodiscard]] static AgentMessage error(const QString &content,
                                            std::optional<Json> metadata = std::nullopt);

    /// id, type, timestamp, processing time, elicitation and token usage never change.
    [[nodiscard]] AgentMessage copyWith(AgentMessageChanges changes) const;

    /// A confirmation is present and not answered.
    [[nodiscard]] bool hasPendingConfirmation() const;
    /// The turn was left unfinished: a running status, a tool call waiting for approval, or a
    /// confirmation still waiting for its answer (pending, submitting or failed; an expired
    /// one no longer waits).
    [[nodiscard]] bool needsInterruptionMarker() const;
    /// The message as a turn that was interrupted: cancelled, the interruption text added, the
    /// waiting approvals rejected and the confirmation expired; unchanged when not needed.
    [[nodiscard]] AgentMessage markInterrupted() const;

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static AgentMessage fromJson(const Json &map);
};

/// Ids of new messages: prefix, milliseconds since the epoch, a process-wide sequence number
/// and a random number, joined by underscores.
class AgentIdGenerator final
{
public:
    AgentIdGenerator() = delete;
    [[nodiscard]] static QString generate(const QString &prefix);

    [[nodiscard]] static QString userId() { return generate(QStringLiteral("user")); }

    [[nodiscard]] static QString assistantId() { return generate(QStringLiteral("assistant")); }

    [[nodiscard]] static QString errorId() { return generate(QStringLiteral("error")); }
};

} // namespace tavrolo::agent_chat
