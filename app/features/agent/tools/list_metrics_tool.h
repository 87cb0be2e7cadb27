#pragma once

#include "features/agent_chat/embedded_agent_chat.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace tavrolo::metric_query_engine {
class QueryableMetricsProvider;
}

namespace tavrolo::agent_tools {

using agent_chat::ToolMap;

/// The queryable metrics by domain with their kinds, units, rollups and whether the user has
/// data for them ({"domains", "totalAvailable", "totalMetrics", "activeIntegrations"}), or,
/// for a "metric" argument, that one metric's detail. Arguments: "metric", "domain",
/// "integration", "search" (texts) and "onlyAvailable" (a boolean, true when missing). Reads
/// the registered catalogue, loading it first when needed; throws (and logs) on an argument
/// of the wrong kind or when the catalogue is not there.
QCoro::Task<ToolMap> listMetricsTool(runtime::ServiceRegistry &registry, ToolMap arguments);

/// {"found": true, "metric": detail} for the catalogue variable named exactly so, else
/// {"found": false, "metric": name, "message": ...}.
[[nodiscard]] ToolMap
singleMetricDetail(const metric_query_engine::QueryableMetricsProvider &provider,
                   const QString &name);

} // namespace tavrolo::agent_tools
