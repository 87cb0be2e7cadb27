#pragma once

#include "agent_core/llm_messages.h"
#include "agent_core/mcp_tool.h"

#include <vector>

namespace tavrolo::agent_core {

/// Turns catalogue entries into what the model is sent: model-facing tools only, short
/// descriptions, and schemas reduced to what small models follow.
class ToolSchemaConverter final
{
public:
    /// With `simplifyToolSchemas` every array and object parameter becomes a string; without, only
    /// nested objects do (arrays of them become arrays of strings).
    [[nodiscard]] static std::vector<LLMToolDefinition>
    toOnDeviceTools(const std::vector<MCPTool> &tools, bool simplifyToolSchemas);

    /// One schema converted by the rule the flag chooses.
    [[nodiscard]] static nlohmann::ordered_json convertSchema(const nlohmann::ordered_json &schema,
                                                              bool simplifyToolSchemas);
};

} // namespace tavrolo::agent_core
