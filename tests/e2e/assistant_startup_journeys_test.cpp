// The assistant in the application's own composition: the start-up registers it beside its
// tools with the holder of its provider, the configured relay follows, and a soft restart
// registers all of it again.
#include "common/navigation_context.h"
#include "features/agent/agent.h"
#include "features/agent/agent_tool_registry.h"
#include "features/agent/local_agent_provider_holder.h"
#include "features/agent/mcp.h"
#include "features/agent/tavrolo_backend_provider.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

/// The assistant, its tools and its provider as the start-up left them.
void expectTheAssistantOnTheRelay()
{
    auto &registry = runtime::ServiceRegistry::instance();
    ASSERT_TRUE(registry.isRegistered<agent::MCP>());
    EXPECT_TRUE(agent::isAgentAvailable(registry));
    EXPECT_TRUE(agent::findAgentTool(registry, QStringLiteral("get_skill")).has_value());
    const auto holder = registry.tryFind<agent::LocalAgentProviderHolder>();
    ASSERT_NE(holder, nullptr);
    // The default kind is the relay; building it sends nothing.
    ASSERT_TRUE(waitUntil([&holder] { return holder->provider() != nullptr; }));
    EXPECT_NE(std::dynamic_pointer_cast<agent::TavroloBackendProvider>(holder->provider()),
              nullptr);
}

TEST_F(Journey, TheAssistantStartsBesideItsToolsAndASoftRestartRegistersItAgain)
{
    expectTheAssistantOnTheRelay();
    auto &registry = runtime::ServiceRegistry::instance();
    const auto before = registry.find<agent::Agent>();

    const auto context = registry.find<common::NavigationContext>();
    tavrolo::testing::awaitTask(context->softRestart(common::AppRestartReturnTo::None));
    ASSERT_TRUE(waitUntil([&registry] { return registry.isRegistered<agent::Agent>(); }));

    expectTheAssistantOnTheRelay();
    EXPECT_NE(registry.find<agent::Agent>(), before);
}

} // namespace
} // namespace tavrolo::e2e
