#pragma once

#include "agent_core/llm_messages.h"
#include "features/agent/agent.h"

#include <vector>

namespace tavrolo::agent {

/// The chat's history as model messages: an assistant message with tool results becomes the
/// message with its tool calls followed by one tool message per call. An entry of the wrong
/// shape (not a map, a role, content or tool results of the wrong type) is left out with a
/// warning, so one damaged stored message never fails every later turn of its conversation.
[[nodiscard]] std::vector<agent_core::LLMMessage> convertHistory(const ChatHistory &history);

} // namespace tavrolo::agent
