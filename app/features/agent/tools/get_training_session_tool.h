#pragma once

#include "features/agent_chat/embedded_agent_chat.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

namespace tavrolo::agent_tools {

using agent_chat::ToolMap;

/// The stored session "sessionId" as its domain-prefixed map with the session scripts
/// applied and every "*_samples" entry removed: {"success", "data" or "error", "message"}.
/// The id is looked up as given (not trimmed). Never throws.
QCoro::Task<ToolMap> getTrainingSessionTool(runtime::ServiceRegistry &registry, ToolMap arguments);

} // namespace tavrolo::agent_tools
