/*
 * Checks that the progress line of a running tool appears only after 150 ms, so that quick tools
 * do not flash on screen. Each follow() passes the latest message state to the delay, which
 * starts, keeps or cancels a timer. The fixture's clock is advanced by hand, so the exact limit
 * can be tested without waiting.
 */
#include "screens/agent_chat/ui/tool_progress_delay.h"

#include "message_parts_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace tavrolo::agent_chat {
namespace {

using namespace std::chrono_literals;
using ToolProgressDelayTest = testing::MessagePartsTest;

AgentMessage running(std::optional<QString> toolName, bool withResult = false)
{
    AgentMessage message = AgentMessage::assistant();
    message.currentToolName = toolName;
    // A result needs a tool name to belong to, so withResult has no effect when the name is empty.
    if (withResult && toolName) {
        AgentToolResult result;
        result.toolName = *toolName;
        result.success = true;
        message.toolResults.push_back(result);
    }
    return message;
}

TEST_F(ToolProgressDelayTest, AToolAnsweredWithin150MsNeverShowsItsLine)
{
    int changes = 0;
    ToolProgressDelay delay([&] { ++changes; });
    delay.follow(running(QStringLiteral("metric_query")));
    // One millisecond before the limit; clearing the name now must cancel the timer, not just
    // ignore it when it fires, which the pending timer count confirms.
    m_clock->advance(149ms);
    delay.follow(running(std::nullopt));
    m_clock->advance(500ms);
    EXPECT_FALSE(delay.showing());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(m_clock->pendingTimers(), 0);

    // A result that arrives before the timer with the name still set also keeps it hidden.
    delay.follow(running(QStringLiteral("sqlite_query")));
    // The name is still set here, so the matching result alone has to stop the timer.
    delay.follow(running(QStringLiteral("sqlite_query"), true));
    m_clock->advance(200ms);
    EXPECT_FALSE(delay.showing());
}

TEST_F(ToolProgressDelayTest, ASlowerToolShowsItsLineUntilItsResultOrTheNameClears)
{
    int changes = 0;
    ToolProgressDelay delay([&] { ++changes; });
    delay.follow(running(QStringLiteral("metric_query")));
    m_clock->advance(150ms);
    EXPECT_TRUE(delay.showing());
    EXPECT_EQ(changes, 1);
    // Messages arrive repeatedly while a tool runs; the same tool without a result must neither
    // hide the line nor start the wait again.
    delay.follow(running(QStringLiteral("metric_query")));
    EXPECT_TRUE(delay.showing()) << "a delta without the result keeps it";
    delay.follow(running(QStringLiteral("metric_query"), true));
    EXPECT_FALSE(delay.showing());

    // The same object is used for the next tool, which gets its own full wait of 150 ms.
    delay.follow(running(QStringLiteral("run_code")));
    m_clock->advance(150ms);
    ASSERT_TRUE(delay.showing());
    delay.follow(running(std::nullopt));
    EXPECT_FALSE(delay.showing());
}

TEST_F(ToolProgressDelayTest, GoingAwayCancelsTheTimer)
{
    int changes = 0;
    {
        // The inner scope destroys the delay while its timer is pending; a timer left behind would
        // call into a dead object.
        ToolProgressDelay delay([&] { ++changes; });
        delay.follow(running(QStringLiteral("metric_query")));
        EXPECT_EQ(m_clock->pendingTimers(), 1);
    }
    EXPECT_EQ(m_clock->pendingTimers(), 0);
    m_clock->advance(1s);
    EXPECT_EQ(changes, 0);
}

} // namespace
} // namespace tavrolo::agent_chat
