/*
 * Works out which local days a calendar covers: the range it opens on, the range a view asks for,
 * and the days and day keys inside a range. A moment is turned to local time before its date is
 * read, so the same instant can belong to different days in different time zones. The end of a
 * range names a day that is included, even where it is that day's midnight.
 */
#include "screens/common_components/query_widgets/calendar/calendar_day_range.h"

#include <QDate>

#include <algorithm>

namespace tavrolo::query_widgets {

using widget_spec::DateTimeRange;

namespace {

common::DateTime localMidnight(const QDate &day)
{
    return common::DateTime::local(day.year(), day.month(), day.day());
}

common::DateTime lastSecondOf(const QDate &day)
{
    return common::DateTime::local(day.year(), day.month(), day.day(), 23, 59, 59);
}

} // namespace

QString calendarDayKey(const common::DateTime &value)
{
    // Zero padding makes the keys of four-digit years sort by date in a map: 5 March 2024 gives
    // "2024-03-05", which stands before "2024-10-01". Unpadded, "2024-10-1" would stand before
    // "2024-3-5".
    const QDate day = value.toLocal().date();
    return QStringLiteral("%1-%2-%3")
        .arg(day.year())
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

std::vector<common::DateTime> calendarDaysInRange(const common::DateTime &start,
                                                  const common::DateTime &end)
{
    // Dates are counted, not hours: Monday 23:00 to Tuesday 01:00 gives 1, and so two days. A
    // negative count becomes 0, which leaves the start's day alone.
    const auto count = std::max<qint64>(0, start.toLocal().date().daysTo(end.toLocal().date()));
    std::vector<common::DateTime> days;
    days.reserve(static_cast<std::size_t>(count) + 1);
    const common::DateTime first = start.toLocal();
    for (qint64 i = 0; i <= count; ++i)
        days.push_back(first.addCalendarDays(static_cast<int>(i)));
    return days;
}

DateTimeRange currentCalendarWeek(const common::DateTime &today)
{
    const common::DateTime local = today.toLocal();
    // Weekdays run from 1 for Monday to 7 for Sunday: a Wednesday moves by 1 - 3 = -2 days, a
    // Sunday by -6.
    const QDate monday = local.date().addDays(1 - local.weekday());
    return {localMidnight(monday), localMidnight(monday.addDays(6))};
}

DateTimeRange initialBasicCalendarRange(const widget_spec::TavroloTimeRange &timeRange,
                                        const common::DateTime &now)
{
    using Quick = widget_spec::TavroloTimeRangeQuickSelection;
    // A time range without a type is treated as custom and keeps its own dates.
    switch (timeRange.type.value_or(Quick::Custom)) {
    case Quick::CustomDynamicFromCurrentDate:
    case Quick::PastRolling7Days:
    case Quick::PastRolling28Days:
    case Quick::PastRolling6Months:
    case Quick::PastRolling365Days:
        return currentCalendarWeek(now);
    default:
        return timeRange.toDateTimeRange();
    }
}

DateTimeRange basicCalendarViewRange(widget_spec::BasicCalendarViewMode mode,
                                     const common::DateTime &start)
{
    using Mode = widget_spec::BasicCalendarViewMode;
    switch (mode) {
    case Mode::Week:
        // Six days are added because the end day counts: a Monday start ends on Sunday.
        return {start, start.addCalendarDays(6)};
    case Mode::Day:
        return {start, start.addCalendarDays(1)};
    case Mode::Month:
        break;
    }
    // Thirty days reach the end of the longest month. From 1 January the end is 31 January; from 1
    // February of a 28-day month it is 3 March.
    return {start, start.addCalendarDays(30)};
}

DateTimeRange basicCalendarShownRange(widget_spec::BasicCalendarViewMode mode,
                                      const DateTimeRange &range)
{
    if (mode != widget_spec::BasicCalendarViewMode::Month)
        return range;
    const QDate day = range.start.toLocal().date();
    const DateTimeRange month =
        basicCalendarViewRange(mode, localMidnight(QDate(day.year(), day.month(), 1)));
    // The union keeps days of the range outside the month: 29 January to 4 February becomes 1
    // January to 4 February.
    return {std::min(range.start, month.start), std::max(range.end, month.end)};
}

DateTimeRange normalizeDateRangeForCalendarType(const DateTimeRange &range,
                                                widget_spec::CalendarType calendarType)
{
    const QDate day = range.start.toLocal().date();
    if (calendarType == widget_spec::CalendarType::Yearly)
        return {localMidnight(QDate(day.year(), 1, 1)), lastSecondOf(QDate(day.year(), 12, 31))};
    const QDate first(day.year(), day.month(), 1);
    // Stepping back one day from the next month's first finds the last day for any month length,
    // leap years included.
    return {localMidnight(first), lastSecondOf(first.addMonths(1).addDays(-1))};
}

} // namespace tavrolo::query_widgets
