#pragma once

#include "features/agent_chat/chat_message.h"

#include <variant>
#include <vector>

namespace tavrolo::agent_chat {

// The items a message view sorts into time order: tool results first, then thinking steps,
// then text, each group by time, earlier first.

struct ToolResultBlock
{
    AgentToolResult result;
    /// Position among the message's shown tool results.
    int index = 0;
};

struct ThinkingStepBlock
{
    ThinkingStep step;
};

struct TextContentBlock
{
    QString text;
    common::DateTime timestamp;
};

using MessageContentBlock = std::variant<ToolResultBlock, ThinkingStepBlock, TextContentBlock>;

/// 1 for a tool result, 2 for a thinking step, 10 for text.
[[nodiscard]] int displayRank(const MessageContentBlock &block);
[[nodiscard]] common::DateTime displayTime(const MessageContentBlock &block);
/// Lower rank first, then earlier time; a stable sort.
void sortForDisplay(std::vector<MessageContentBlock> &blocks);

} // namespace tavrolo::agent_chat
