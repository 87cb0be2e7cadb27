/*
 * Builds calendar months as whole weeks by padding the month with neighbouring days on both sides.
 */
#include "ui_kit/kit_core/month_grid.h"

namespace tavrolo::kit_core {

MonthGrid monthGrid(int year, int month, Qt::DayOfWeek firstDayOfWeek)
{
    MonthGrid grid{.year = year, .month = month, .days = {}};
    const QDate first(year, month, 1);
    if (!first.isValid())
        return grid;
    // Adding 7 keeps the remainder non-negative: a 1st on Wednesday (3) with weeks from Sunday (7)
    // gives (3 - 7 + 7) % 7 = 3 leading days.
    const int leading = (first.dayOfWeek() - firstDayOfWeek + 7) % 7;
    const QDate last(year, month, first.daysInMonth());
    const int trailing = (firstDayOfWeek + 6 - last.dayOfWeek()) % 7;
    const QDate gridStart = first.addDays(-leading);
    const qint64 dayCount = leading + first.daysInMonth() + trailing;
    grid.days.reserve(static_cast<std::size_t>(dayCount));
    for (qint64 i = 0; i < dayCount; ++i)
        grid.days.push_back(gridStart.addDays(i));
    return grid;
}

QDate addMonthsToFirst(const QDate &day, int months)
{
    return QDate(day.year(), day.month(), 1).addMonths(months);
}

} // namespace tavrolo::kit_core
