/*
 * Day-level helpers over DateTime: they cut a value to its date, compare dates, split a time of
 * day and walk through a range. daysInRange takes its length from countOfDaysInRange, so the two
 * agree on how many entries a range has.
 */
#include "common/date_utils.h"

#include "common/date_format.h"

#include <chrono>
#include <limits>

namespace tavrolo::common {

DateTime dateOnly(const DateTime &value)
{
    return DateTime::local(value.year(), value.month(), value.day());
}

bool isSameDate(const DateTime &a, const DateTime &b)
{
    return a.date() == b.date();
}

MidnightOffsets midnightOffsets(const DateTime &value)
{
    const int hour = value.hour();
    const int minute = value.minute();
    // 07:05:09 gives {7, 425, 25509}.
    return {hour, hour * 60 + minute, hour * 3600 + minute * 60 + value.second()};
}

QString getWeekDayString(const DateTime &value)
{
    return DateFormat(u"EEEE").format(value);
}

int countOfDaysInRange(const DateTimeRange &range)
{
    // duration_cast truncates toward zero: 47 hours are 1 day here, and the function returns 2.
    const auto days =
        std::chrono::duration_cast<std::chrono::days>(range.end.difference(range.start)).count();
    // A reversed range counts down to zero or below, giving no days; the clamp only guards
    // absurd spans from overflowing the count.
    constexpr auto limit = std::numeric_limits<int>::max() - 1;
    return static_cast<int>(std::clamp<std::int64_t>(days, -limit, limit)) + 1;
}

std::vector<DateTime> daysInRange(const DateTimeRange &range)
{
    std::vector<DateTime> days;
    const int count = countOfDaysInRange(range);
    if (count <= 0) {
        return days;
    }
    days.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Counted from the start each time, so entry i is exactly i × 24 hours after it.
        days.push_back(range.start.add(std::chrono::hours(24) * i));
    }
    return days;
}

} // namespace tavrolo::common
