/*
 * Each follow() call refreshes the result names and compares the message's tool with the tracked
 * one; a change restarts the wait, and the timer callback sets m_showing only if the tracked tool
 * still has no result.
 */
#include "screens/agent_chat/ui/tool_progress_delay.h"

#include "runtime/clock.h"

#include <chrono>
#include <utility>

namespace tavrolo::agent_chat {

ToolProgressDelay::ToolProgressDelay(std::function<void()> onChange)
    : m_onChange(std::move(onChange))
    , m_clock(runtime::Clock::shared())
{}

ToolProgressDelay::~ToolProgressDelay()
{
    cancel();
}

void ToolProgressDelay::cancel()
{
    // Zero means no timer is pending; the callback also writes zero when it fires, so a spent id
    // is not cancelled later.
    if (m_timer != 0)
        m_clock->cancelTimer(m_timer);
    m_timer = 0;
}

void ToolProgressDelay::start()
{
    // The timer is cancelled in the destructor, so the callback never outlives this.
    m_timer = m_clock->startTimer(std::chrono::milliseconds(delayMs), [this] {
        m_timer = 0;
        if (!m_tracked || hasResultOf(*m_tracked) || m_showing)
            return;
        m_showing = true;
        if (m_onChange)
            m_onChange();
    });
}

bool ToolProgressDelay::hasResultOf(const QString &toolName) const
{
    return m_resultNames.contains(toolName);
}

void ToolProgressDelay::follow(const AgentMessage &message)
{
    // Refreshed on every call, even when the tool is unchanged, because the timer callback reads
    // this list later.
    m_resultNames.clear();
    for (const AgentToolResult &result : message.toolResults)
        m_resultNames.append(result.toolName);
    const std::optional<QString> &name = message.currentToolName;
    if (name != m_tracked) {
        cancel();
        m_tracked = name;
        if (name)
            start();
        else
            m_showing = false;
        return;
    }
    if (name && m_showing && hasResultOf(*name)) {
        cancel();
        m_showing = false;
        m_tracked.reset();
    }
}

} // namespace tavrolo::agent_chat
