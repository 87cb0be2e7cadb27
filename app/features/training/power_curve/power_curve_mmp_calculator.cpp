#include "features/training/power_curve/power_curve_mmp_calculator.h"

#include "features/training/util/sliding_window_helpers.h"
#include "features/training/util/sorted_samples.h"

#include <cmath>

namespace tavrolo::training {

std::vector<PowerCurvePoint> PowerCurveMmpCalculator::calculate(const RealSeries &samples,
                                                                const QString &sessionId,
                                                                common::DateTime sessionStartAt,
                                                                const QString &sportType)
{
    if (samples.isEmpty()) {
        return {};
    }
    const auto sorted =
        sortedSamples(samples, [](double watts) { return std::isfinite(watts) && watts >= 0.0; });
    if (sorted.size() < 2) {
        return {};
    }
    const double interval = estimateSamplingInterval(sorted.micros);
    const auto prefixSums = buildPrefixSums(sorted.values);
    const auto badGaps = buildBadGapPrefix(sorted.micros, interval);
    std::vector<PowerCurvePoint> points;
    for (const std::int64_t duration : powerCurveDurations) {
        const auto best = findBestWindow(
            sorted.micros, prefixSums, badGaps, duration, interval, WindowGoal::HighestMean);
        if (!best) {
            continue;
        }
        points.push_back(PowerCurvePoint{duration,
                                         best->mean,
                                         sportType,
                                         sorted.timeAt(best->startIndex),
                                         sessionId,
                                         sessionStartAt});
    }
    return points;
}

} // namespace tavrolo::training
