/*
 * Returns empty schemas, aliases and hidden tools, so these functions add, rename and hide
 * nothing.
 */
#include "local_agent_core/internal/configured_tools.h"

namespace tavrolo::agent_core::internal {

std::vector<LLMToolDefinition> configuredToolSchemas()
{
    return {};
}

ToolAliasMap configuredToolAliases()
{
    return {};
}

QStringList configuredHiddenTools()
{
    return {};
}

} // namespace tavrolo::agent_core::internal
