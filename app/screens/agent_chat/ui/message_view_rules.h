#pragma once

#include "features/agent_chat/chat_message.h"
#include "features/agent_chat/message_display_blocks.h"

#include <QString>

#include <chrono>
#include <vector>

namespace tavrolo::agent_chat {

// What a message view shows and in which order, apart from its painting.

/// The tool results (all but those of the "message" tool), the current thinking step and the
/// plain text, in display order.
[[nodiscard]] std::vector<MessageContentBlock> chronologicalBlocks(const AgentMessage &message);

/// True when a message still waiting for its first word shows "Thinking" with the dots.
[[nodiscard]] bool showsThinkingDots(const AgentMessage &message, bool bodyHasContent);

/// "Processed in 999ms", "Processed in 1.0s".
[[nodiscard]] QString processingTimeText(std::chrono::microseconds processingTime);

struct MessageActions
{
    bool row = false;
    bool copy = false;
    bool retry = false;
    bool remove = false;

    bool operator==(const MessageActions &) const = default;
};

/// The action row of a message, given whether its owner offers retry and delete.
[[nodiscard]] MessageActions
messageActions(const AgentMessage &message, bool retryOffered, bool deleteOffered);

/// True while the message streams; its owner then offers neither retry nor delete.
[[nodiscard]] bool isMessageStreaming(const AgentMessage &message);

} // namespace tavrolo::agent_chat
