#pragma once

#include "common/date_time.h"
#include "fit/health_files/timed_samples.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>

namespace tavrolo::health_files {

/// One day of all-day monitoring data, as read from a monitoring FIT file. Times are local.
struct ParsedDailyActivity
{
    QString summaryId;
    common::DateTime date;
    std::int64_t steps = 0;
    double distanceInMeters = 0.0;
    std::int64_t activeTimeInSeconds = 0;
    std::int64_t activeKilocalories = 0;
    std::int64_t bmrKilocalories = 0;
    std::int64_t minHeartRateInBeatsPerMinute = 0;
    std::int64_t maxHeartRateInBeatsPerMinute = 0;
    std::int64_t averageHeartRateInBeatsPerMinute = 0;
    std::int64_t moderateIntensityDurationInSeconds = 0;
    std::int64_t vigorousIntensityDurationInSeconds = 0;
    std::int64_t floorsClimbed = 0;
    TimedSamples<std::int64_t> hrSamples;
    TimedSamples<std::int64_t> activityClassSamples;
    std::int64_t averageStressLevel = 0;
    std::int64_t maxStressLevel = 0;
    std::int64_t restStressDurationInSeconds = 0;
    std::int64_t activityStressDurationInSeconds = 0;

    /// Keys are the field names in field order; times as local ISO texts.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    /// "ParsedDailyActivity(summaryId, yyyy-MM-dd HH:mm:ss.mmm)".
    [[nodiscard]] QString toString() const;

    bool operator==(const ParsedDailyActivity &) const = default;
};

} // namespace tavrolo::health_files
