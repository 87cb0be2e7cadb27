// The assistant's chat sessions in the application as main composes it: one per key, the
// primary one found by chats outside any scope, a fresh one after its chat clears the key.
#include "features/agent_chat/agent_chat_session_store.h"
#include "features/agent_chat/agent_chat_state.h"
#include "runtime/service_registry.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

TEST_F(Journey, AChatFindsItsSessionAgainUntilItIsCleared)
{
    RunningApp::firstStart();
    const auto sessions =
        runtime::ServiceRegistry::instance().tryFind<agent_chat::AgentChatSessionStore>();
    ASSERT_NE(sessions, nullptr);
    sessions->clear(QStringLiteral("agent_chat"));

    const auto first = sessions->getOrCreate(QStringLiteral("agent_chat"));
    EXPECT_EQ(sessions->getOrCreate(QStringLiteral("agent_chat")), first);
    EXPECT_EQ(sessions->primaryNotifier(), first->notifier);
    first->notifier->createConversation(QStringLiteral("New Chat"));

    sessions->clear(QStringLiteral("agent_chat"));
    const auto fresh = sessions->getOrCreate(QStringLiteral("agent_chat"));
    EXPECT_NE(fresh, first);
    EXPECT_TRUE(fresh->notifier->state().conversations.empty());
    EXPECT_FALSE(fresh->notifier->state().currentConversation.has_value());
    sessions->clear(QStringLiteral("agent_chat"));
}

} // namespace
} // namespace tavrolo::e2e
