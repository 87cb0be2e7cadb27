#pragma once

#include <QDate>

#include <vector>

namespace tavrolo::kit_core {

/// The days a calendar shows for one month: whole weeks from the week holding the 1st to the
/// week holding the last day, so the first and last rows carry days of the months around it.
struct MonthGrid
{
    int year = 0;
    int month = 0;
    std::vector<QDate> days; ///< week by week, seven a row

    [[nodiscard]] int weekCount() const { return static_cast<int>(days.size() / 7); }

    [[nodiscard]] bool isInMonth(const QDate &day) const
    {
        return day.year() == year && day.month() == month;
    }

    bool operator==(const MonthGrid &) const = default;
};

/// The grid of the month with weeks starting on `firstDayOfWeek`; empty for an invalid month.
[[nodiscard]] MonthGrid monthGrid(int year, int month, Qt::DayOfWeek firstDayOfWeek = Qt::Monday);

/// The first of the month `months` after (or before, when negative) the month of `day`.
[[nodiscard]] QDate addMonthsToFirst(const QDate &day, int months);

} // namespace tavrolo::kit_core
