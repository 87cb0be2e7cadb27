/*
 * Finds, for one session's power series, the strongest average held over each curve duration. The
 * samples are first filtered and put in time order, then the window search reads shared prefix
 * sums and gap data, so each duration reuses the same preparation. It keeps no state between
 * calls.
 */
#include "features/training/power_curve/power_curve_mmp_calculator.h"

#include "features/training/util/sliding_window_helpers.h"
#include "features/training/util/sorted_samples.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace tavrolo::training {

namespace {

// Zero passes, so coasting counts towards a mean. A single NaN let through would spoil every
// prefix sum after it.
bool isUsablePower(double watts)
{
    return std::isfinite(watts) && watts >= 0.0;
}

/// The best windows of every duration over samples in ascending time; `timeAt` gives a
/// sample's instant.
template<typename TimeAt>
std::vector<PowerCurvePoint> bestWindows(std::span<const std::int64_t> micros,
                                         std::span<const double> values,
                                         TimeAt timeAt,
                                         const QString &sessionId,
                                         common::DateTime sessionStartAt,
                                         const QString &sportType)
{
    // One sample has no neighbour to estimate a sampling interval from, so it gives no curve.
    if (micros.size() < 2) {
        return {};
    }
    const double interval = estimateSamplingInterval(micros);
    const auto prefixSums = buildPrefixSums(values);
    const auto badGaps = buildBadGapPrefix(micros, interval);
    std::vector<PowerCurvePoint> points;
    // The durations ascend, so the points do too; a duration without a qualifying window leaves no
    // point rather than a zero.
    for (const std::int64_t duration : powerCurveDurations) {
        const auto best = findBestWindow(
            micros, prefixSums, badGaps, duration, interval, WindowGoal::HighestMean);
        if (!best) {
            continue;
        }
        // The index refers to the time-ordered columns, so timeAt must come from the same
        // ordering.
        points.push_back(PowerCurvePoint{
            duration, best->mean, sportType, timeAt(best->startIndex), sessionId, sessionStartAt});
    }
    return points;
}

} // namespace

std::vector<PowerCurvePoint> PowerCurveMmpCalculator::calculate(const RealSeries &samples,
                                                                const QString &sessionId,
                                                                common::DateTime sessionStartAt,
                                                                const QString &sportType)
{
    if (samples.isEmpty()) {
        return {};
    }
    return withSamplesInTimeOrder(
        samples,
        isUsablePower,
        [&](std::span<const std::int64_t> micros,
            std::span<const double> values,
            const auto &timeAt) {
            return bestWindows(micros, values, timeAt, sessionId, sessionStartAt, sportType);
        });
}

} // namespace tavrolo::training
