#include "features/agent/llm/llm_event_queue.h"

#include "http/http_cancel_token.h"

#include <QCoreApplication>

namespace tavrolo::agent_llm {

/// Suspends the reader until an event or the end arrives.
struct LlmEventQueue::Arrival
{
    LlmEventQueue &queue;

    [[nodiscard]] bool await_ready() const noexcept
    {
        return !queue.m_events.empty() || queue.m_closed;
    }

    void await_suspend(std::coroutine_handle<> handle) noexcept { queue.m_waiter = handle; }

    void await_resume() const noexcept {}
};

/// Marks the queue abandoned when the reader's stream is dropped, so no resume reaches it.
struct LlmEventQueue::Reader
{
    std::shared_ptr<LlmEventQueue> queue;

    ~Reader()
    {
        queue->m_abandoned = true;
        queue->m_waiter = {};
        queue->m_events.clear();
        if (const auto token = std::exchange(queue->m_abandonToken, nullptr);
            token && !queue->m_closed)
            token->cancel();
    }
};

void LlmEventQueue::push(agent_core::LLMStreamEvent event)
{
    if (m_closed)
        return;
    m_events.push_back(std::move(event));
    wakeReader();
}

void LlmEventQueue::close()
{
    m_closed = true;
    wakeReader();
}

void LlmEventQueue::closeNow()
{
    m_events.clear();
    close();
}

void LlmEventQueue::wakeReader()
{
    if (!m_waiter)
        return;
    // Resumed on a later turn: the reader never runs inside the request's own step.
    const std::coroutine_handle<> waiter = std::exchange(m_waiter, {});
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak = m_self, waiter]() {
            const auto queue = weak.lock();
            if (queue && !queue->m_abandoned)
                waiter.resume();
        },
        Qt::QueuedConnection);
}

QCoro::AsyncGenerator<agent_core::LLMStreamEvent>
LlmEventQueue::read(std::shared_ptr<LlmEventQueue> queue)
{
    queue->m_self = queue;
    const Reader reader{queue};
    for (;;) {
        co_await Arrival{*queue};
        if (queue->m_events.empty())
            co_return;
        agent_core::LLMStreamEvent event = std::move(queue->m_events.front());
        queue->m_events.pop_front();
        co_yield event;
    }
}

} // namespace tavrolo::agent_llm
