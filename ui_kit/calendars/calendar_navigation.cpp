/*
 * Converts between date-times and local calendar days, steps by days and months, and builds the
 * calendars' titles. Stepping goes through QDate and back to a local date-time, so it counts
 * calendar days and months instead of fixed durations. The titles draw their names from two
 * constant tables through weekdayName and monthName.
 */
#include "ui_kit/calendars/calendar_navigation.h"

#include "ui_kit/kit_core/month_grid.h"

#include <array>

namespace tavrolo::calendars {

namespace {

constexpr std::array<const char *, 7> weekdayNames = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
constexpr std::array<const char *, 12> monthNames = {"January",
                                                     "February",
                                                     "March",
                                                     "April",
                                                     "May",
                                                     "June",
                                                     "July",
                                                     "August",
                                                     "September",
                                                     "October",
                                                     "November",
                                                     "December"};

} // namespace

QDate localDay(const common::DateTime &dateTime)
{
    const common::DateTime local = dateTime.toLocal();
    return {local.year(), local.month(), local.day()};
}

common::DateTime localMidnight(const QDate &day)
{
    return common::DateTime::local(day.year(), day.month(), day.day());
}

// Only the date part moves; the clock fields are copied down to the microsecond. 09:30 on March 30
// plus 3 days gives 09:30 on April 2, where adding 72 hours could land an hour off across a clock
// change.
common::DateTime addCalendarDays(const common::DateTime &dateTime, int days)
{
    const common::DateTime local = dateTime.toLocal();
    const QDate day = localDay(local).addDays(days);
    return common::DateTime::local(day.year(),
                                   day.month(),
                                   day.day(),
                                   local.hour(),
                                   local.minute(),
                                   local.second(),
                                   local.millisecond(),
                                   local.microsecond());
}

// The day of the month plays no part, so January 31 plus 1 gives February 1 and cannot spill over
// a shorter month.
common::DateTime firstOfMonthAfter(const common::DateTime &dateTime, int months)
{
    return localMidnight(kit_core::addMonthsToFirst(localDay(dateTime), months));
}

// Takes QDate's numbering, 1 for Monday to 7 for Sunday. Other values make at() throw
// std::out_of_range, including the 0 that an invalid QDate returns.
QString weekdayName(int weekday)
{
    return QString::fromLatin1(weekdayNames.at(static_cast<std::size_t>(weekday - 1)));
}

// Months count from 1 to 12; an invalid QDate has month 0, which throws here as well.
QString monthName(int month)
{
    return QString::fromLatin1(monthNames.at(static_cast<std::size_t>(month - 1)));
}

QString monthTitle(const QDate &day)
{
    return monthName(day.month()) + u' ' + QString::number(day.year());
}

QString weekTitle(const QDate &start)
{
    // The last day is included, hence 6 and not 7: a week from March 31 ends on April 6.
    const QDate end = start.addDays(6);
    const QString year = QString::number(start.year());
    if (start.month() == end.month() && start.year() == end.year())
        return QStringLiteral("%1 %2 - %3, %4")
            .arg(monthName(start.month()))
            .arg(start.day())
            .arg(end.day())
            .arg(year);
    // Each arg call fills the lowest marker left, so the calls must keep the order of the markers.
    return QStringLiteral("%1 %2 - %3 %4, %5")
        .arg(monthName(start.month()))
        .arg(start.day())
        .arg(monthName(end.month()))
        .arg(end.day())
        .arg(year);
}

QString dayTitle(const QDate &day)
{
    return QStringLiteral("%1, %2 %3, %4")
        .arg(weekdayName(day.dayOfWeek()), monthName(day.month()))
        .arg(day.day())
        .arg(day.year());
}

QDate weekStartOf(const QDate &day, bool startOnMonday)
{
    const int weekday = day.dayOfWeek();
    // The offset is the number of days since the week began. For a Wednesday (3) it is 2 with
    // Monday weeks and 3 with Sunday weeks; for a Sunday (7) it is 6 or, through the modulo, 0.
    return day.addDays(-(startOnMonday ? weekday - 1 : weekday % 7));
}

} // namespace tavrolo::calendars
