#include "shell/internal/agent_rows.h"

#include "features/agent/mcp.h"
#include "features/agent/tool_execution_progress.h"
#include "features/agent/tools/list_metrics_tool.h"
#include "features/agent/tools/list_sport_types_tool.h"
#include "features/agent/tools/metric_query_tool.h"
#include "runtime/service_registry.h"

#include <memory>

namespace tavrolo::shell::internal {

namespace {

using agent::ToolMap;

/// One tool the assistant may call: its name and the function that runs it over the
/// process's services.
struct ToolRow
{
    const char *name;
    QCoro::Task<ToolMap> (*run)(runtime::ServiceRegistry &, ToolMap);
};

// Every tool of this application under its canonical name, in the order the registry lists
// them.
const ToolRow toolRows[] = {
    {"metric_query", &agent_tools::metricQueryTool},
    {"list_metrics", &agent_tools::listMetricsTool},
    {"list_sport_types", &agent_tools::listSportTypesTool},
};

} // namespace

void registerAgentTools(runtime::ServiceRegistry &registry)
{
    auto mcp = std::make_shared<agent::MCP>();
    for (const ToolRow &row : toolRows) {
        const auto run = row.run;
        // The process's registry lives as long as the process; the tools look their services
        // up in it at each call.
        mcp->registerTool(QString::fromUtf8(row.name), [&registry, run](ToolMap arguments) {
            return run(registry, std::move(arguments));
        });
    }
    registry.put<agent::MCP>(mcp);
    registry.put<agent::AgentToolRegistry>(mcp);
    registry.put<agent::AgentToolExecutor>(mcp);
    registry.put<agent::ToolExecutionProgressController>(
        std::make_shared<agent::ToolExecutionProgressController>());
}

} // namespace tavrolo::shell::internal
