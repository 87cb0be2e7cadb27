#pragma once

#include "features/agent_chat/embedded_agent_chat.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

namespace tavrolo::agent_tools {

using agent_chat::ToolMap;

/// The sport types of the stored training sessions by integration: {"garmin": ["cycling",
/// "running"], ...}, each list sorted with each type once, the integrations in the order the
/// database gives their first row. Ignores its arguments. Throws (and logs) when the
/// relational database is not registered or the read fails. The chat's context and the local
/// API call it directly too.
QCoro::Task<ToolMap> listSportTypesTool(runtime::ServiceRegistry &registry, ToolMap arguments);

} // namespace tavrolo::agent_tools
