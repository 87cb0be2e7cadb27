/*
 * Checks how stored conversations are sorted into today, yesterday, this week and older by
 * calendar day instead of by elapsed hours. Each test passes the current time in, and those that
 * depend on a time zone set it first. Results are reduced to groups and ids, so a failure shows
 * names instead of whole records.
 */
#include "screens/agent_chat/ui/chat_history_day_groups.h"

#include "support/scoped_time.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tavrolo::agent_chat {

// Failures name the group instead of its bytes.
void PrintTo(ChatHistoryDayGroup group, std::ostream *out)
{
    *out << chatHistoryDayGroupLabel(group).toStdString();
}

namespace {

using common::DateTime;
using Group = ChatHistoryDayGroup;

// The id doubles as the title, and both times are equal, so a test can't tell by which of the two
// an entry was grouped.
ConversationMetadata entry(const QString &id, const DateTime &updatedAt)
{
    ConversationMetadata metadata;
    metadata.id = id;
    metadata.title = id;
    metadata.createdAt = updatedAt;
    metadata.updatedAt = updatedAt;
    return metadata;
}

// Each group with the ids of its entries, in order.
std::vector<std::pair<Group, QStringList>>
idsByGroup(const std::vector<ChatHistoryDayGroupEntries> &groups)
{
    // Pairs in a vector, not a map, so that the order of the groups is compared as well.
    std::vector<std::pair<Group, QStringList>> ids;
    for (const ChatHistoryDayGroupEntries &group : groups) {
        QStringList groupIds;
        for (const ConversationMetadata &metadata : group.entries)
            groupIds << metadata.id;
        ids.emplace_back(group.group, groupIds);
    }
    return ids;
}

// The week starts on Monday: on Wednesday the 8th, Monday the 6th belongs to this week and Sunday
// the 5th is older. The entry of 8 May 2023 shows that the year counts too.
TEST(ChatHistoryDayGroupsTest, SortsEntriesIntoCalendarDayGroupsKeepingTheirOrder)
{
    const testing::ScopedTimeZone zone("Europe/Berlin");
    // Wednesday.
    const DateTime now = DateTime::local(2024, 5, 8, 15, 30);
    const std::vector<ConversationMetadata> entries{
        entry(QStringLiteral("tomorrow"), DateTime::local(2024, 5, 9, 8)),
        entry(QStringLiteral("today late"), DateTime::local(2024, 5, 8, 23, 59)),
        entry(QStringLiteral("today early"), DateTime::local(2024, 5, 8, 0, 0)),
        entry(QStringLiteral("tuesday"), DateTime::local(2024, 5, 7, 12)),
        entry(QStringLiteral("monday"), DateTime::local(2024, 5, 6, 0, 1)),
        entry(QStringLiteral("sunday"), DateTime::local(2024, 5, 5, 23)),
        entry(QStringLiteral("last year"), DateTime::local(2023, 5, 8, 12)),
    };

    // A time on a later day is neither today nor yesterday and goes to this week. It stays ahead
    // of Monday there because it came first in the input.
    const std::vector<std::pair<Group, QStringList>> expected{
        {Group::today, {QStringLiteral("today late"), QStringLiteral("today early")}},
        {Group::yesterday, {QStringLiteral("tuesday")}},
        {Group::thisWeek, {QStringLiteral("tomorrow"), QStringLiteral("monday")}},
        {Group::older, {QStringLiteral("sunday"), QStringLiteral("last year")}},
    };
    EXPECT_EQ(idsByGroup(groupConversationsByDate(entries, now)), expected);
}

TEST(ChatHistoryDayGroupsTest, YesterdayIsTheCalendarDayBeforeAcrossDaylightSavingChanges)
{
    // Holds plain numbers because the table is built before the zone of a case is set. A DateTime
    // made there would use the wrong zone.
    struct WallClock
    {
        int year, month, day, hour;

        [[nodiscard]] DateTime local() const { return DateTime::local(year, month, day, hour); }
    };

    // The days changed by the clock are 23 hours long in Helsinki and 25 in Berlin, so counting
    // days as blocks of 24 hours could miss by one.
    struct Case
    {
        const char *zone;
        WallClock now;
        WallClock updated;
        Group expected;
    };

    // Helsinki moved to summer time on 2024-03-31; Berlin back to winter time on 2024-10-27.
    // Both mornings after are Mondays: the day before is yesterday, the one before that older.
    const std::vector<Case> cases{
        {"Europe/Helsinki", {2024, 4, 1, 12}, {2024, 3, 31, 10}, Group::yesterday},
        {"Europe/Helsinki", {2024, 4, 1, 12}, {2024, 3, 30, 23}, Group::older},
        {"Europe/Berlin", {2024, 10, 28, 9}, {2024, 10, 27, 1}, Group::yesterday},
        {"Europe/Berlin", {2024, 10, 28, 9}, {2024, 10, 26, 23}, Group::older},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.zone << " day " << c.updated.day);
        // Has to come before the calls to local(), which read the zone in force.
        const testing::ScopedTimeZone zone(c.zone);
        const auto groups = groupConversationsByDate(
            {entry(QStringLiteral("e"), c.updated.local())}, c.now.local());
        ASSERT_EQ(groups.size(), 1U);
        EXPECT_EQ(groups.front().group, c.expected);
    }
}

// In Auckland the stored moment is 10:00 on the 12th, yet its date fields say the 11th. Grouping
// goes by those fields, without converting them.
TEST(ChatHistoryDayGroupsTest, ReadsAStoredUtcTimeAsTheDayItShows)
{
    const testing::ScopedTimeZone zone("Pacific/Auckland");
    const DateTime now = DateTime::local(2024, 6, 12, 8);
    // 22:00 UTC on the 11th is already the 12th in Auckland; the entry's own day counts.
    const auto groups =
        groupConversationsByDate({entry(QStringLiteral("e"), DateTime::utc(2024, 6, 11, 22))}, now);
    ASSERT_EQ(groups.size(), 1U);
    EXPECT_EQ(groups.front().group, Group::yesterday);
}

// An empty history gives an empty list, not four groups without entries, so no heading is left to
// draw.
TEST(ChatHistoryDayGroupsTest, NoEntriesGiveNoGroups)
{
    EXPECT_TRUE(groupConversationsByDate({}, DateTime::now()).empty());
}

} // namespace
} // namespace tavrolo::agent_chat
