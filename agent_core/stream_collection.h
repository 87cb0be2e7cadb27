#pragma once

#include "agent_core/agent_event.h"
#include "agent_core/agent_seams.h"
#include "agent_core/llm_provider.h"

#include <qcoro/qcoroasyncgenerator.h>

#include <memory>
#include <variant>
#include <vector>

namespace tavrolo::agent_core {

/// One completion as the turn needs it.
struct CollectedResponse
{
    QString text;
    std::vector<LLMToolCall> toolCalls;
    bool streamedText = false;
};

/// Live text for the listener, then exactly one collected response.
using CollectStreamEvent = std::variant<AgentEvent, CollectedResponse>;

struct CollectRequest
{
    std::vector<LLMMessage> messages;
    std::vector<LLMToolDefinition> tools;
    QString responseId;
    bool streamText = false;
    bool workaroundsOn = true;
};

/// Whether a message is a tool result that did not report an error.
[[nodiscard]] bool isSuccessfulToolResult(const LLMMessage &message);

/// Streams one completion, passing text on live when asked, and gathers the tool calls by
/// their index (a second start on an index replaces the first). Stopping to read ends the
/// provider's stream; a provider error event is thrown.
QCoro::AsyncGenerator<CollectStreamEvent>
collectStream(std::shared_ptr<LLMProvider> provider,
              std::shared_ptr<TextToolCallRecovery> recovery,
              CollectRequest request);

} // namespace tavrolo::agent_core
