#pragma once

#include "features/agent_chat/chat_message.h"

#include <QString>

#include <vector>

namespace tavrolo::agent_chat {

/// The plain text of a chat message for the clipboard, embedded widgets and questions written
/// in the chat's embed syntax.
class AgentMessageCopyText final
{
public:
    AgentMessageCopyText() = delete;

    /// The blocks' text when it is not blank, else the streamed text when that is not, else
    /// the content.
    [[nodiscard]] static QString messageToCopyText(const AgentMessage &message);
    /// The texts of the non-blank blocks, a blank line between two.
    [[nodiscard]] static QString
    assistantContentBlocksToText(const std::vector<AssistantContentBlock> &blocks);
};

} // namespace tavrolo::agent_chat
