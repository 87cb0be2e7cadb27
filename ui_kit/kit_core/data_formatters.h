#pragma once

#include "common/date_time.h"

#include <QString>

namespace tavrolo::kit_core {

/// A compact duration: "45s" under a minute, "5m" under an hour (seconds dropped), else
/// "1h 5m". A negative duration is "-" and the text of its magnitude.
[[nodiscard]] QString formatDuration(common::Microseconds duration);

/// Minutes and seconds of the whole seconds, the hours before them from an hour on: "12m 5s",
/// "0m 30s", "3h 49m 27s"; with `padded` the fields after the first have two digits ("12m 05s",
/// "3h 05m 07s"). A negative duration is "-" and its magnitude's text.
[[nodiscard]] QString formatDurationWithSeconds(common::Microseconds duration, bool padded = false);

/// Whole minutes at every length, for lists of recorded sessions: "0m" and "59m" under an
/// hour, else "1h 0m" (seconds dropped). A negative duration is "-" and its magnitude's text.
[[nodiscard]] QString formatDurationInMinutes(common::Microseconds duration);

/// For planned durations: rounded to the nearest whole minute first, then "15m" under an hour,
/// "1h 30m", and "2h " (the hours alone, with their space) for whole hours. A negative duration
/// is "-" and its magnitude's text.
[[nodiscard]] QString formatDurationWholeHours(common::Microseconds duration);

/// From 1000 m kilometres with one decimal ("12.3 km"), below whole metres with halves rounded
/// away from zero ("850 m").
[[nodiscard]] QString formatDistance(double metres);

} // namespace tavrolo::kit_core
