#pragma once

#include "common/date_time.h"
#include "features/agent_chat/chat_conversation.h"

#include <QString>

#include <vector>

namespace tavrolo::agent_chat {

/// The day groups of the chat history, in their display order.
enum class ChatHistoryDayGroup { today, yesterday, thisWeek, older };

/// "Today", "Yesterday", "This week", "Older" in the active language.
[[nodiscard]] QString chatHistoryDayGroupLabel(ChatHistoryDayGroup group);

struct ChatHistoryDayGroupEntries
{
    ChatHistoryDayGroup group = ChatHistoryDayGroup::today;
    std::vector<ConversationMetadata> entries;
};

/// The entries by the calendar day of their update, seen in the local zone of now: today,
/// yesterday, this week since Monday (later days too) and older. Only non-empty groups, in
/// display order; the entries keep their given order within a group.
[[nodiscard]] std::vector<ChatHistoryDayGroupEntries>
groupConversationsByDate(const std::vector<ConversationMetadata> &entries,
                         const common::DateTime &now);

} // namespace tavrolo::agent_chat
