#pragma once

#include "common/date_time.h"
#include "common/local_calendar.h"

#include <QString>

#include <optional>

namespace tavrolo::sleep::internal {

// Nights are mapped by the thousand, also on worker threads: asking the system zone for each
// field of each night would take most of the time (and its lock), so each thread keeps one
// calendar that asks once per week.

/// The calendar fields of a date-time as it holds them (local or UTC).
[[nodiscard]] common::CalendarFields calendarFields(const common::DateTime &time);

/// Local midnight of a "yyyy-MM-dd" text; none for another text.
[[nodiscard]] std::optional<common::DateTime> localDayOf(QStringView text);

/// The calendar day of a date-time as it holds it.
[[nodiscard]] QDate calendarDate(const common::DateTime &time);

/// "yyyy-MM-dd", the year padded to four digits.
[[nodiscard]] QString dayText(QDate day);

/// The full weekday name (Monday 1 … Sunday 7) in the default formatting language.
[[nodiscard]] QString weekdayName(int weekdayNumber);

} // namespace tavrolo::sleep::internal
