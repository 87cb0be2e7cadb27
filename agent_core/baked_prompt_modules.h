#pragma once

#include <QString>

namespace tavrolo::agent_core {

// The prompt texts of the baked-in agent configuration: the core (its minimal and full text),
// tool-calling and query-rules modules.

[[nodiscard]] QString bakedCorePromptModule();

[[nodiscard]] QString bakedToolCallingPromptModule();

[[nodiscard]] QString bakedQueryRulesPromptModule();

} // namespace tavrolo::agent_core
