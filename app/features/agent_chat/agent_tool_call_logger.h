#pragma once

#include "features/agent_chat/chat_json.h"

#include <QString>

#include <optional>

namespace tavrolo::agent_chat {

/// What a finished tool call came to, as the agent facade hands it to the log.
struct ToolCallOutcome
{
    Json result;
    std::optional<QString> error;
    Json metadata = Json::object();
};

/// One compact log line when a tool call starts and one when it ends, with arguments and
/// results cut down so a line stays readable whatever the tool returned.
class AgentToolCallLogger final
{
public:
    AgentToolCallLogger() = delete;

    static void logStart(const Json &arguments,
                         const QString &messageId,
                         const std::optional<QString> &messageToUser,
                         const QString &toolCallId,
                         const QString &tool);
    static void logComplete(std::int64_t durationMs,
                            const std::optional<QString> &error,
                            const Json &metadata,
                            bool success,
                            const QString &toolCallId,
                            const QString &tool,
                            const Json &result = nullptr,
                            std::optional<bool> transportSent = std::nullopt);
    static void logFromExecutionResult(std::int64_t durationMs,
                                       const ToolCallOutcome &outcome,
                                       const QString &toolCallId,
                                       const QString &tool,
                                       std::optional<bool> transportSent = std::nullopt);
    /// The line of a call the user rejected; their instructions, when given, as its metadata.
    static void logRejected(const QString &toolCallId,
                            const QString &tool,
                            const std::optional<QString> &userInstructions);

    [[nodiscard]] static QString summarizeArguments(const Json &arguments);
    [[nodiscard]] static QString summarizeResult(const Json &result);
    [[nodiscard]] static QString summarizeMap(const Json &map);
    [[nodiscard]] static QString truncate(const QString &text);
};

} // namespace tavrolo::agent_chat
