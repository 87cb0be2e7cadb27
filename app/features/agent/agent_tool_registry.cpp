/*
 * Finds a tool's handler by name through the service registry, treating a missing tool registry
 * like an unknown name.
 */
#include "features/agent/agent_tool_registry.h"

#include "runtime/service_registry.h"

namespace tavrolo::agent {

std::optional<ToolHandler> findAgentTool(runtime::ServiceRegistry &registry, const QString &name)
{
    const auto tools = registry.tryFind<AgentToolRegistry>();
    if (!tools)
        return std::nullopt;
    return tools->getTool(name);
}

} // namespace tavrolo::agent
