#pragma once

#include "features/agent_chat/embedded_agent_chat.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

namespace tavrolo::wellness {
struct ReadinessScore;
}

namespace tavrolo::agent_tools {

using agent_chat::ToolMap;

/// Today's readiness as a short plain-text report (score, level, recommendation, the four
/// factors, insights). Ignores its arguments. A failure answers {"success": false, "error"}
/// so the assistant is not told a failure is a report. Never throws.
QCoro::Task<ToolMap> getReadinessTool(runtime::ServiceRegistry &registry, ToolMap arguments);

/// The report text of one score, without a trailing line feed.
[[nodiscard]] QString readinessReport(const wellness::ReadinessScore &score);

} // namespace tavrolo::agent_tools
