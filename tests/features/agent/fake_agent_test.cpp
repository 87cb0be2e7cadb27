#include "support/fake_agent.h"

#include "runtime/tasks.h"
#include "support/await_task.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

namespace tavrolo::agent::fake_agent_tests {
namespace {

using tavrolo::testing::FakeAgent;
using tavrolo::testing::waitFor;

struct Reading
{
    std::vector<SSEEventType> types;
    bool finished = false;
};

QCoro::Task<void> read(QCoro::AsyncGenerator<SSEEvent> turn, std::shared_ptr<Reading> reading)
{
    for (auto it = co_await turn.begin(); it != turn.end(); co_await ++it)
        reading->types.push_back((*it).type);
    reading->finished = true;
}

agent_chat::AgentConversation conversation()
{
    return agent_chat::AgentConversation::create(QStringLiteral("Chat"));
}

// The chat's tests lean on the fake: a turn plays its script, waits at its hold until released,
// and a cancel ends a held turn without its remaining events.
TEST(FakeAgentTest, PlaysEachScriptedTurnHoldsUntilReleasedAndStopsOnCancel)
{
    FakeAgent agent;
    const std::vector<SSEEvent> events{
        {.type = SSEEventType::assistantMessageStart},
        {.type = SSEEventType::assistantTextDelta, .delta = QStringLiteral("Hi")},
        {.type = SSEEventType::done}};
    agent.turns = {{events, 1}, {events, 1}};

    const auto unread =
        agent.runTurn(std::nullopt, conversation(), {}, QStringLiteral("never read"));
    EXPECT_TRUE(agent.turnCalls().empty());

    auto released = std::make_shared<Reading>();
    auto first =
        read(agent.runTurn(std::nullopt, conversation(), {}, QStringLiteral("one")), released);
    ASSERT_TRUE(waitFor([&agent]() { return agent.isHolding(); }));
    EXPECT_EQ(released->types, std::vector<SSEEventType>{SSEEventType::assistantMessageStart});
    agent.release();
    ASSERT_TRUE(waitFor([&released]() { return released->finished; }));
    EXPECT_EQ(released->types.size(), 3u);

    auto cancelled = std::make_shared<Reading>();
    auto second =
        read(agent.runTurn(std::nullopt, conversation(), {}, QStringLiteral("two")), cancelled);
    ASSERT_TRUE(waitFor([&agent]() { return agent.isHolding(); }));
    agent.cancel();
    ASSERT_TRUE(waitFor([&cancelled]() { return cancelled->finished; }));
    EXPECT_EQ(cancelled->types, std::vector<SSEEventType>{SSEEventType::assistantMessageStart});
    EXPECT_EQ(agent.cancelCount(), 1);
    ASSERT_EQ(agent.turnCalls().size(), 2u);
    EXPECT_EQ(agent.turnCalls()[1].message, QStringLiteral("two"));

    const ToolExecutionResult result = tavrolo::testing::awaitTask(
        agent.executeTool(Json::object(), QStringLiteral("c1"), QStringLiteral("list_tags")));
    EXPECT_TRUE(result.success());
    EXPECT_EQ(result.toolCallId, QStringLiteral("c1"));
    ASSERT_EQ(agent.toolRuns().size(), 1u);
    tavrolo::testing::awaitTask(agent.rejectTool(QStringLiteral("c2"), QStringLiteral("no")));
    ASSERT_EQ(agent.rejections().size(), 1u);
    EXPECT_EQ(agent.rejections()[0].userInstructions, QStringLiteral("no"));
}

} // namespace
} // namespace tavrolo::agent::fake_agent_tests
