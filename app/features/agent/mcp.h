#pragma once

#include "features/agent/agent_tool_registry.h"
#include "features/agent/tool_call.h"
#include "features/agent/tool_executor.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::agent {

/// The one registry of the tools the assistant can call: handlers by name in the order they
/// were registered. Filled at start-up and registered under its own type, as the
/// AgentToolRegistry and as the AgentToolExecutor; everything runs on the GUI thread.
class MCP final : public AgentToolRegistry, public AgentToolExecutor
{
public:
    /// Stores the handler under the name; a name already present keeps its place.
    void registerTool(const QString &name, ToolHandler handler);

    /// Runs the call with the override of its name when the overrides hold one, else with the
    /// registered handler. Never throws: an unknown tool, a failure the handler reports and an
    /// exception it throws all become the result's error. Touches nothing of the registry
    /// once the handler runs, so the result also arrives after the registry is gone.
    QCoro::Task<ToolExecutionResult> execute(ToolCall call,
                                             std::optional<ToolOverrides> toolOverrides = {});

    /// Every registered name in registration order.
    [[nodiscard]] QStringList registeredTools() const;

    [[nodiscard]] std::optional<ToolHandler> getTool(const QString &name) const override;

    /// execute with these overrides, its result as the assistant is told it.
    QCoro::Task<AgentToolResult> execute(AgentToolCall call, ToolOverrides overrides) override;

private:
    std::vector<std::pair<QString, ToolHandler>> m_tools;
};

} // namespace tavrolo::agent
