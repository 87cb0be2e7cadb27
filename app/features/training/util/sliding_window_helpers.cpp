#include "features/training/util/sliding_window_helpers.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::training {

namespace {

constexpr double minimumCoverage = 0.8;
constexpr double tieTolerance = 1e-9;

/// Whole milliseconds between two sample times, in seconds.
double gapSeconds(std::int64_t from, std::int64_t to)
{
    return static_cast<double>((to - from) / 1000) / 1000.0;
}

} // namespace

double estimateSamplingInterval(std::span<const std::int64_t> times)
{
    if (times.size() < 2) {
        return 1.0;
    }
    std::vector<double> gaps;
    gaps.reserve(times.size() - 1);
    for (std::size_t i = 1; i < times.size(); ++i) {
        const double gap = gapSeconds(times[i - 1], times[i]);
        if (gap > 0.0 && gap <= 10.0) {
            gaps.push_back(gap);
        }
    }
    if (gaps.empty()) {
        return 1.0;
    }
    const std::size_t middle = gaps.size() / 2;
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(middle), gaps.end());
    double median = gaps[middle];
    if (gaps.size() % 2 == 0) {
        const double lower =
            *std::max_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(middle));
        median = (lower + median) / 2.0;
    }
    return std::clamp(median, 0.5, 5.0);
}

std::vector<double> buildPrefixSums(std::span<const double> values)
{
    std::vector<double> sums(values.size() + 1, 0.0);
    for (std::size_t k = 0; k < values.size(); ++k) {
        sums[k + 1] = sums[k] + values[k];
    }
    return sums;
}

double pauseThresholdSeconds(double intervalSeconds)
{
    // A fixed 2 s limit would call every gap of a recording made every 2 s or slower a pause
    // and leave it without a single window.
    return std::max(2.0, 2.0 * intervalSeconds);
}

std::vector<std::int64_t> buildBadGapPrefix(std::span<const std::int64_t> times,
                                            double intervalSeconds)
{
    const double limit = pauseThresholdSeconds(intervalSeconds);
    std::vector<std::int64_t> prefix(times.size(), 0);
    for (std::size_t k = 0; k + 1 < times.size(); ++k) {
        prefix[k + 1] = prefix[k] + (gapSeconds(times[k], times[k + 1]) > limit ? 1 : 0);
    }
    return prefix;
}

std::optional<BestWindow> findBestWindow(std::span<const std::int64_t> times,
                                         std::span<const double> prefixSums,
                                         std::span<const std::int64_t> badGapPrefix,
                                         std::int64_t durationSeconds,
                                         double intervalSeconds,
                                         WindowGoal goal)
{
    if (times.empty()) {
        return std::nullopt;
    }
    const double expected =
        std::max(1.0, std::ceil(static_cast<double>(durationSeconds) / intervalSeconds) + 1.0);
    const std::int64_t durationMicros = durationSeconds * 1'000'000;
    std::optional<BestWindow> best;
    std::size_t end = 0;
    for (std::size_t start = 0; start < times.size(); ++start) {
        const std::int64_t windowEnd = times[start] + durationMicros;
        while (end + 1 < times.size() && times[end + 1] <= windowEnd) {
            ++end;
        }
        end = std::max(end, start);
        const std::size_t count = end - start + 1;
        if (static_cast<double>(count) / expected < minimumCoverage) {
            continue;
        }
        if (badGapPrefix[end] - badGapPrefix[start] > 0) {
            continue;
        }
        const double mean = (prefixSums[end + 1] - prefixSums[start]) / static_cast<double>(count);
        const bool better = !best
                            || (goal == WindowGoal::HighestMean ? mean > best->mean + tieTolerance
                                                                : mean < best->mean - tieTolerance);
        if (better) {
            best = BestWindow{mean, start};
        }
    }
    return best;
}

} // namespace tavrolo::training
