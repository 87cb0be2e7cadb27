/*
 * Keeps at most one timer on the clock, with handle 0 meaning none is pending.
 */
#include "runtime/debouncer.h"

namespace tavrolo::runtime {

Debouncer::Debouncer(Milliseconds delay, std::shared_ptr<Clock> clock)
    : m_delay(delay)
    , m_clock(std::move(clock))
{}

Debouncer::~Debouncer()
{
    cancel();
}

void Debouncer::run(std::function<void()> action)
{
    cancel();
    m_handle = m_clock->startTimer(m_delay, [this, action = std::move(action)] {
        // Cleared before the action, so an action that calls run() again keeps its new handle.
        m_handle = 0;
        action();
    });
}

void Debouncer::cancel()
{
    if (m_handle == 0)
        return;
    m_clock->cancelTimer(m_handle);
    m_handle = 0;
}

} // namespace tavrolo::runtime
