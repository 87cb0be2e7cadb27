// The assistant's tools in the application as main composes it: the registry the start-up fills
// and the executor the chats run tool calls through.
#include "features/agent/agent_tool_registry.h"
#include "features/agent/tool_executor.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

TEST_F(Journey, TheAssistantsToolsAnswerInAFreshHome)
{
    RunningApp::firstStart();
    auto &registry = runtime::ServiceRegistry::instance();
    EXPECT_TRUE(agent::findAgentTool(registry, QStringLiteral("metric_query")).has_value());
    EXPECT_TRUE(agent::findAgentTool(registry, QStringLiteral("list_metrics")).has_value());

    const auto executor = registry.tryFind<agent::AgentToolExecutor>();
    ASSERT_NE(executor, nullptr);
    const agent::AgentToolResult sportTypes =
        tavrolo::testing::awaitTask(executor->execute({.id = QStringLiteral("call-1"),
                                                       .name = QStringLiteral("list_sport_types"),
                                                       .call = agent::ToolMap::object()},
                                                      {}));
    EXPECT_TRUE(sportTypes.success) << sportTypes.error.toStdString();
    EXPECT_EQ(sportTypes.data, agent::ToolMap::object());

    // The skills tool is registered: it runs, and asks for the skill's name.
    const agent::AgentToolResult skill = tavrolo::testing::awaitTask(executor->execute(
        {.id = {}, .name = QStringLiteral("get_skill"), .call = agent::ToolMap::object()}, {}));
    EXPECT_EQ(skill.error, QStringLiteral("'name' is required."));
}

} // namespace
} // namespace tavrolo::e2e
