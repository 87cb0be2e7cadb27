/*
 * Answers which tools exist by asking the shared registry each time, so later registrations show
 * up.
 */
#include "features/agent/mcp_tool_host.h"

#include "features/agent/mcp.h"

namespace tavrolo::agent {

McpToolHost::McpToolHost(std::shared_ptr<const MCP> mcp)
    : m_mcp(std::move(mcp))
{}

QStringList McpToolHost::registeredToolNames() const
{
    return m_mcp->registeredTools();
}

} // namespace tavrolo::agent
