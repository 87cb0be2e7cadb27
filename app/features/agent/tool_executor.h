#pragma once

#include "features/agent_chat/embedded_agent_chat.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavrolo::agent {

using agent_chat::ToolHandler;
using agent_chat::ToolMap;
using agent_chat::ToolOverrides;

/// One tool call of the assistant: its id, the tool's name and the call's map, which holds the
/// arguments under "arguments" or is the arguments itself.
struct AgentToolCall
{
    QString id;
    QString name;
    ToolMap call = ToolMap::object();
};

/// What the assistant is told of a tool call.
struct AgentToolResult
{
    bool success = false;
    /// The failure's text; empty on success.
    QString error;
    ToolMap data;

    bool operator==(const AgentToolResult &) const = default;
};

/// The arguments a handler gets: the call's "arguments" map when it has one, else the call.
[[nodiscard]] ToolMap toolCallArguments(const ToolMap &call);

/// The failure a handler's map reports: when its "success" is the boolean false, its "error"
/// entry in text form ("Tool execution failed" when that is missing or null); none otherwise.
[[nodiscard]] std::optional<QString> reportedToolFailure(const ToolMap &map);

/// A handler's map as the assistant sees it: a reported failure fails with its text; anything
/// else succeeds with its "data" entry when present, else the whole map.
[[nodiscard]] AgentToolResult toolResultFromMap(const ToolMap &map);

/// Runs tool calls: the override of the call's name when the overrides hold one, else the
/// registered tool. Registered by the agent when it lands.
class AgentToolExecutor
{
public:
    virtual ~AgentToolExecutor() = default;
    virtual QCoro::Task<AgentToolResult> execute(AgentToolCall call, ToolOverrides overrides) = 0;
};

} // namespace tavrolo::agent
