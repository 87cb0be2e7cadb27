#pragma once

#include "agent_core/mcp_tool.h"

#include <optional>
#include <vector>

namespace tavrolo::agent_core {

/// The agent's tool catalogue, built from the current configuration's schemas (else the built-in
/// tools) with a copy under the canonical name of every aliased tool. Registered once in the
/// service registry; the configuration service drops its cache when a new document arrives.
class LocalToolRegistry final
{
public:
    /// Built at the first call, then served from the cache until `invalidateCache`.
    [[nodiscard]] std::vector<MCPTool> getAllTools();
    void invalidateCache();

private:
    std::optional<std::vector<MCPTool>> m_cache;
};

} // namespace tavrolo::agent_core
