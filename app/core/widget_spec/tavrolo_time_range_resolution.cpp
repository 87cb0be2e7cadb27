// Resolving a time range to concrete dates. Calendar kinds step in calendar days in the local
// zone (a day around a daylight-saving change is 23 or 25 hours long); rolling kinds measure
// elapsed time back from now.
#include "core/widget_spec/tavrolo_time_range.h"

#include <array>
#include <chrono>

namespace tavrolo::widget_spec {

namespace {

using common::DateTime;
using Selection = TavroloTimeRangeQuickSelection;

DateTime daysBefore(const DateTime &moment, int days)
{
    return moment.subtract(std::chrono::hours(24) * days);
}

// Local midnight of a calendar date whose fields may overflow (month 13, day 0, …).
DateTime midnight(int year, int month, int day)
{
    return DateTime::local(year, month, day);
}

DateTime mondayOfWeek(const DateTime &date)
{
    return midnight(date.year(), date.month(), date.day() - date.weekday() + 1);
}

// The same calendar day one year earlier (29 February rolls over to 1 March).
DateTime sameDayLastYear(const DateTime &now)
{
    return midnight(now.year() - 1, now.month(), now.day());
}

DateTimeRange rolling(const DateTime &now, int days)
{
    return {daysBefore(now, days), now};
}

using Resolver = DateTimeRange (*)(const DateTime &now);

// Indexed by quick selection; the custom kinds never reach the table.
constexpr std::array<Resolver, 15> resolvers = {
    // currentCalendarWeek: Monday 00:00 of this week up to now.
    [](const DateTime &now) {
        return DateTimeRange{mondayOfWeek(now), now};
    },
    // previousCalendarWeek: a week ago up to yesterday, at the current clock time.
    [](const DateTime &now) {
        return DateTimeRange{now.addCalendarDays(-7), now.addCalendarDays(-1)};
    },
    // previousYearCurrentCalendarWeek: Monday to Sunday (00:00) of last year's week of today.
    [](const DateTime &now) {
        const DateTime monday = mondayOfWeek(sameDayLastYear(now));
        return DateTimeRange{monday, midnight(monday.year(), monday.month(), monday.day() + 6)};
    },
    // pastRolling7Days
    [](const DateTime &now) { return rolling(now, 7); },
    // currentCalendarMonth
    [](const DateTime &now) {
        return DateTimeRange{midnight(now.year(), now.month(), 1), now};
    },
    // previousCalendarMonth: the 1st to the last day (00:00) of last month.
    [](const DateTime &now) {
        const DateTime lastDay = midnight(now.year(), now.month(), 1).addCalendarDays(-1);
        return DateTimeRange{midnight(lastDay.year(), lastDay.month(), 1), lastDay};
    },
    // previousYearCurrentCalendarMonth: the same month last year, to its last day (00:00).
    [](const DateTime &now) {
        return DateTimeRange{midnight(now.year() - 1, now.month(), 1),
                             midnight(now.year() - 1, now.month() + 1, 0)};
    },
    // pastRolling28Days
    [](const DateTime &now) { return rolling(now, 28); },
    // pastRolling6Months: 180 days.
    [](const DateTime &now) { return rolling(now, 180); },
    // previousYearPastRolling6Months: 180 calendar days up to today's date last year.
    [](const DateTime &now) {
        const DateTime anchor = sameDayLastYear(now);
        return DateTimeRange{anchor.addCalendarDays(-180), anchor};
    },
    // currentCalendarYear: to 31 December (00:00), which lies ahead.
    [](const DateTime &now) {
        return DateTimeRange{midnight(now.year(), 1, 1), midnight(now.year(), 12, 31)};
    },
    // currentCalendarYearToDate
    [](const DateTime &now) {
        return DateTimeRange{midnight(now.year(), 1, 1), now};
    },
    // previousCalendarYear
    [](const DateTime &now) {
        return DateTimeRange{midnight(now.year() - 1, 1, 1), midnight(now.year() - 1, 12, 31)};
    },
    // pastRolling365Days
    [](const DateTime &now) { return rolling(now, 365); },
    // allTime: twenty years of 365 days.
    [](const DateTime &now) { return rolling(now, 7300); },
};

static_assert(resolvers.size() == std::size_t(Selection::CustomDynamicFromCurrentDate));

DateTimeRange ordered(const DateTime &start, const DateTime &end)
{
    if (start.isAfter(end))
        return {end, start};
    return {start, end};
}

} // namespace

DateTimeRange TavroloTimeRange::toDateTimeRange(bool isDynamic) const
{
    const DateTime now = DateTime::now();
    if (isDynamic || !type || *type == Selection::CustomDynamicFromCurrentDate
        || *type == Selection::Custom)
        return ordered(start.value_or(daysBefore(now, 30)), end.value_or(now));
    // "All Time" given a start (the earliest stored item) runs from it, however long ago.
    if (*type == Selection::AllTime && start)
        return ordered(*start, now);
    return resolvers[std::size_t(*type)](now);
}

} // namespace tavrolo::widget_spec
