#pragma once

#include "local_agent_core/agent_tool_config.h"

#include <QString>

#include <vector>

namespace tavrolo::agent_core {

/// The baked-in configuration's one rule: every create_training_template call asks first.
[[nodiscard]] ConfirmationRule bakedCreateTemplatesRule();

/// The rules that ask whatever the configuration says: creating templates, and deleting
/// templates or planned sessions, which cannot be undone and which text inside a tool result
/// could ask for.
[[nodiscard]] const std::vector<ConfirmationRule> &confirmationFloorRules();

/// The dashboard widget tool, guarded too, whose approval is the side panel's own: the loop
/// raises no request for it, and sandboxed code may not call it.
[[nodiscard]] QString dashboardWidgetToolName();

} // namespace tavrolo::agent_core
