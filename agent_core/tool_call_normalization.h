#pragma once

#include "agent_core/agent_seams.h"
#include "agent_core/llm_messages.h"

#include <vector>

namespace tavrolo::agent_core {

/// Repairs the argument shapes small models get wrong in metric queries (texts for lists,
/// metrics buried in filters, years and superlatives the message names but the call lost).
/// Any other call, or any call with the workarounds off, comes back unchanged.
[[nodiscard]] LLMToolCall postProcessToolCall(const QString &userMessage,
                                              const LLMToolCall &call,
                                              bool workaroundsOn,
                                              const ToolNames &names);

/// The calls without repeats, first of each kept: a repeat has the same canonical name and the
/// same arguments up to key order.
[[nodiscard]] std::vector<LLMToolCall> deduplicateToolCalls(const std::vector<LLMToolCall> &calls,
                                                            const ToolNames &names);

} // namespace tavrolo::agent_core
