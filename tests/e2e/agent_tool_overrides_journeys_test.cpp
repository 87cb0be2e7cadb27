// The tool overrides in the application's own composition: the chats and editors install theirs
// where the assistant's facade reads them, each owner clearing only its own.
#include "features/agent/agent_tool_registry.h"
#include "features/agent/tool_override_scope.h"
#include "runtime/service_registry.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

QCoro::Task<agent::ToolMap> answerBy(agent::ToolMap owner)
{
    co_return owner;
}

TEST_F(Journey, TheToolOverridesTheEditorsInstallAreTheOnesTheAssistantRuns)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto scope = registry.tryFind<agent::AgentToolOverrideScope>();
    ASSERT_NE(scope, nullptr) << "the start-up registers the tool override scope";
    const auto overrides = registry.tryFind<agent::OwnerScopedToolOverrides>();
    ASSERT_NE(overrides, nullptr);
    EXPECT_EQ(scope, std::static_pointer_cast<agent::AgentToolOverrideScope>(overrides));

    const QString owner = QStringLiteral("journey-editor");
    scope->install(owner, {{agent::createOrUpdateDashboardWidgetTool, [](agent::ToolMap) {
                                return answerBy("journey");
                            }}});
    EXPECT_TRUE(overrides->find(agent::createOrUpdateDashboardWidgetTool).has_value());
    scope->clear(QStringLiteral("someone-else"));
    EXPECT_TRUE(overrides->hasOwner(owner));
    scope->clear(owner);
    EXPECT_FALSE(overrides->hasOwner(owner));
}

} // namespace
} // namespace tavrolo::e2e
