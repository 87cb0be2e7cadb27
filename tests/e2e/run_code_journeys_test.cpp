// The code tool in the application as main composes it, over the real sandbox program from the
// build folder: a program's chart becomes a chat block, and a program cannot delete a planned
// session without the user's approval.
#include "features/agent/tool_executor.h"
#include "features/agent/tools/run_code/run_code_tool.h"
#include "features/agent_chat/service/turn_record.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/build_paths.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <QDate>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

agent::AgentToolResult callTool(const char *name, agent::ToolMap arguments)
{
    const auto executor = runtime::ServiceRegistry::instance().tryFind<agent::AgentToolExecutor>();
    if (!executor)
        return {.success = false, .error = QStringLiteral("no tool executor"), .data = {}};
    return tavrolo::testing::awaitTask(executor->execute({.id = QStringLiteral("run-code-call"),
                                                          .name = QString::fromUtf8(name),
                                                          .call = std::move(arguments)},
                                                         {}),
                                       std::chrono::seconds(60));
}

// The test program is not beside the build's sandbox program; the application's is.
void useTheBuildsSandbox()
{
    runtime::ServiceRegistry::instance().put(
        std::make_shared<agent_tools::SandboxProgramLocation>(agent_tools::SandboxProgramLocation{
            QString::fromUtf8(tavrolo::testing::build_paths::sandboxProgram)}));
}

TEST_F(Journey, AProgramsChartBecomesAChatBlock)
{
    useTheBuildsSandbox();
    const agent::AgentToolResult ran =
        callTool("run_code",
                 {{"code",
                   "Future<Map<String, dynamic>> main() async {\n"
                   "  final tags = await list_tags() as List;\n"
                   "  emit_visualization({'title': 'Load', 'xField': 'day',\n"
                   "    'fields': [{'key': 'load', 'name': 'Load'}],\n"
                   "    'rows': [{'day': 'Mon', 'load': 40}, {'day': 'Tue', 'load': 55}]});\n"
                   "  return {'tags': tags.length};\n}\n"}});
    ASSERT_TRUE(ran.success) << ran.error.toStdString();
    EXPECT_EQ(ran.data["result"], agent::ToolMap({{"tags", 0}}));
    ASSERT_EQ(ran.data["visualizations"].size(), 1u);

    const auto hook =
        runtime::ServiceRegistry::instance().tryFind<agent_chat::RunCodeVisualizationHook>();
    ASSERT_NE(hook, nullptr);
    const auto blocks = hook->build(ran.data);
    ASSERT_EQ(blocks.size(), 1u);
    const auto &spec = *std::get<agent_chat::AssistantWidgetContentBlock>(blocks[0]).widgetConfig;
    EXPECT_EQ(spec["title"], "Load");
    EXPECT_EQ(spec["presentation"]["xAxisType"], "category");
    shoot(QStringLiteral("62-run-code-chart-tool"));
}

TEST_F(Journey, AProgramCannotDeleteAPlannedSessionUnasked)
{
    useTheBuildsSandbox();
    const agent::AgentToolResult created =
        callTool("create_training_template",
                 agent::ToolMap::parse(R"({"title": "Sandbox tempo", "workoutType": "run",
            "structure": [{"name": "Tempo", "length": {"unit": "min", "value": 20}}]})"));
    ASSERT_TRUE(created.success) << created.error.toStdString();
    const agent::ToolMap templateId = created.data["templateId"];
    std::optional<agent::ToolMap> sessionId;
    const auto cleanUp = qScopeGuard([&] {
        if (sessionId)
            callTool("delete_planned_session", {{"sessionId", *sessionId}});
        callTool("delete_training_template", {{"templateId", templateId}});
    });
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    const agent::AgentToolResult scheduled =
        callTool("schedule_training_session",
                 {{"templateId", templateId},
                  {"scheduledDate", QString(day + QStringLiteral("T07:00:00")).toStdString()}});
    ASSERT_TRUE(scheduled.success) << scheduled.error.toStdString();
    sessionId = scheduled.data["sessionId"];

    const QString program =
        QStringLiteral("Future<dynamic> main() async {\n  try {\n"
                       "    await delete_planned_session(sessionId: '%1');\n"
                       "  } catch (e) {\n    return '$e';\n  }\n  return 'deleted';\n}\n")
            .arg(QString::fromStdString(sessionId->get<std::string>()));
    const agent::AgentToolResult ran = callTool("run_code", {{"code", program.toStdString()}});
    EXPECT_FALSE(ran.success);
    EXPECT_TRUE(ran.error.contains(
        QStringLiteral("This action needs confirmation; call delete_planned_session directly.")))
        << ran.error.toStdString();

    const agent::AgentToolResult listed = callTool(
        "get_planned_sessions", {{"startDate", day.toStdString()}, {"endDate", day.toStdString()}});
    ASSERT_TRUE(listed.success) << listed.error.toStdString();
    EXPECT_NE(listed.data.dump().find(sessionId->get<std::string>()), std::string::npos)
        << listed.data.dump();
}

} // namespace
} // namespace tavrolo::e2e
