#pragma once

// The days the chart tests lay their processed rows on.
#include "common/date_time.h"

namespace tavrolo::chart_core::chart_test_days {

/// A day in milliseconds.
inline constexpr double dayMs = 86'400'000.0;

/// Local midnight of Monday 6 May 2024 in epoch milliseconds, as the processor writes day
/// buckets.
inline const double firstDayMs =
    static_cast<double>(common::DateTime::local(2024, 5, 6).millisecondsSinceEpoch());

} // namespace tavrolo::chart_core::chart_test_days
