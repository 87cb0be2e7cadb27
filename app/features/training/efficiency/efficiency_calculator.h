#pragma once

#include "common/date_time.h"
#include "features/training/model/time_series.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavrolo::training {

/// One value sample with the heart rate of its nearest heart-rate sample.
struct EfficiencyRatioSample
{
    common::DateTime time;
    double heartRate = 0.0;
    /// Pace, speed or power.
    double value = 0.0;

    bool operator==(const EfficiencyRatioSample &) const = default;
};

struct EfficiencyDecouplingResult
{
    double firstHalfRatio = 0.0;
    double secondHalfRatio = 0.0;
    /// (first - second) / first * 100.
    double decouplingPercent = 0.0;

    bool operator==(const EfficiencyDecouplingResult &) const = default;
};

struct DrSeilerDataPoint
{
    common::DateTime time;
    /// Whole seconds since the first ratio sample.
    double elapsedSeconds = 0.0;
    double powerPercent = 0.0;
    double hrPercent = 0.0;

    bool operator==(const DrSeilerDataPoint &) const = default;
};

struct DrSeilerDecouplingResult
{
    /// After the 60 s moving average, in time order.
    std::vector<DrSeilerDataPoint> points;
    double finalPowerPercent = 0.0;
    double finalHrPercent = 0.0;
    /// finalHrPercent - finalPowerPercent, percentage points.
    double difference = 0.0;

    bool operator==(const DrSeilerDecouplingResult &) const = default;
};

/// averageRatio and decouplingOf of a series' ratio samples.
struct EfficiencyRatioSummary
{
    std::optional<double> averageRatio;
    std::optional<EfficiencyDecouplingResult> decoupling;

    bool operator==(const EfficiencyRatioSummary &) const = default;
};

/// How much pace or power a session yields per heartbeat and how that drifts. Value samples
/// are matched with the nearest heart-rate sample up to 10 whole seconds away.
class EfficiencyCalculator final
{
public:
    [[nodiscard]] static std::vector<EfficiencyRatioSample>
    buildRatioSamples(const IntSeries &heartRateSamples, const RealSeries &valueSamples);
    /// Mean value / heart rate; for power samples the HR-power factor.
    [[nodiscard]] static std::optional<double>
    calculateHrPaceFactor(const IntSeries &heartRateSamples, const RealSeries &valueSamples);
    /// Needs 4 ratio samples; compares the first half of them with the second.
    [[nodiscard]] static std::optional<EfficiencyDecouplingResult>
    calculateDecoupling(const IntSeries &heartRateSamples, const RealSeries &valueSamples);
    /// calculateDecoupling over ratio samples built already.
    [[nodiscard]] static std::optional<EfficiencyDecouplingResult>
    decouplingOf(std::span<const EfficiencyRatioSample> samples);
    /// averageRatio and decouplingOf over buildRatioSamples, with no samples kept for series in
    /// time order (a save scores every session so); with `paceFromSpeed` the values are
    /// buildPaceSamplesFromSpeed of `valueSamples`.
    [[nodiscard]] static EfficiencyRatioSummary summarizeRatios(const IntSeries &heartRateSamples,
                                                                const RealSeries &valueSamples,
                                                                bool paceFromSpeed = false);
    /// Pace in seconds per kilometre from speeds above 0 m/s.
    [[nodiscard]] static RealSeries buildPaceSamplesFromSpeed(const RealSeries &speedSamples);
    /// Heart rate against power, each relative to the athlete's maximum and FTP.
    [[nodiscard]] static std::optional<DrSeilerDecouplingResult>
    calculateDrSeilerDecoupling(const IntSeries &heartRateSamples,
                                std::int64_t maxHeartRate,
                                const RealSeries &powerSamples,
                                double ftp);

    /// The nearest of `sortedTimes` (ascending microseconds) to `target`; the later one on a
    /// tie; none beyond 10 whole seconds.
    [[nodiscard]] static std::optional<std::size_t>
    findNearestTime(std::span<const std::int64_t> sortedTimes, std::int64_t target);
    [[nodiscard]] static std::optional<double>
    averageRatio(std::span<const EfficiencyRatioSample> samples);
    /// Each point averaged with the points of the `windowSeconds` before it.
    [[nodiscard]] static std::vector<DrSeilerDataPoint>
    applyMovingAverage(std::span<const DrSeilerDataPoint> points, std::int64_t windowSeconds);
};

} // namespace tavrolo::training
