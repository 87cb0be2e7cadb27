/*
 * Pairs pace or power samples with heart rates close in time and measures how their ratio averages
 * and drifts. forEachRatioMatch does the pairing for both buildRatioSamples, which keeps the
 * pairs, and summarizeRatios, which for ordered series only adds them up. averageRatio and
 * decouplingOf reduce kept pairs, while calculateDrSeilerDecoupling turns them into percentages,
 * filters and smooths them. The functions are static and share no state, but the pairing and the
 * moving average rely on ascending times.
 */
#include "features/training/efficiency/efficiency_calculator.h"

#include "features/training/util/sorted_samples.h"

#include <algorithm>
#include <cstdlib>

namespace tavrolo::training {

namespace {

constexpr std::int64_t microsPerSecond = 1'000'000;
constexpr std::int64_t maximumMatchSeconds = 10;
constexpr std::size_t minimumDecouplingSamples = 4;
constexpr std::size_t minimumRelativePoints = 10;
constexpr std::int64_t relativeWindowSeconds = 60;

/// findNearestTime once the first time not before the target is known: `after`.
std::optional<std::size_t>
nearestAround(std::span<const std::int64_t> sortedTimes, std::size_t after, std::int64_t target)
{
    if (sortedTimes.empty()) {
        return std::nullopt;
    }
    // An exact hit needs no comparison; among equal times it is the first one.
    if (after < sortedTimes.size() && sortedTimes[after] == target) {
        return after;
    }
    const auto distance = [target](std::int64_t time) {
        // The division drops part seconds, which affects both limit and ties. A sample 10.9 s away
        // counts as 10 and still matches; one 2.9 s after the target ties with one 2.3 s before
        // it, and the later one wins.
        return std::llabs((time - target) / microsPerSecond);
    };
    // The first time after the target comes first, so it wins a tie.
    std::optional<std::size_t> best;
    std::int64_t bestDistance = 0;
    if (after < sortedTimes.size()) {
        best = after;
        bestDistance = distance(sortedTimes[after]);
    }
    if (after > 0) {
        // In an ascending list only the two neighbours of the target can be nearest, so nothing
        // further away is looked at.
        const std::size_t before = after - 1;
        const auto beforeDistance = distance(sortedTimes[before]);
        if (!best || beforeDistance < bestDistance) {
            best = before;
            bestDistance = beforeDistance;
        }
    }
    if (!best || bestDistance > maximumMatchSeconds) {
        return std::nullopt;
    }
    return best;
}

/// Calls `match(valueIndex, heartRateIndex)` for each value above 0 (by `valueAt`) whose
/// nearest heart rate (by `heartRateAt`) is above 0; both time lists ascend.
template<typename HeartRateAt, typename ValueAt, typename Match>
void forEachRatioMatch(std::span<const std::int64_t> heartRateTimes,
                       HeartRateAt heartRateAt,
                       std::span<const std::int64_t> valueTimes,
                       ValueAt valueAt,
                       Match match)
{
    // The value times rise, so the first heart-rate time not before each only moves forward.
    std::size_t after = 0;
    for (std::size_t i = 0; i < valueTimes.size(); ++i) {
        const double value = valueAt(i);
        // Written as a negation so that NaN is skipped too.
        if (!(value > 0.0)) {
            continue;
        }
        // The index is kept between values, so the whole walk is linear in the two lengths.
        // Skipped values leave it behind, and the next usable value catches up.
        while (after < heartRateTimes.size() && heartRateTimes[after] < valueTimes[i]) {
            ++after;
        }
        const auto nearest = nearestAround(heartRateTimes, after, valueTimes[i]);
        // A value whose nearest heart rate is 0 is dropped; no other heart rate further away is
        // tried.
        if (!nearest || heartRateAt(*nearest) <= 0) {
            continue;
        }
        match(i, *nearest, value);
    }
}

/// The pace in seconds a kilometre of `speed`; 0 when the speed gives none.
double paceOfSpeed(double speed)
{
    if (!(speed > 0.0)) {
        return 0.0;
    }
    // 4 m/s gives 1000 / 4 = 250 s a kilometre. An infinite speed gives 0, which callers treat as
    // no pace.
    const double pace = 1000.0 / speed;
    return pace > 0.0 ? pace : 0.0;
}

/// The decoupling of the average ratios of a session's first and second halves.
std::optional<EfficiencyDecouplingResult> decouplingOfHalves(double first, double second)
{
    // Guards the division below. Ratios of 2.0 and then 1.9 give (2.0 - 1.9) / 2.0 * 100 = 5 %. A
    // positive result means the ratio fell: less power per beat for power, but fewer seconds per
    // kilometre per beat for pace.
    if (first == 0.0) {
        return std::nullopt;
    }
    return EfficiencyDecouplingResult{first, second, (first - second) / first * 100.0};
}

} // namespace

std::vector<EfficiencyRatioSample>
EfficiencyCalculator::buildRatioSamples(const IntSeries &heartRateSamples,
                                        const RealSeries &valueSamples)
{
    if (heartRateSamples.isEmpty() || valueSamples.isEmpty()) {
        return {};
    }
    // Sorting first meets the pairing's need for ascending times, whatever order the series arrive
    // in.
    const auto heartRates = sortedSamples(heartRateSamples);
    const auto values = sortedSamples(valueSamples);
    std::vector<EfficiencyRatioSample> samples;
    // An upper bound: a value yields at most one pair.
    samples.reserve(values.size());
    forEachRatioMatch(
        heartRates.micros,
        [&heartRates](std::size_t i) { return heartRates.values[i]; },
        values.micros,
        [&values](std::size_t i) { return values.values[i]; },
        [&](std::size_t i, std::size_t heartRate, double value) {
            samples.push_back(EfficiencyRatioSample{
                values.timeAt(i), static_cast<double>(heartRates.values[heartRate]), value});
        });
    return samples;
}

EfficiencyRatioSummary EfficiencyCalculator::summarizeRatios(const IntSeries &heartRateSamples,
                                                             const RealSeries &valueSamples,
                                                             bool paceFromSpeed)
{
    // The walk below reads the series in place, so one series out of order sends both through the
    // sorting path.
    if (!heartRateSamples.isAscending() || !valueSamples.isAscending()) {
        const auto samples = buildRatioSamples(
            heartRateSamples,
            paceFromSpeed ? buildPaceSamplesFromSpeed(valueSamples) : valueSamples);
        return {averageRatio(samples), decouplingOf(samples)};
    }
    // Series in time order are their own sorted samples, and the pace of an ascending speed
    // series keeps its order: the ratios are walked twice (to count them, then to add them up
    // in the order averageRatio does) instead of being kept.
    const auto heartRateAt = [&heartRateSamples](std::size_t i) {
        return heartRateSamples.valueAt(i);
    };
    const auto valueAt = [&valueSamples, paceFromSpeed](std::size_t i) {
        const double value = valueSamples.valueAt(i);
        // A speed without a pace becomes 0 here and is skipped by the pairing, which matches
        // buildPaceSamplesFromSpeed leaving it out.
        return paceFromSpeed ? paceOfSpeed(value) : value;
    };
    // The number of pairs must be known before the sums, because it decides where the second half
    // starts.
    std::size_t count = 0;
    forEachRatioMatch(heartRateSamples.micros(),
                      heartRateAt,
                      valueSamples.micros(),
                      valueAt,
                      [&count](std::size_t, std::size_t, double) { ++count; });
    if (count == 0) {
        return {};
    }
    // An odd count gives the extra pair to the second half: 7 pairs split into 3 and 4, as in
    // decouplingOf.
    const std::size_t half = count / 2;
    double sum = 0.0;
    double firstSum = 0.0;
    double secondSum = 0.0;
    std::size_t index = 0;
    forEachRatioMatch(heartRateSamples.micros(),
                      heartRateAt,
                      valueSamples.micros(),
                      valueAt,
                      [&](std::size_t, std::size_t heartRate, double value) {
                          const double ratio =
                              value / static_cast<double>(heartRateSamples.valueAt(heartRate));
                          // Summed on its own instead of as firstSum + secondSum, because another
                          // order of additions can round differently from averageRatio.
                          sum += ratio;
                          (index++ < half ? firstSum : secondSum) += ratio;
                      });
    EfficiencyRatioSummary summary{sum / static_cast<double>(count), std::nullopt};
    // With at least 4 pairs both halves hold at least 2, so neither division below is by zero.
    if (count >= minimumDecouplingSamples) {
        summary.decoupling = decouplingOfHalves(firstSum / static_cast<double>(half),
                                                secondSum / static_cast<double>(count - half));
    }
    return summary;
}

std::optional<double> EfficiencyCalculator::calculateHrPaceFactor(const IntSeries &heartRateSamples,
                                                                  const RealSeries &valueSamples)
{
    return averageRatio(buildRatioSamples(heartRateSamples, valueSamples));
}

std::optional<EfficiencyDecouplingResult>
EfficiencyCalculator::calculateDecoupling(const IntSeries &heartRateSamples,
                                          const RealSeries &valueSamples)
{
    return decouplingOf(buildRatioSamples(heartRateSamples, valueSamples));
}

std::optional<EfficiencyDecouplingResult>
EfficiencyCalculator::decouplingOf(std::span<const EfficiencyRatioSample> samples)
{
    if (samples.size() < minimumDecouplingSamples) {
        return std::nullopt;
    }
    // Ratio samples come out in time order already.
    const std::span<const EfficiencyRatioSample> all = samples;
    // The halves are split by number of pairs, not by time, so a long gap in the recording doesn't
    // move the split.
    const std::size_t half = samples.size() / 2;
    const auto first = averageRatio(all.first(half));
    const auto second = averageRatio(all.subspan(half));
    if (!first || !second) {
        return std::nullopt;
    }
    return decouplingOfHalves(*first, *second);
}

RealSeries EfficiencyCalculator::buildPaceSamplesFromSpeed(const RealSeries &speedSamples)
{
    RealSeries::Builder builder;
    builder.reserve(speedSamples.size());
    for (std::size_t i = 0; i < speedSamples.size(); ++i) {
        const double pace = paceOfSpeed(speedSamples.valueAt(i));
        // Standing still has no pace, so those samples are left out and don't weigh on the
        // average.
        if (pace > 0.0) {
            builder.insert(speedSamples.timeAt(i), pace);
        }
    }
    return std::move(builder).build();
}

std::optional<DrSeilerDecouplingResult>
EfficiencyCalculator::calculateDrSeilerDecoupling(const IntSeries &heartRateSamples,
                                                  std::int64_t maxHeartRate,
                                                  const RealSeries &powerSamples,
                                                  double ftp)
{
    if (heartRateSamples.isEmpty() || powerSamples.isEmpty() || !(ftp > 0.0) || maxHeartRate <= 0) {
        return std::nullopt;
    }
    const auto samples = buildRatioSamples(heartRateSamples, powerSamples);
    if (samples.size() < minimumRelativePoints) {
        return std::nullopt;
    }
    // Elapsed time counts from the first pair even if the filter below drops it, so the first kept
    // point may start above 0.
    const common::DateTime start = samples.front().time;
    std::vector<DrSeilerDataPoint> kept;
    kept.reserve(samples.size());
    for (const EfficiencyRatioSample &sample : samples) {
        const double powerPercent = sample.value / ftp * 100.0;
        const double hrPercent = sample.heartRate / static_cast<double>(maxHeartRate) * 100.0;
        // The limits themselves are excluded, so a heart rate exactly at the maximum is dropped.
        // With an FTP of 250 and a maximum of 190, power 200 at heart rate 152 is 80 % and 80 %,
        // and is kept.
        if (!(powerPercent > 0.0 && powerPercent < 300.0 && hrPercent > 30.0
              && hrPercent < 100.0)) {
            continue;
        }
        const auto elapsed = sample.time.difference(start).count() / microsPerSecond;
        kept.push_back(
            DrSeilerDataPoint{sample.time, static_cast<double>(elapsed), powerPercent, hrPercent});
    }
    // Checked again because the filter may have removed points; it also ensures that
    // smoothed.back() exists.
    if (kept.size() < minimumRelativePoints) {
        return std::nullopt;
    }
    auto smoothed = applyMovingAverage(kept, relativeWindowSeconds);
    // Copied before smoothed is moved into the result. The final figures are therefore averages
    // over the last window, not the last raw sample.
    const DrSeilerDataPoint last = smoothed.back();
    return DrSeilerDecouplingResult{
        std::move(smoothed), last.powerPercent, last.hrPercent, last.hrPercent - last.powerPercent};
}

std::optional<std::size_t>
EfficiencyCalculator::findNearestTime(std::span<const std::int64_t> sortedTimes,
                                      std::int64_t target)
{
    // Binary search suits a single lookup; the pairing walk passes its running index to
    // nearestAround instead.
    const auto after = std::lower_bound(sortedTimes.begin(), sortedTimes.end(), target);
    return nearestAround(
        sortedTimes, static_cast<std::size_t>(after - sortedTimes.begin()), target);
}

std::optional<double>
EfficiencyCalculator::averageRatio(std::span<const EfficiencyRatioSample> samples)
{
    double sum = 0.0;
    std::size_t count = 0;
    for (const EfficiencyRatioSample &sample : samples) {
        // Checked here as well, since the span may come from a caller that didn't use
        // buildRatioSamples.
        if (sample.heartRate > 0.0 && sample.value > 0.0) {
            // This is the mean of the ratios, not the ratio of the sums: 200 / 100 and 300 / 200
            // average to 1.75, whereas 500 / 300 would be about 1.67.
            sum += sample.value / sample.heartRate;
            ++count;
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    return sum / static_cast<double>(count);
}

std::vector<DrSeilerDataPoint>
EfficiencyCalculator::applyMovingAverage(std::span<const DrSeilerDataPoint> points,
                                         std::int64_t windowSeconds)
{
    std::vector<DrSeilerDataPoint> averaged;
    averaged.reserve(points.size());
    const std::int64_t windowMillis = windowSeconds * 1000;
    std::size_t start = 0;
    double powerSum = 0.0;
    double hrSum = 0.0;
    for (std::size_t j = 0; j < points.size(); ++j) {
        powerSum += points[j].powerPercent;
        hrSum += points[j].hrPercent;
        const std::int64_t earliest = points[j].time.millisecondsSinceEpoch() - windowMillis;
        // Running sums make this one pass: each point is added once and removed at most once. A
        // point exactly at the window's edge stays: with points at 0, 30, 60 and 61 s and a 60 s
        // window, the one at 60 s averages three, and the one at 61 s drops only the first.
        while (start < j && points[start].time.millisecondsSinceEpoch() < earliest) {
            powerSum -= points[start].powerPercent;
            hrSum -= points[start].hrPercent;
            ++start;
        }
        // At least 1, because start never passes j. Early points are averaged over the few that
        // exist so far.
        const auto count = static_cast<double>(j - start + 1);
        averaged.push_back(DrSeilerDataPoint{
            points[j].time, points[j].elapsedSeconds, powerSum / count, hrSum / count});
    }
    return averaged;
}

} // namespace tavrolo::training
