#include "shell/internal/agent_rows.h"

#include "data/database/read_only_query.h"
#include "features/agent/mcp.h"
#include "features/agent/tool_execution_progress.h"
#include "features/agent/tools/dashboard_widget_tool.h"
#include "features/agent/tools/get_readiness_tool.h"
#include "features/agent/tools/get_training_session_tool.h"
#include "features/agent/tools/list_metrics_tool.h"
#include "features/agent/tools/list_sport_types_tool.h"
#include "features/agent/tools/metric_query_tool.h"
#include "features/agent/tools/planned_session_tools.h"
#include "features/agent/tools/sqlite_query_tool.h"
#include "features/agent/tools/tag_tools.h"
#include "features/agent/tools/training_template_tools.h"
#include "features/agent/widget_render_controller.h"
#include "runtime/service_registry.h"

#include <memory>

namespace tavrolo::shell::internal {

namespace {

using agent::ToolMap;

/// One tool the assistant may call: its name, the function that runs it over the process's
/// services, and the older name it still answers to, if any.
struct ToolRow
{
    const char *name;
    QCoro::Task<ToolMap> (*run)(runtime::ServiceRegistry &, ToolMap);
    const char *alias = nullptr;
};

// Every tool of this application under its canonical name, in the order the registry lists
// them.
const ToolRow toolRows[] = {
    {"metric_query", &agent_tools::metricQueryTool},
    {"list_metrics", &agent_tools::listMetricsTool},
    {"list_sport_types", &agent_tools::listSportTypesTool},
    {"sqlite_query", &agent_tools::sqliteQueryTool},
    {"get_training_session", &agent_tools::getTrainingSessionTool, "get_training_session_by_id"},
    {"get_readiness", &agent_tools::getReadinessTool},
    {"list_tags", &agent_tools::listTagsTool, "get_users_tags"},
    {"create_tag", &agent_tools::createTagTool},
    {"assign_tag", &agent_tools::assignTagTool},
    {"remove_tag", &agent_tools::removeTagTool, "untag"},
    {"create_training_template", &agent_tools::createTrainingTemplateTool},
    {"list_training_templates", &agent_tools::listTrainingTemplatesTool},
    {"schedule_training_session", &agent_tools::scheduleTrainingSessionTool},
    {"update_training_template", &agent_tools::updateTrainingTemplateTool},
    {"update_planned_session", &agent_tools::updatePlannedSessionTool},
    {"delete_training_template", &agent_tools::deleteTrainingTemplateTool},
    {"delete_planned_session", &agent_tools::deletePlannedSessionTool},
    {"get_planned_sessions", &agent_tools::getPlannedSessionsTool},
    {"list_scheduled_sessions", &agent_tools::listScheduledSessionsTool},
    {"create_or_update_dashboard_widget", &agent_tools::createOrUpdateDashbaordWidgetTool},
};

} // namespace

void registerAgentTools(runtime::ServiceRegistry &registry)
{
    auto mcp = std::make_shared<agent::MCP>();
    for (const ToolRow &row : toolRows) {
        const auto run = row.run;
        // The process's registry lives as long as the process; the tools look their services
        // up in it at each call.
        const agent::ToolHandler handler = [&registry, run](ToolMap arguments) {
            return run(registry, std::move(arguments));
        };
        mcp->registerTool(QString::fromUtf8(row.name), handler);
        if (row.alias)
            mcp->registerTool(QString::fromUtf8(row.alias), handler);
    }
    // The query tool's own read-only handle on the database file; it opens on first use.
    registry.put<database::ReadOnlyQueryConnection>(
        std::make_shared<database::ReadOnlyQueryConnection>());
    registry.put<agent::MCP>(mcp);
    registry.put<agent::AgentToolRegistry>(mcp);
    registry.put<agent::AgentToolExecutor>(mcp);
    registry.put<agent::ToolExecutionProgressController>(
        std::make_shared<agent::ToolExecutionProgressController>());
    registry.put<agent::WidgetRenderController>(std::make_shared<agent::WidgetRenderController>());
}

} // namespace tavrolo::shell::internal
