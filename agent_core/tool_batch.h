#pragma once

#include "agent_core/agent_event.h"
#include "agent_core/internal/loop_state.h"

#include <qcoro/qcoroasyncgenerator.h>

namespace tavrolo::agent_core {

inline constexpr runtime::Milliseconds toolResultTimeout{120'000};

/// Announces the calls one after the other, waits for each result (at most 120 s), and appends
/// a tool message per result to the turn's messages. A result the loop can answer itself ends
/// the batch with that answer (the turn's answeredDirectly is set); Stop ends it after the
/// waiting call.
QCoro::AsyncGenerator<AgentEvent> executeToolBatch(std::shared_ptr<internal::LoopState> loop,
                                                   std::shared_ptr<internal::TurnContext> turn,
                                                   std::vector<LLMToolCall> calls);

} // namespace tavrolo::agent_core
