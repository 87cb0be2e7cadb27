#pragma once

#include "features/agent_chat/embedded_agent_chat.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

namespace tavrolo::agent_tools {

using agent_chat::ToolMap;

/// "create_or_update_dashboard_widget": stores {"tavrolo_widget": a version-2 widget definition
/// (a map or its JSON text), "dashboard_name"?} on the named dashboard, else the one the home
/// page shows; a bare definition is taken as the widget. A widget whose id the dashboard holds
/// is replaced in place, any other is added (without id under a new one; at x 0, y 0 at the
/// first free cell). Saves at once, in edit mode too. Answers the result map the model reads;
/// every failure is a map with "success" false, never a throw.
QCoro::Task<ToolMap> createOrUpdateDashbaordWidgetTool(runtime::ServiceRegistry &registry,
                                                       ToolMap arguments);

} // namespace tavrolo::agent_tools
