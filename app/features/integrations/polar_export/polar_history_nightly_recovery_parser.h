#pragma once

#include "common/date_time.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace tavrolo::polar_export {

/// One night's summary of a nightly-recovery file.
struct PolarNightlyRecoveryDataPoint
{
    common::DateTime night;
    std::optional<double> ansStatus;
    std::optional<std::int64_t> ansRate;
    std::optional<std::int64_t> meanNightlyRecoveryRmssd;

    bool operator==(const PolarNightlyRecoveryDataPoint &) const = default;
};

/// The HRV and breathing-rate series of one entry, by sample time.
struct PolarNightlyRecoverySampleDataPoint
{
    std::map<common::DateTime, double> hrvSamples;
    std::map<common::DateTime, double> breathingRateSamples;

    /// Rounded halves away from zero, 0 without samples. The mean and the maximum take every
    /// value; the minimum only values above 0 (0 when there is none).
    [[nodiscard]] std::int64_t hrvAvg() const;
    [[nodiscard]] std::int64_t hrvMin() const;
    [[nodiscard]] std::int64_t hrvMax() const;

    bool operator==(const PolarNightlyRecoverySampleDataPoint &) const = default;
};

/// A nightly-recovery file by local calendar date (local midnight).
struct PolarNightlyRecoveryMaps
{
    std::map<common::DateTime, PolarNightlyRecoveryDataPoint> recoveryDataPoints;
    std::map<common::DateTime, PolarNightlyRecoverySampleDataPoint> recoverySamples;

    bool operator==(const PolarNightlyRecoveryMaps &) const = default;
};

using NightlyRecoveryParse = std::function<PolarNightlyRecoveryMaps(const QString &)>;

/// The parse of one nightly-recovery file, bound to the date range for a worker: summaries
/// inside the range (as instants), every entry's series regardless of it. A bad entry is dropped;
/// a text that is no JSON list throws. An integer value written as a real rounds; one that is
/// no number drops only itself and is counted in one warning.
[[nodiscard]] NightlyRecoveryParse
parseNightlyRecoveryFromJsonStringToMaps(std::optional<common::DateTime> start,
                                         std::optional<common::DateTime> end);

/// Nothing when "night" is missing or no date-time or a key has the wrong type.
[[nodiscard]] std::optional<PolarNightlyRecoveryDataPoint>
parseNightlyRecoverySummary(const nlohmann::ordered_json &entry);

} // namespace tavrolo::polar_export
