/*
 * Converts instants and stored wall-clock times.
 */
#include "data/samplestore/sample_time.h"

#include <chrono>

namespace tavrolo::samplestore {

using common::DateTime;

std::int64_t wallClockMicros(const DateTime &time)
{
    // 10:00 at offset +02:00 is 08:00 UTC; adding the offset gives 10:00 read as UTC.
    return time.microsecondsSinceEpoch()
           + std::chrono::duration_cast<std::chrono::microseconds>(time.timeZoneOffset()).count();
}

DateTime localDayOfWallClock(std::int64_t wallClockUs)
{
    // Read as UTC, because the offset is already included.
    const QDate date = DateTime::fromMicrosecondsSinceEpoch(wallClockUs, true).date();
    return DateTime::local(date.year(), date.month(), date.day());
}

DateTime localDayOfInstant(std::int64_t instantUs)
{
    return DateTime::fromMicrosecondsSinceEpoch(instantUs, false).startOfDay();
}

} // namespace tavrolo::samplestore
