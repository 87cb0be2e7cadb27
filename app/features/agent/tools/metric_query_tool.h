#pragma once

#include "features/agent_chat/embedded_agent_chat.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

namespace tavrolo::agent_tools {

using agent_chat::ToolMap;

/// The assistant's read of the user's data: one metric query over the loosely written
/// arguments ("metrics" or "variables", "dateRange", "filters", "limit", "orderBy",
/// "orderDirection", "rollup" or "rollupType" and "rollupTimeframe"), answered with the rows
/// cut down to their dates, the asked metrics and their identity. Integration prefixes
/// ("garmin.training.distance") become one "integration" filter; two or more metrics over a
/// long range come back as weekly averages. Refusals throw InvalidToolArgument with a message
/// for the model; every failure is logged and thrown. The registry holds the query's domain
/// sources and cache and must outlive the call.
QCoro::Task<ToolMap> metricQueryTool(runtime::ServiceRegistry &registry, ToolMap arguments);

} // namespace tavrolo::agent_tools
