/*
 * Formats dates and finds the Mondays that start weeks by stepping back from a known day.
 */
#include "ui_kit/kit_core/date_utils.h"

#include "common/date_format.h"

namespace tavrolo::kit_core {

QString formatDate(const common::DateTime &date, QStringView pattern)
{
    return common::DateFormat(pattern).format(date);
}

common::DateTime weekOnly(const common::DateTime &date)
{
    const QDate monday = date.date().addDays(1 - date.weekday());
    return common::DateTime::local(monday.year(), monday.month(), monday.day());
}

common::DateTime getMondayOfIsoWeek(int week, int year)
{
    const common::DateTime fourthOfJanuary = common::DateTime::local(year, 1, 4);
    // For week 1 of 2025, 4 January is a Saturday (6), so 1 - 6 steps back five days to 30
    // December 2024.
    return fourthOfJanuary.addCalendarDays(1 - fourthOfJanuary.weekday() + (week - 1) * 7);
}

} // namespace tavrolo::kit_core
