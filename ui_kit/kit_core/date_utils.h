#pragma once

#include "common/date_time.h"

#include <QString>
#include <QStringView>

namespace tavrolo::kit_core {

/// The date-time in the given pattern (the letters of common::DateFormat).
[[nodiscard]] QString formatDate(const common::DateTime &date, QStringView pattern);

/// Local midnight of the Monday of the date's week, the week read from the date's own year,
/// month and day (Sunday 3 March 2024 gives Monday 26 February 2024).
[[nodiscard]] common::DateTime weekOnly(const common::DateTime &date);

/// Local midnight of the Monday that starts ISO week `week` of `year`: the Monday on or before
/// 4 January, then whole calendar weeks on, so a daylight-saving change in between keeps it
/// at midnight.
[[nodiscard]] common::DateTime getMondayOfIsoWeek(int week, int year);

} // namespace tavrolo::kit_core
