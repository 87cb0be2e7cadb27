#pragma once

#include "features/agent_chat/embedded_agent_chat.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

namespace tavrolo::agent_tools {

using agent_chat::ToolMap;

/// The tag catalogue as [{"tagId", "id", "name"}], sorted by name ignoring case. Throws (and
/// logs) when the tag services are missing or the read fails.
QCoro::Task<ToolMap> listTagsTool(runtime::ServiceRegistry &registry, ToolMap arguments);

/// Gets or creates the catalogue tag "name" (same name ignoring case: the stored one, as it
/// is). Answers {"success", "tagId", "name", "alreadyExisted", "message"} or a failure map.
QCoro::Task<ToolMap> createTagTool(runtime::ServiceRegistry &registry, ToolMap arguments);

/// Puts the tag "tagId" on "dates", "sessionIds", "templateIds" or "plannedSessionIds" (one
/// list per call), each target on its own; answers {"success": nothing failed, "message":
/// the counts}. A target listed twice is handled once.
QCoro::Task<ToolMap> assignTagTool(runtime::ServiceRegistry &registry, ToolMap arguments);

/// Takes the tag off the targets of one list, as assignTagTool puts it on.
QCoro::Task<ToolMap> removeTagTool(runtime::ServiceRegistry &registry, ToolMap arguments);

} // namespace tavrolo::agent_tools
