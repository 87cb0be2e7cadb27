#pragma once

#include "common/date_time.h"
#include "features/agent_chat/embedded_agent_chat.h"

#include <QString>

#include <optional>

namespace tavrolo::agent {

using agent_chat::ToolMap;

/// One request to run a tool by name.
struct ToolCall
{
    QString toolName;
    ToolMap arguments = ToolMap::object();
    /// The model's call id; none for calls from the sandbox and from user scripts.
    std::optional<QString> toolCallId{};

    /// {"tool_name", "arguments", "tool_call_id" when set}.
    [[nodiscard]] ToolMap toJson() const;
    /// "ToolCall(toolName: name, arguments: {key: value, ...})".
    [[nodiscard]] QString toString() const;
};

/// What came of one tool call; a success exactly when there is no error.
struct ToolExecutionResult
{
    QString toolName;
    /// Null when there is none.
    ToolMap result{};
    std::optional<QString> error{};
    /// Local time at which the result was built.
    common::DateTime timestamp{};
    std::optional<ToolMap> metadata{};
    /// The call's arguments exactly as they were passed, before any unwrapping.
    ToolMap arguments = ToolMap::object();
    std::optional<QString> toolCallId{};

    [[nodiscard]] bool success() const { return !error.has_value(); }

    bool operator==(const ToolExecutionResult &) const = default;

    /// {"tool_name", "result", "error", "timestamp", "success", "metadata" when present,
    /// "arguments", "tool_call_id" when set}.
    [[nodiscard]] ToolMap toJson() const &;
    /// The same map, moving the result and the arguments into it.
    [[nodiscard]] ToolMap toJson() &&;

    /// A value as it may be written as JSON. Handlers already write date-times as ISO-8601 text
    /// and map keys are always texts here, so every value comes back as it is.
    [[nodiscard]] static ToolMap makeJsonEncodable(ToolMap value) { return value; }
};

} // namespace tavrolo::agent
