#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_value.h"
#include "features/activity/health_record.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tavrolo::activity {

/// Activity class per time slot, keyed by the slot's start.
using ActivityClasses = std::map<common::DateTime, std::int64_t>;
/// One step series: time to steps.
using StepSeries = std::map<common::DateTime, std::int64_t>;
/// One MET series: time to MET value.
using MetSeries = std::map<common::DateTime, double>;

/// One provider's summary of one calendar day. Times are seconds except `activeTimeMinutes`;
/// 0 stands for a value the provider did not deliver. Built per query, never stored.
struct DailyActivity final : HealthRecord<DailyActivity>
{
    static constexpr const char *domain = "activity";
    static constexpr qsizetype fieldCount = 31;

    common::DateTime date{};
    /// "oura", "polar" or "garmin".
    QString integration{};
    std::int64_t steps = 0;
    std::int64_t stepsTarget = 0;
    std::int64_t caloriesActive = 0;
    std::int64_t caloriesTotal = 0;
    std::int64_t caloriesTarget = 0;
    std::int64_t sedentaryMetMinutes = 0;
    std::int64_t restingTime = 0;
    std::int64_t nonWearTime = 0;
    std::int64_t mediumActivityTime = 0;
    std::int64_t mediumActivityMetMinutes = 0;
    std::int64_t highActivityMetMinutes = 0;
    std::int64_t highActivityTime = 0;
    std::int64_t lowActivityTime = 0;
    std::int64_t lowActivityMetMinutes = 0;
    std::int64_t inactivityAlerts = 0;
    std::int64_t equivalentWalkingDistanceMeters = 0;
    std::int64_t targetMeters = 0;
    std::int64_t sedentaryTime = 0;
    double averageMetMinutes = 0;
    std::int64_t score = 0;
    ActivityClasses activityClasses{};
    std::vector<StepSeries> stepSamples{};
    std::vector<MetSeries> metSamples{};
    /// Each {"time": date-time, <series key>: bpm}.
    std::vector<metric_query::Row> hrSamples{};
    std::optional<std::int64_t> averageHeartRate{};
    std::optional<std::int64_t> maxHeartRate{};
    std::optional<std::int64_t> minHeartRate{};
    std::int64_t activeTimeMinutes = 0;

    /// The snake_case keys in field order; date-times as epoch milliseconds, sample maps keyed
    /// by ISO 8601 text.
    void writeFields(const HealthFieldSink &put) const;
    [[nodiscard]] QString toString() const;

    /// Compares the day, the provider, the counters and the classes; heart rate, active
    /// minutes and the sample series take no part.
    bool operator==(const DailyActivity &other) const;
};

/// Combines the fields that equality compares.
std::size_t qHash(const DailyActivity &activity, std::size_t seed = 0);

} // namespace tavrolo::activity
