#pragma once

#include "common/date_time.h"
#include "core/widget_spec/presentation_enums.h"
#include "core/widget_spec/tavrolo_time_range.h"

#include <QString>

#include <vector>

// Day arithmetic of the calendar widgets. Every step is a calendar day in local time: a
// 24-hour step repeats or skips a day where daylight saving changes.
namespace tavrolo::query_widgets {

/// The local calendar date of the value, "yyyy-MM-dd"; the key that joins a calendar's sources.
[[nodiscard]] QString calendarDayKey(const common::DateTime &value);

/// The days from start's day to end's day, each at start's local time of day (one day when end
/// is not after start).
[[nodiscard]] std::vector<common::DateTime> calendarDaysInRange(const common::DateTime &start,
                                                                const common::DateTime &end);

/// Monday 00:00 to Sunday 00:00 of the week holding `today`.
[[nodiscard]] widget_spec::DateTimeRange currentCalendarWeek(const common::DateTime &today);

/// The range a basic calendar opens on: the current week for the rolling and open-ended
/// selections, else the time range's own dates.
[[nodiscard]] widget_spec::DateTimeRange
initialBasicCalendarRange(const widget_spec::TavroloTimeRange &timeRange,
                          const common::DateTime &now);

/// The range a basic calendar view asks for when it moves to `start`: the month from its first
/// day, the week of seven days, or the day and the next.
[[nodiscard]] widget_spec::DateTimeRange
basicCalendarViewRange(widget_spec::BasicCalendarViewMode mode, const common::DateTime &start);

/// What a basic calendar in `mode` shows when it opens on `range` (shown from the range's start):
/// the month layout shows every day of that month, so the range widens to the month a move to it
/// would ask for; the week and day layouts show the range itself.
[[nodiscard]] widget_spec::DateTimeRange
basicCalendarShownRange(widget_spec::BasicCalendarViewMode mode,
                        const widget_spec::DateTimeRange &range);

/// The whole month or year holding the range's start: from 00:00 of its first day to 23:59:59
/// of its last day.
[[nodiscard]] widget_spec::DateTimeRange
normalizeDateRangeForCalendarType(const widget_spec::DateTimeRange &range,
                                  widget_spec::CalendarType calendarType);

} // namespace tavrolo::query_widgets
