#pragma once

#include "agent_core/llm_messages.h"
#include "agent_core/tool_definitions.h"

#include <QStringList>

#include <vector>

namespace tavrolo::agent_core::internal {

// What the current agent configuration says about tools; each is empty while no configuration
// is held, and an empty one means the built-in list applies.

[[nodiscard]] std::vector<LLMToolDefinition> configuredToolSchemas();

[[nodiscard]] ToolAliasMap configuredToolAliases();

[[nodiscard]] QStringList configuredHiddenTools();

} // namespace tavrolo::agent_core::internal
