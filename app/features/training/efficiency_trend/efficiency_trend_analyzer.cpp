/*
 * Judges whether a series of dated values is getting better by comparing the averages of its two
 * halves. The input is filtered, counted, sorted by date and split, in that order, on a local
 * copy, so callers may pass points in any order. The relative change then goes through
 * directionOf, which reads its sign according to the kind of series.
 */
#include "features/training/efficiency_trend/efficiency_trend_analyzer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tavrolo::efficiency_trend {

namespace {

constexpr std::size_t minimumPoints = 5;
constexpr double stableBelowPercent = 10.0;

// Divides by the number of points, so the span must not be empty; the minimum of 5 points leaves
// at least 2 in each half.
double averageOf(std::span<const EfficiencyTrendPoint> points)
{
    double sum = 0.0;
    for (const auto &point : points) {
        sum += point.value;
    }
    return sum / static_cast<double>(points.size());
}

EfficiencyTrendDirection directionOf(double change, bool isCycling)
{
    // Exactly 10% in either direction already counts as a change.
    if (change == 0.0 || std::abs(change) < stableBelowPercent) {
        return EfficiencyTrendDirection::Stable;
    }
    if (isCycling) {
        return change > 0 ? EfficiencyTrendDirection::Improving
                          : EfficiencyTrendDirection::Declining;
    }
    return change >= 0 ? EfficiencyTrendDirection::Declining : EfficiencyTrendDirection::Improving;
}

} // namespace

QString toString(EfficiencyTrendDirection direction)
{
    static constexpr std::array names{"improving", "stable", "declining", "insufficientData"};
    return QStringLiteral("EfficiencyTrendDirection.")
           + QString::fromLatin1(names[static_cast<std::size_t>(direction)]);
}

EfficiencyTrendAnalysis
EfficiencyTrendAnalyzer::analyzeTrend(std::span<const EfficiencyTrendPoint> points,
                                      bool isCycling) const
{
    // A value that is not a number would turn both averages and the verdict into noise.
    std::vector<EfficiencyTrendPoint> sorted;
    sorted.reserve(points.size());
    std::copy_if(points.begin(), points.end(), std::back_inserter(sorted), [](const auto &point) {
        return std::isfinite(point.value);
    });
    // Counted after the filter: six points of which two are not finite leave four, which is too
    // few.
    if (sorted.size() < minimumPoints) {
        return {};
    }
    // Points with equal dates keep their input order, which can decide the half they fall into.
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.date < b.date; });
    // With an odd count the newer half gets the extra point: 5 points split into 2 and 3.
    const std::size_t half = sorted.size() / 2;
    const std::span<const EfficiencyTrendPoint> all(sorted);
    const double firstAverage = averageOf(all.first(half));
    // The change is relative to this average, so zero would mean a division by zero.
    if (firstAverage == 0.0) {
        return {EfficiencyTrendDirection::Stable, 0.0};
    }
    const double secondAverage = averageOf(all.subspan(half));
    // Averages of 2.0 and then 2.3 give a change of 15, which is Improving for cycling and
    // Declining otherwise.
    const double change = (secondAverage - firstAverage) / firstAverage * 100.0;
    return {directionOf(change, isCycling), change};
}

} // namespace tavrolo::efficiency_trend
