#pragma once

#include "common/date_time.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::training_charts {

/// A whole number of at least two digits, zero-padded: "07".
[[nodiscard]] QString twoDigits(std::int64_t value);

/// A pace in seconds per kilometre (or mile) as "m:ss". The total is rounded to whole seconds
/// before it is split, so 359.6 reads "6:00".
[[nodiscard]] QString formatPace(double secondsPerUnit);

/// Elapsed milliseconds as hours, minutes and seconds of at least two digits each: "01:05:09".
[[nodiscard]] QString formatElapsedHms(double elapsedMs);

/// The local clock time of an instant in epoch milliseconds: "10:35:09".
[[nodiscard]] QString formatClockTime(double epochMs);

/// The title of a session chart's tooltip: "01:05:09 (10:35:09)".
[[nodiscard]] QString elapsedTooltipTitle(double epochMs, const common::DateTime &startTime);

/// The time axis label of a session chart: the time since the start as minutes and two-digit
/// seconds, "5:03", from an hour on as hours, two-digit minutes and seconds, "1:05:03";
/// followed on the desktop by the local clock time, "1:05:03 (10:35:09)".
[[nodiscard]] QString
elapsedAxisLabel(double epochMs, const common::DateTime &startTime, bool isMobile);

/// A window's duration as "00:25:30" (at least eight characters).
[[nodiscard]] QString formatWindowDuration(double durationMs);

/// Whole seconds as minutes (not limited to 59) and two-digit seconds, "75:03"; "-" when
/// absent.
[[nodiscard]] QString formatMinutesSeconds(std::optional<std::int64_t> seconds);

/// A pace of the route screens: formatPace, or "-" when absent.
[[nodiscard]] QString formatPaceOrDash(std::optional<double> secondsPerKm);

/// The distance of a saved route in its list: "-" when absent; from 1000 m on kilometres with
/// one decimal, "12.3 km"; below it whole metres, "850 m" (999.6 m reads "1000 m").
[[nodiscard]] QString formatRouteDistance(std::optional<double> metres);

/// The distance of a route section: as formatRouteDistance with two decimals, "1.25 km".
[[nodiscard]] QString formatSectionDistance(std::optional<double> metres);

} // namespace tavrolo::training_charts
