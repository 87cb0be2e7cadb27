#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavrolo::training {

/// The usual gap between samples in seconds: the median of the gaps above 0 and up to 10 s,
/// clamped to 0.5 .. 5 s; 1 s when there is none. `times` are ascending microseconds.
[[nodiscard]] double estimateSamplingInterval(std::span<const std::int64_t> times);

/// Entry 0 is 0, entry k+1 is entry k plus value k.
[[nodiscard]] std::vector<double> buildPrefixSums(std::span<const double> values);

/// The longest gap in seconds that still counts as continuous recording: 2 s, or twice the
/// recording's own interval when it samples more slowly than every second.
[[nodiscard]] double pauseThresholdSeconds(double intervalSeconds);

/// Entry k counts the pauses (gaps over `pauseThresholdSeconds(intervalSeconds)`) between
/// samples 0 and k, so samples j..i hold entry i - entry j of them. As long as `times`.
[[nodiscard]] std::vector<std::int64_t> buildBadGapPrefix(std::span<const std::int64_t> times,
                                                          double intervalSeconds);

/// Which window a search keeps.
enum class WindowGoal { HighestMean, LowestMean };

struct BestWindow
{
    double mean = 0.0;
    /// Index of the window's first sample.
    std::size_t startIndex = 0;
};

/// The best plain mean over windows of `durationSeconds` (a sample exactly at the window end
/// belongs to it) that hold at least 80 % of the expected samples and no pause. On a tie
/// within 1e-9 the earlier window wins. One pass: the window end only moves forward.
[[nodiscard]] std::optional<BestWindow> findBestWindow(std::span<const std::int64_t> times,
                                                       std::span<const double> prefixSums,
                                                       std::span<const std::int64_t> badGapPrefix,
                                                       std::int64_t durationSeconds,
                                                       double intervalSeconds,
                                                       WindowGoal goal);

} // namespace tavrolo::training
