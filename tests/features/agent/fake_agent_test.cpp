/*
 * Checks the scripted agent that other tests use in place of the real one. A test fills
 * agent.turns, starts runTurn and hands the resulting event stream to read(), which collects event
 * types in a Reading shared with the test. Because the reading goes on asynchronously, the test
 * uses waitFor to reach a hold or the end before it compares anything.
 */
#include "support/fake_agent.h"

#include "runtime/tasks.h"
#include "support/await_task.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <map>

namespace tavrolo::agent::fake_agent_tests {
namespace {

using tavrolo::testing::FakeAgent;
using tavrolo::testing::waitFor;

// Shared between the reading coroutine and the test. finished becomes true only once the stream
// has ended, which tells a held turn from a completed one with the same events.
struct Reading
{
    std::vector<SSEEventType> types;
    bool finished = false;
};

// The generator and the reading are taken by value, so the coroutine frame owns them across every
// suspension.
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

/// Approves every call but the ones it rejects, with the user's instructions.
class Approvals final : public ApprovalAsker
{
public:
    // Tool call id to the instructions given with its rejection; ids not listed are approved.
    std::map<QString, QString> rejected;

    QCoro::Task<ToolApproval> askApproval(SSEEvent call) override
    {
        // Needs a call that carries an id, since the lookup dereferences it unchecked.
        const auto found = rejected.find(*call.toolCallId);
        if (found != rejected.end())
            co_return ToolApproval{.userInstructions = found->second};
        co_return ToolApproval{.approved = true, .byUser = true};
    }
};

// The chat's tests lean on the fake: a turn plays its script, waits at its hold until released,
// and a cancel ends a held turn without its remaining events.
TEST(FakeAgentTest, PlaysEachScriptedTurnHoldsUntilReleasedAndStopsOnCancel)
{
    FakeAgent agent;
    const std::vector<SSEEvent> events{
        {.type = SSEEventType::assistantMessageStart},
        {.type = SSEEventType::assistantTextDelta, .delta = QStringLiteral("Hi")},
        {.type = SSEEventType::done}};
    // The number is how many events are delivered before the hold: with 1, the start event arrives
    // and the text and done events wait. Each turn that is read takes the next script.
    agent.turns = {{events, 1}, {events, 1}};

    // Streams are lazy: without a reader this turn is not recorded and uses up no script, so both
    // scripts remain for the two turns below.
    const auto unread =
        agent.runTurn(std::nullopt, conversation(), {}, QStringLiteral("never read"), nullptr);
    EXPECT_TRUE(agent.turnCalls().empty());

    auto released = std::make_shared<Reading>();
    auto first = read(
        agent.runTurn(std::nullopt, conversation(), {}, QStringLiteral("one"), nullptr), released);
    ASSERT_TRUE(waitFor([&agent]() { return agent.isHolding(); }));
    EXPECT_EQ(released->types, std::vector<SSEEventType>{SSEEventType::assistantMessageStart});
    agent.release();
    ASSERT_TRUE(waitFor([&released]() { return released->finished; }));
    EXPECT_EQ(released->types.size(), 3u);

    // Cancelling still ends the stream in the normal way, so finished becomes true, but the two
    // events behind the hold never arrive.
    auto cancelled = std::make_shared<Reading>();
    auto second = read(
        agent.runTurn(std::nullopt, conversation(), {}, QStringLiteral("two"), nullptr), cancelled);
    ASSERT_TRUE(waitFor([&agent]() { return agent.isHolding(); }));
    agent.cancel();
    ASSERT_TRUE(waitFor([&cancelled]() { return cancelled->finished; }));
    EXPECT_EQ(cancelled->types, std::vector<SSEEventType>{SSEEventType::assistantMessageStart});
    EXPECT_EQ(agent.cancelCount(), 1);
    ASSERT_EQ(agent.turnCalls().size(), 2u);
    // Index 1 is the second turn that was read; the unread one has no entry.
    EXPECT_EQ(agent.turnCalls()[1].message, QStringLiteral("two"));
}

// Like the real assistant, the fake asks the turn's approvals about each announced call and
// runs the approved ones between their start and finish events.
TEST(FakeAgentTest, AnnouncedCallsRunWhenApprovedAndTheRejectedOnesAreRecorded)
{
    FakeAgent agent;
    const auto call = [](const char *id) {
        return SSEEvent{.type = SSEEventType::toolInstruction,
                        .toolCallId = QString::fromLatin1(id),
                        .tool = QStringLiteral("list_tags"),
                        .arguments = Json::object()};
    };
    // No hold is given, so this turn runs to its end without a release.
    agent.turns = {{{call("c1"), call("c2"), {.type = SSEEventType::done}}}};
    auto approvals = std::make_shared<Approvals>();
    approvals->rejected[QStringLiteral("c2")] = QStringLiteral("no");

    auto reading = std::make_shared<Reading>();
    auto turn =
        read(agent.runTurn(std::nullopt, conversation(), {}, QStringLiteral("tags"), approvals),
             reading);
    ASSERT_TRUE(waitFor([&reading]() { return reading->finished; }));
    // The approved c1 gives three events, the rejected c2 only its instruction, and done closes
    // the turn: five in all. A rejection therefore does not end the turn.
    EXPECT_EQ(reading->types,
              (std::vector<SSEEventType>{SSEEventType::toolInstruction,
                                         SSEEventType::toolStarted,
                                         SSEEventType::toolFinished,
                                         SSEEventType::toolInstruction,
                                         SSEEventType::done}));
    ASSERT_EQ(agent.toolRuns().size(), 1u);
    EXPECT_EQ(agent.toolRuns()[0].toolCallId, QStringLiteral("c1"));
    ASSERT_EQ(agent.rejections().size(), 1u);
    EXPECT_EQ(agent.rejections()[0].toolCallId, QStringLiteral("c2"));
    EXPECT_EQ(agent.rejections()[0].userInstructions, QStringLiteral("no"));
}

} // namespace
} // namespace tavrolo::agent::fake_agent_tests
