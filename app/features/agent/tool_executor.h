#pragma once

#include "features/agent_chat/embedded_agent_chat.h"

#include <QString>
#include <qcoro/qcorotask.h>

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

/// A handler's map as the assistant sees it: "success" false fails with its "error" text
/// ("Tool execution failed" when it has none); anything else succeeds with its "data" entry
/// when present, else the whole map.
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
