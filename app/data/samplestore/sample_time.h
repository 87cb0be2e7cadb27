#pragma once

#include "common/date_time.h"

#include <cstdint>

namespace tavrolo::samplestore {

/// Activity, MET and step samples are stored as the wall-clock time they carry: a local
/// date-time's local fields, a UTC date-time's UTC fields, kept as if they were UTC.
[[nodiscard]] std::int64_t wallClockMicros(const common::DateTime &time);

/// Local midnight of the calendar day of a stored wall-clock time.
[[nodiscard]] common::DateTime localDayOfWallClock(std::int64_t wallClockUs);

/// Local midnight of the calendar day of an instant in the local zone.
[[nodiscard]] common::DateTime localDayOfInstant(std::int64_t instantUs);

inline constexpr std::int64_t microsPerSecond = 1'000'000;
inline constexpr std::int64_t microsPerDay = 86'400 * microsPerSecond;

} // namespace tavrolo::samplestore
