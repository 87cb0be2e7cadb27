#pragma once

#include "agent_core/agent_event.h"
#include "support/wait_for.h"

#include <qcoro/qcoroasyncgenerator.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

namespace tavrolo::testing {

/// What a listener of a turn saw; onEvent runs as each event arrives and may answer it (hand
/// back a tool result, press Stop). stopAfter makes the listener stop reading.
struct TurnTranscript
{
    std::vector<agent_core::AgentEvent> events;
    std::function<void(const agent_core::AgentEvent &)> onEvent;
    std::size_t stopAfter = SIZE_MAX;
    bool finished = false;

    [[nodiscard]] std::vector<agent_core::AgentEventType> types() const
    {
        std::vector<agent_core::AgentEventType> out;
        for (const auto &event : events)
            out.push_back(event.type);
        return out;
    }

    [[nodiscard]] std::vector<agent_core::AgentEvent> ofType(agent_core::AgentEventType type) const
    {
        std::vector<agent_core::AgentEvent> out;
        for (const auto &event : events) {
            if (event.type == type)
                out.push_back(event);
        }
        return out;
    }
};

inline QCoro::Task<void> readTurn(QCoro::AsyncGenerator<agent_core::AgentEvent> turn,
                                  std::shared_ptr<TurnTranscript> transcript)
{
    for (auto it = co_await turn.begin(); it != turn.end(); co_await ++it) {
        transcript->events.push_back(*it);
        if (transcript->onEvent)
            transcript->onEvent(transcript->events.back());
        if (transcript->events.size() >= transcript->stopAfter)
            break;
    }
    transcript->finished = true;
}

/// Reads the turn to its end (or to stopAfter) on the event loop.
inline std::shared_ptr<TurnTranscript>
runTurn(QCoro::AsyncGenerator<agent_core::AgentEvent> turn,
        std::shared_ptr<TurnTranscript> transcript = std::make_shared<TurnTranscript>())
{
    auto reader = readTurn(std::move(turn), transcript);
    waitFor([&transcript]() { return transcript->finished; });
    return transcript;
}

} // namespace tavrolo::testing
