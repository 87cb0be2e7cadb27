#pragma once

#include "common/date_time.h"

#include <QDate>
#include <QString>

namespace tavrolo::calendars {

/// The local calendar day of a date-time: the key under which per-day data is stored.
[[nodiscard]] QDate localDay(const common::DateTime &dateTime);

/// Local midnight of a day.
[[nodiscard]] common::DateTime localMidnight(const QDate &day);

/// The same local time of day `days` calendar days later (earlier when negative), whatever
/// daylight saving does in between.
[[nodiscard]] common::DateTime addCalendarDays(const common::DateTime &dateTime, int days);

/// Local midnight of the first day of the month `months` after the month of `dateTime`.
[[nodiscard]] common::DateTime firstOfMonthAfter(const common::DateTime &dateTime, int months);

/// "January 2025".
[[nodiscard]] QString monthTitle(const QDate &day);

/// "March 3 - 9, 2025" within a month, else "December 29 - January 4, 2025"; the year is
/// always the start's.
[[nodiscard]] QString weekTitle(const QDate &start);

/// "Monday, March 3, 2025".
[[nodiscard]] QString dayTitle(const QDate &day);

/// "Monday" … "Sunday", English whatever the locale.
[[nodiscard]] QString weekdayName(int weekday);

/// "January" … "December", English whatever the locale.
[[nodiscard]] QString monthName(int month);

/// The first day of the week holding `day`, weeks starting on Monday or on Sunday.
[[nodiscard]] QDate weekStartOf(const QDate &day, bool startOnMonday);

} // namespace tavrolo::calendars
