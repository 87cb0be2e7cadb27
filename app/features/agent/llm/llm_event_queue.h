#pragma once

#include "agent_core/llm_provider.h"

#include <qcoro/qcoroasyncgenerator.h>

#include <coroutine>
#include <deque>
#include <memory>

namespace tavrolo::http {
class HttpCancelToken;
}

namespace tavrolo::agent_llm {

/// The events of one completion on their way from the request to its one reader: buffered
/// until read, so the request runs whether or not anyone reads yet. GUI thread only.
class LlmEventQueue final
{
public:
    void push(agent_core::LLMStreamEvent event);
    /// No more events follow; those buffered are still read.
    void close();
    /// Ends the stream at once: buffered events are dropped, the reader sees its end.
    void closeNow();

    /// Cancelled when the reader drops its stream, so a request waiting on a silent server
    /// stops at once.
    void cancelOnAbandon(std::shared_ptr<http::HttpCancelToken> token)
    {
        m_abandonToken = std::move(token);
    }

    /// Closed, or the reader dropped its stream: the request need not go on.
    [[nodiscard]] bool isDone() const { return m_closed || m_abandoned; }

    /// The stream the reader listens to, once.
    static QCoro::AsyncGenerator<agent_core::LLMStreamEvent>
    read(std::shared_ptr<LlmEventQueue> queue);

private:
    struct Arrival;
    struct Reader;

    void wakeReader();

    std::deque<agent_core::LLMStreamEvent> m_events;
    bool m_closed = false;
    bool m_abandoned = false;
    std::coroutine_handle<> m_waiter;
    std::weak_ptr<LlmEventQueue> m_self;
    std::shared_ptr<http::HttpCancelToken> m_abandonToken;
};

} // namespace tavrolo::agent_llm
