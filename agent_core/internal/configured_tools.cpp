/*
 * Reads the tool schemas, aliases and hidden names from the current agent configuration, asking
 * for it anew on each call and keeping nothing in between.
 */
#include "agent_core/internal/configured_tools.h"

#include "agent_core/agent_config_service.h"

namespace tavrolo::agent_core::internal {

std::vector<LLMToolDefinition> configuredToolSchemas()
{
    std::vector<LLMToolDefinition> schemas;
    if (const auto config = currentAgentConfig()) {
        // Configured order is kept; an empty list there gives the same result as no configuration.
        for (const ToolSchemaDefinition &schema : config->tools.schemas)
            schemas.push_back(schema.toDefinition());
    }
    return schemas;
}

ToolAliasMap configuredToolAliases()
{
    const auto config = currentAgentConfig();
    return config ? config->tools.aliases : ToolAliasMap();
}

QStringList configuredHiddenTools()
{
    const auto config = currentAgentConfig();
    return config ? config->tools.hiddenTools : QStringList();
}

} // namespace tavrolo::agent_core::internal
