#pragma once

#include "features/agent/tool_call.h"
#include "features/agent_chat/chat_content_blocks.h"
#include "features/agent_chat/chat_json.h"
#include "features/agent_chat/chat_message.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::agent {

using agent_chat::Json;

/// The kinds of event a chat turn delivers; the chat may hold further kinds of its own.
enum class SSEEventType {
    assistantMessageStart,
    assistantTextDelta,
    assistantMessageDone,
    thinking,
    toolInstruction,
    done,
    error,
    confirmationRequest,
    /// An announced call runs now, approved (by the user when `data` holds
    /// {"approvedByUser": true}).
    toolStarted,
    /// A call ran; `toolResult` holds what came of it.
    toolFinished,
};

/// "SSEEventType." and the name.
[[nodiscard]] QString toString(SSEEventType type);

/// One event of a chat turn, as the chat reads it.
struct SSEEvent
{
    SSEEventType type = SSEEventType::done;
    std::optional<QString> message{};
    std::optional<QString> delta{};
    std::optional<QString> toolCallId{};
    std::optional<QString> tool{};
    /// A string-keyed map.
    std::optional<Json> arguments{};
    /// A string-keyed map; on a toolInstruction {"confirmed": true} when the user already
    /// approved the call through a confirmation request.
    std::optional<Json> data{};
    std::optional<agent_chat::ThinkingType> thinkingType{};
    std::optional<std::vector<agent_chat::PlanStep>> planSteps{};
    std::optional<agent_chat::ConfirmationRequestData> confirmationRequest{};
    /// On a toolFinished event: what came of the call.
    std::optional<ToolExecutionResult> toolResult{};

    bool operator==(const SSEEvent &) const = default;

    /// "SSEEvent(type: …, message: …, delta: …, tool: …, toolCallId: …, thinkingType: …,
    /// planSteps: …)", a missing value as "null"; the chat logs it with errors.
    [[nodiscard]] QString toString() const;
};

/// The option the user picked of a confirmation request, as the chat sends it.
struct ConfirmationResponsePayload
{
    QString confirmationId;
    QString optionId;

    bool operator==(const ConfirmationResponsePayload &) const = default;

    /// {"confirmationId", "optionId"}.
    [[nodiscard]] Json toJson() const;
};

} // namespace tavrolo::agent
