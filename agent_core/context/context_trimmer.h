#pragma once

#include "agent_core/agent_seams.h"
#include "agent_core/llm_messages.h"

#include <vector>

namespace tavrolo::agent_core {

/// Keeps the history a turn sends within a token budget by dropping whole message groups, oldest
/// first: an assistant message that called tools stays with the tool results answering it, and
/// the first system message and the last group holding a user message are never dropped.
class ContextTrimmer final : public HistoryTrimmer
{
public:
    /// Four characters a token, rounded up once over the whole list.
    [[nodiscard]] static int estimateTokens(const std::vector<LLMMessage> &messages);
    /// The character count the estimate sums for one message (UTF-16 code units).
    [[nodiscard]] static qsizetype characterCount(const LLMMessage &message);

    /// A copy of the history, or the messages of the groups kept, in their order.
    [[nodiscard]] std::vector<LLMMessage> trim(std::vector<LLMMessage> messages,
                                               int maxTokens) override;
};

} // namespace tavrolo::agent_core
