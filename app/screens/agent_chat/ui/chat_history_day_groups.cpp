/*
 * Sorts conversations into four buckets by calendar day and gives each bucket its heading in the
 * active language. The numeric value of ChatHistoryDayGroup indexes both the label table and the
 * bucket array, so the enum, the labels and the buckets must keep the same order.
 */
#include "screens/agent_chat/ui/chat_history_day_groups.h"

#include "l10n/l10n.h"

#include <array>
#include <string_view>

namespace tavrolo::agent_chat {

namespace {

struct GroupLabel
{
    std::u16string_view english;
    std::u16string_view finnish;
};

// In the order of ChatHistoryDayGroup.
constexpr std::array<GroupLabel, 4> groupLabels{{
    {u"Today", u"Tänään"},
    {u"Yesterday", u"Eilen"},
    {u"This week", u"Tällä viikolla"},
    {u"Older", u"Vanhemmat"},
}};

} // namespace

QString chatHistoryDayGroupLabel(ChatHistoryDayGroup group)
{
    const GroupLabel &label = groupLabels.at(static_cast<std::size_t>(group));
    return l10n::L10n::pick(label.english, label.finnish);
}

std::vector<ChatHistoryDayGroupEntries>
groupConversationsByDate(const std::vector<ConversationMetadata> &entries,
                         const common::DateTime &now)
{
    // Calendar days, not 24-hour steps: across a daylight-saving change a day is 23 or 25 h.
    const common::DateTime today = now.toLocal().startOfDay();
    const common::DateTime yesterday = today.addCalendarDays(-1);
    // Monday counts as 1: on a Wednesday (3) this goes back two days, on a Monday none.
    const common::DateTime weekStart = today.addCalendarDays(-(today.weekday() - 1));

    std::array<ChatHistoryDayGroupEntries, 4> groups{{
        {ChatHistoryDayGroup::today, {}},
        {ChatHistoryDayGroup::yesterday, {}},
        {ChatHistoryDayGroup::thisWeek, {}},
        {ChatHistoryDayGroup::older, {}},
    }};
    for (const ConversationMetadata &entry : entries) {
        // The day the stored time reads, taken as a local day without converting its zone.
        const common::DateTime &updated = entry.updatedAt;
        const common::DateTime day =
            common::DateTime::local(updated.year(), updated.month(), updated.day());
        // The tests run from narrow to wide, since today and yesterday can lie in this week too.
        // On a Monday, Sunday still counts as yesterday although it comes before weekStart.
        ChatHistoryDayGroup group = ChatHistoryDayGroup::older;
        if (day == today)
            group = ChatHistoryDayGroup::today;
        else if (day == yesterday)
            group = ChatHistoryDayGroup::yesterday;
        else if (!day.isBefore(weekStart))
            group = ChatHistoryDayGroup::thisWeek;
        groups.at(static_cast<std::size_t>(group)).entries.push_back(entry);
    }

    // The buckets are moved in array order, which is the display order.
    std::vector<ChatHistoryDayGroupEntries> nonEmpty;
    for (ChatHistoryDayGroupEntries &group : groups) {
        if (!group.entries.empty())
            nonEmpty.push_back(std::move(group));
    }
    return nonEmpty;
}

} // namespace tavrolo::agent_chat
