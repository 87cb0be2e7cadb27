/*
 * Turns a session's pace and heart-rate series into threshold figures, and a threshold pace into a
 * VO2max. The pace path filters and sorts the samples, then searches prefix sums for the lowest
 * mean over a fixed window; the heart-rate path averages the later half of the time span. No
 * function keeps state, and an absent result means the input was too short, empty or out of range.
 */
#include "features/training/capacity/capacity_estimators.h"

#include "features/training/util/sliding_window_helpers.h"
#include "features/training/util/sorted_samples.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace tavrolo::training {

namespace {

constexpr std::int64_t thresholdWindowSeconds = 1200;
constexpr std::int64_t minimumLthrDurationSeconds = 1800;
constexpr std::size_t recentVo2MaxCount = 10;

} // namespace

std::optional<std::int64_t> FtpaEstimator::estimate(const RealSeries &paceSamples)
{
    if (paceSamples.isEmpty()) {
        return std::nullopt;
    }
    // A single NaN or infinite pace would spoil the prefix sums from there on, so such values go
    // before any summing, along with zero and negative ones.
    const auto sorted =
        sortedSamples(paceSamples, [](double pace) { return std::isfinite(pace) && pace > 0.0; });
    // The sampling interval is the spacing between samples, so one sample alone can't give it.
    if (sorted.size() < 2) {
        return std::nullopt;
    }
    const double interval = estimateSamplingInterval(sorted.micros);
    const auto best = findBestWindow(sorted.micros,
                                     buildPrefixSums(sorted.values),
                                     buildBadGapPrefix(sorted.micros, interval),
                                     thresholdWindowSeconds,
                                     interval,
                                     WindowGoal::LowestMean);
    if (!best) {
        return std::nullopt;
    }
    // A higher figure is a slower pace: a best mean of 300 s/km gives 315.
    return static_cast<std::int64_t>(std::round(1.05 * best->mean));
}

std::optional<std::int64_t> LthrEstimator::estimateFromSession(const IntSeries &heartRateSamples,
                                                               common::Microseconds duration)
{
    // The duration is the caller's figure and isn't compared with the span of the samples.
    if (duration < std::chrono::seconds(minimumLthrDurationSeconds)
        || heartRateSamples.size() < LthrEstimator::minimumSamples) {
        return std::nullopt;
    }
    return withSamplesInTimeOrder(
        heartRateSamples,
        [](std::int64_t) { return true; },
        [](std::span<const std::int64_t> micros,
           std::span<const std::int64_t> values,
           const auto &) -> std::optional<std::int64_t> {
            const std::int64_t firstMillis = micros.front() / 1000;
            const std::int64_t lastMillis = micros.back() / 1000;
            // Halving whole milliseconds rounds down, as the span is never negative here.
            const std::int64_t midpointMicros =
                (firstMillis + (lastMillis - firstMillis) / 2) * 1000;
            // The second half follows the midpoint in time order.
            const auto half = std::lower_bound(micros.begin(), micros.end(), midpointMicros);
            double sum = 0.0;
            std::size_t count = 0;
            // The split is by time, not by count, and a sample exactly on the midpoint belongs to
            // the second half. Each sample then weighs the same, whatever the gap to its
            // neighbour.
            for (auto i = static_cast<std::size_t>(half - micros.begin()); i < values.size(); ++i) {
                sum += static_cast<double>(values[i]);
                ++count;
            }
            if (count == 0) {
                return std::nullopt;
            }
            return static_cast<std::int64_t>(std::round(sum / static_cast<double>(count)));
        });
}

std::int64_t LthrEstimator::estimateFromMaxHr(std::int64_t maxHeartRate)
{
    return static_cast<std::int64_t>(std::round(0.875 * static_cast<double>(maxHeartRate)));
}

std::optional<double> Vo2MaxEstimator::estimateFromFtpa(std::int64_t ftpa)
{
    if (ftpa < 1) {
        return std::nullopt;
    }
    // Converts seconds per kilometre to metres per minute: 300 s/km is 200 m/min, which gives a
    // VO2max of about 36.0.
    const double speed = 60000.0 / static_cast<double>(ftpa);
    return 0.182258 * speed - 4.6 + 0.000104 * speed * speed;
}

std::optional<double> Vo2MaxEstimator::estimateFromRecentSessions(std::span<const double> values)
{
    if (values.empty()) {
        return std::nullopt;
    }
    // Values are taken from the end, so a list in any order but oldest first would lose the newest
    // ones.
    const auto recent = values.last(std::min(values.size(), recentVo2MaxCount));
    std::vector<double> sorted(recent.begin(), recent.end());
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    if (sorted.size() % 2 == 1) {
        return sorted[middle];
    }
    // With an even count the two middle values are averaged: 48, 50, 52 and 60 give 51.
    return (sorted[middle - 1] + sorted[middle]) / 2.0;
}

} // namespace tavrolo::training
