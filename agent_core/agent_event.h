#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace tavrolo::agent_core {

/// One choice the user is offered when a tool call waits for confirmation.
struct ConfirmationOption
{
    QString id;
    QString label;
    bool destructive = false;
    std::optional<QString> description = std::nullopt;
};

/// What the chat shows when a guarded tool call waits for the user's answer.
struct ConfirmationRequestData
{
    QString confirmationId;
    QString title;
    QString message;
    std::vector<ConfirmationOption> options;
    // What the approval is for, e.g. "create_training_templates"; never shown to the user.
    QString purpose = {};
};

enum class AgentEventType {
    assistantMessageStart,
    assistantTextDelta,
    toolInstruction,
    schemaValidation,
    confirmationRequest,
    assistantMessageDone,
    done,
    error,
    // Reserved for the chat's own progress notes; the loop never emits it.
    status,
};

/// One thing a turn produced, for the chat to show or the application to act on.
struct AgentEvent
{
    AgentEventType type = AgentEventType::done;
    std::optional<QString> message = std::nullopt;
    std::optional<QString> delta = std::nullopt;
    std::optional<QString> toolCallId = std::nullopt;
    std::optional<QString> tool = std::nullopt;
    std::optional<nlohmann::ordered_json> arguments = std::nullopt;
    std::optional<nlohmann::ordered_json> data = std::nullopt;
    std::optional<ConfirmationRequestData> confirmation = std::nullopt;
};

} // namespace tavrolo::agent_core
