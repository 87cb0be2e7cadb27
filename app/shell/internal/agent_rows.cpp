#include "shell/internal/agent_rows.h"

#include "agent_core/agent_config_service.h"
#include "agent_core/confirmation_manager.h"
#include "agent_core/prompt/prompt_builder.h"
#include "agent_core/tool_aliases.h"
#include "data/database/read_only_query.h"
#include "features/agent/agent_facade.h"
#include "features/agent/local_agent_provider_holder.h"
#include "features/agent/local_agent_transport.h"
#include "features/agent/mcp.h"
#include "features/agent/not_ready_provider.h"
#include "features/agent/store/get_skill_tool.h"
#include "features/agent/store/skill_store.h"
#include "features/agent/tool_execution_progress.h"
#include "features/agent/tool_override_scope.h"
#include "features/agent/tools/dashboard_widget_tool.h"
#include "features/agent/tools/get_readiness_tool.h"
#include "features/agent/tools/get_training_session_tool.h"
#include "features/agent/tools/list_metrics_tool.h"
#include "features/agent/tools/list_sport_types_tool.h"
#include "features/agent/tools/metric_query_tool.h"
#include "features/agent/tools/planned_session_tools.h"
#include "features/agent/tools/run_code/run_code_tool.h"
#include "features/agent/tools/run_code/visualization_blocks.h"
#include "features/agent/tools/sqlite_query_tool.h"
#include "features/agent/tools/tag_tools.h"
#include "features/agent/tools/training_template_tools.h"
#include "features/agent/turn_context.h"
#include "features/agent/widget_render_controller.h"
#include "features/agent_chat/service/turn_record.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/process_runner.h"
#include "runtime/service_registry.h"

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavrolo::shell::internal {

namespace {

using agent::ToolMap;

/// One tool the assistant may call: its name, the function that runs it over the process's
/// services, and whether it still answers to an older name of the alias table.
struct ToolRow
{
    const char *name;
    QCoro::Task<ToolMap> (*run)(runtime::ServiceRegistry &, ToolMap);
    bool hasAlias = false;
};

QCoro::Task<ToolMap> getSkillRow(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    const auto skills = registry.tryFind<agent::SkillStore>();
    if (!skills)
        throw std::runtime_error("The skills are not available");
    co_return agent::getSkillTool(*skills, arguments);
}

// A program's tool calls pass the confirmation gate of the current configuration; a program
// cannot ask the user, so a guarded call is refused. The handler does not know the turn's
// message, so a rule that would apply only to some messages is taken to apply to all.
QCoro::Task<ToolMap> runCodeRow(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    const auto mcp = registry.find<agent::MCP>();
    const auto location = registry.tryFind<agent_tools::SandboxProgramLocation>();
    std::vector<agent_core::ConfirmationRule> rules =
        agent_core::AgentConfig::defaults().confirmationRules;
    if (const auto service = registry.tryFind<agent_core::AgentConfigService>()) {
        if (const auto config = service->current())
            rules = config->confirmationRules;
    }
    for (agent_core::ConfirmationRule &rule : rules)
        rule.matchesInputPattern.reset();
    agent_tools::SandboxedCodeExecutorParts parts{
        .processRunner = runtime::processRunner(),
        .sandboxProgram = location ? location->path : agent_tools::defaultSandboxProgram(),
        .runTool = [mcp](agent::ToolCall call) { return mcp->execute(std::move(call)); },
        .isGuarded =
            [rules](const QString &name) {
                return agent_core::LocalConfirmationManager(rules).guardsSandboxedCall(name, {});
            },
        .clock = runtime::Clock::shared(),
        .scope = registry.tryFind<agent_tools::CodeRunScope>()};
    auto run = agent_tools::runCodeTool(std::move(parts), std::move(arguments));
    co_return co_await std::move(run);
}

// Every tool of this application under its canonical name, in the order the registry lists
// them; a row with an alias is followed by its older name.
const ToolRow toolRows[] = {
    {"sqlite_query", &agent_tools::sqliteQueryTool},
    {"metric_query", &agent_tools::metricQueryTool, true},
    {"create_training_template", &agent_tools::createTrainingTemplateTool},
    {"list_training_templates", &agent_tools::listTrainingTemplatesTool},
    {"schedule_training_session", &agent_tools::scheduleTrainingSessionTool},
    {"list_sport_types", &agent_tools::listSportTypesTool, true},
    {"list_tags", &agent_tools::listTagsTool, true},
    {"list_metrics", &agent_tools::listMetricsTool, true},
    {"get_readiness", &agent_tools::getReadinessTool},
    {"assign_tag", &agent_tools::assignTagTool},
    {"remove_tag", &agent_tools::removeTagTool, true},
    {"create_tag", &agent_tools::createTagTool},
    {"delete_training_template", &agent_tools::deleteTrainingTemplateTool},
    {"delete_planned_session", &agent_tools::deletePlannedSessionTool},
    {"update_training_template", &agent_tools::updateTrainingTemplateTool},
    {"update_planned_session", &agent_tools::updatePlannedSessionTool},
    {"get_planned_sessions", &agent_tools::getPlannedSessionsTool},
    {"list_scheduled_sessions", &agent_tools::listScheduledSessionsTool},
    {"get_training_session", &agent_tools::getTrainingSessionTool, true},
    {"create_or_update_dashboard_widget", &agent_tools::createOrUpdateDashbaordWidgetTool},
    {"run_code", &runCodeRow},
    {"get_skill", &getSkillRow},
};

/// The older name the alias table gives the tool now, or none. A name that is itself a tool's
/// is never taken: it would put another tool's handler under that tool's name.
std::optional<QString> aliasOf(const QString &name, const QStringList &toolNames)
{
    for (const agent_core::ToolAlias &alias : agent_core::toolDeprecatedAliases()) {
        if (alias.canonical != name || alias.deprecated.isEmpty())
            continue;
        if (toolNames.contains(alias.deprecated)) {
            logging::getLogger().warning(QStringLiteral("MCP: Ignoring the alias \"")
                                         + alias.deprecated + QStringLiteral("\" of ") + name
                                         + QStringLiteral(": it is the name of a tool"));
            return std::nullopt;
        }
        return alias.deprecated;
    }
    return std::nullopt;
}

} // namespace

void registerAgentTools(runtime::ServiceRegistry &registry)
{
    auto mcp = std::make_shared<agent::MCP>();
    QStringList toolNames;
    for (const ToolRow &row : toolRows)
        toolNames << QString::fromUtf8(row.name);
    for (const ToolRow &row : toolRows) {
        const auto run = row.run;
        // The process's registry lives as long as the process; the tools look their services
        // up in it at each call.
        const agent::ToolHandler handler = [&registry, run](ToolMap arguments) {
            return run(registry, std::move(arguments));
        };
        const QString name = QString::fromUtf8(row.name);
        mcp->registerTool(name, handler);
        if (!row.hasAlias)
            continue;
        if (const auto alias = aliasOf(name, toolNames + mcp->registeredTools()))
            mcp->registerTool(*alias, handler);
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
    // The code runs a turn starts, which stopping the turn ends.
    registry.put(std::make_shared<agent_tools::CodeRunScope>());
    // The chat draws a code run's charts as blocks of the answer.
    registry.put(std::make_shared<agent_chat::RunCodeVisualizationHook>(
        agent_chat::RunCodeVisualizationHook{&agent_tools::buildRunCodeVisualizationBlocks}));
}

void startAssistant(runtime::ServiceRegistry &registry)
{
    registry.put(std::make_shared<agent::LocalAgentProviderHolder>());
    const auto mcp = registry.find<agent::MCP>();
    auto facade = std::make_shared<agent::AgentFacade>(agent::AgentFacadeParts{
        .mcp = mcp,
        .provider = agent::NotReadyProvider::instance(),
        .toolOverrides = std::dynamic_pointer_cast<agent::OwnerScopedToolOverrides>(
            registry.tryFind<agent::AgentToolOverrideScope>()),
        .turnContext = agent::storedDataTurnContext(registry, mcp),
        .stopRunningTools = [codeRuns = registry.tryFind<agent_tools::CodeRunScope>()] {
            if (codeRuns)
                codeRuns->stopAll();
        }});
    registry.put<agent::Agent>(facade);
    // The facade lives as long as its registration; a soft restart makes a new one and the
    // wiring of the old one stops with the old settings notifier.
    const std::weak_ptr<agent::AgentFacade> weak = facade;
    agent::setupLocalAgentTransport(
        [weak](const agent::ProviderUpdate &update) {
            const auto target = weak.lock();
            if (!target)
                return;
            target->updateProvider(update.provider,
                                   {.contextSize = update.contextSize,
                                    .promptBuilder = update.promptBuilder,
                                    .confirmationManager = update.confirmationManager});
        },
        registry);
}

} // namespace tavrolo::shell::internal
