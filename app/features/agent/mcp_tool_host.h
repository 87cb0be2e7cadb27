#pragma once

#include "agent_core/tool_host.h"

#include <memory>

namespace tavrolo::agent {

class MCP;

/// The registry as the turn loop sees it: which tools exist. The loop never runs them; the
/// chat runs each announced call through the assistant's facade.
class McpToolHost final : public agent_core::LocalAgentToolHost
{
public:
    explicit McpToolHost(std::shared_ptr<const MCP> mcp);

    [[nodiscard]] QStringList registeredToolNames() const override;

private:
    std::shared_ptr<const MCP> m_mcp;
};

} // namespace tavrolo::agent
