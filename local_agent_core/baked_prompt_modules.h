#pragma once

#include <QString>

namespace tavrolo::agent_core {

// The prompt texts of the baked-in agent configuration. An empty text makes its reader use
// its own built-in text.

[[nodiscard]] QString bakedCorePromptModule();

[[nodiscard]] QString bakedToolCallingPromptModule();

[[nodiscard]] QString bakedQueryRulesPromptModule();

} // namespace tavrolo::agent_core
