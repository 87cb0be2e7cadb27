#pragma once

#include "fit/health_files/parsed_daily_activity.h"
#include "fit/utils/byte_reader.h"

#include <optional>

namespace tavrolo::health_files {

/// One day from the bytes of a Garmin monitoring FIT file: the largest value of each
/// accumulating counter, heart-rate range, mean and samples, activity levels. Nothing for a
/// file it cannot read (no file_id message, no timed monitoring message). CRC not checked.
[[nodiscard]] std::optional<ParsedDailyActivity> parseMonitoring(fit::ByteView bytes);

/// The entry point for daily-activity files: `parseMonitoring`, nothing on any failure.
[[nodiscard]] std::optional<ParsedDailyActivity> parseDailyActivity(fit::ByteView bytes);

} // namespace tavrolo::health_files
