#pragma once

#include "common/date_time.h"

#include <QString>

namespace tavrolo::training_charts {

/// A pace in seconds per kilometre (or mile) as "m:ss". The total is rounded to whole seconds
/// before it is split, so 359.6 reads "6:00".
[[nodiscard]] QString formatPace(double secondsPerUnit);

/// Elapsed milliseconds as hours, minutes and seconds of at least two digits each: "01:05:09".
[[nodiscard]] QString formatElapsedHms(double elapsedMs);

/// The local clock time of an instant in epoch milliseconds: "10:35:09".
[[nodiscard]] QString formatClockTime(double epochMs);

/// The title of a session chart's tooltip: "01:05:09 (10:35:09)".
[[nodiscard]] QString elapsedTooltipTitle(double epochMs, const common::DateTime &startTime);

/// The time axis label of a session chart: whole minutes and two-digit seconds since the start,
/// "65:03", followed on the desktop by the local clock time, "65:03 (10:35:09)".
[[nodiscard]] QString
elapsedAxisLabel(double epochMs, const common::DateTime &startTime, bool isMobile);

/// A window's duration as "00:25:30" (at least eight characters).
[[nodiscard]] QString formatWindowDuration(double durationMs);

} // namespace tavrolo::training_charts
