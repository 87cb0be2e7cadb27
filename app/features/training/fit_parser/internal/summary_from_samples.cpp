/*
 * Fills the gaps in a lap's summary from the lap's own samples. withMissingFromSamples works on a
 * copy of the lap's fields, takes the distance from lastDistance and runs each channel through
 * statisticsOf and fill. A value changes only when it is flagged as missing and samples exist for
 * it; the paces are the exception and are always worked out anew.
 */
#include "features/training/fit_parser/internal/summary_from_samples.h"

#include "features/training/model/number_list.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace tavrolo::fit_parser {

using training::Lap;

namespace {

template<typename V>
std::vector<double> asReals(std::span<const V> values)
{
    return {values.begin(), values.end()};
}

// The statistics of one channel that a message may lack.
struct Statistics
{
    double average = 0.0;
    double maximum = 0.0;
};

// No samples give no statistics rather than zeros, so fill can leave the lap's value as it is.
std::optional<Statistics> statisticsOf(const std::vector<double> &values)
{
    if (values.empty()) {
        return std::nullopt;
    }
    return Statistics{training::getAverageForNumberList(values),
                      static_cast<double>(training::getMaxForNumberList(values))};
}

// Average and maximum share the type T, which decides the rounding: an average of 142.7 becomes
// 142 in an integral field and stays 142.7 in a real one.
template<typename T>
void fill(bool missingAverage,
          bool missingMaximum,
          const std::optional<Statistics> &statistics,
          T &average,
          T &maximum)
{
    if (!statistics) {
        return;
    }
    // Heart rates are whole beats: the average is cut like a message's.
    if (missingAverage) {
        average = static_cast<T>(std::is_integral_v<T> ? std::trunc(statistics->average)
                                                       : statistics->average);
    }
    if (missingMaximum) {
        maximum = static_cast<T>(statistics->maximum);
    }
}

} // namespace

std::optional<double> lastDistance(const Lap &lap)
{
    const training::RealSeries &distances = lap.distanceSamples();
    if (distances.isEmpty()) {
        return std::nullopt;
    }
    const auto micros = distances.micros();
    // Samples may be out of time order, so the latest is searched for; among equal times the first
    // is taken. Its position in the times is also its position in the values.
    const auto latest = std::max_element(micros.begin(), micros.end());
    return distances.valueAt(static_cast<std::size_t>(latest - micros.begin()));
}

Lap withMissingFromSamples(const Lap &lap, const MissingSummary &missing, double distanceBefore)
{
    training::LapFields fields = lap.fields();
    if (missing.totalDistance) {
        if (const auto last = lastDistance(lap)) {
            // Samples ending at 5200 with 5000 before the lap give 200; an end at 4900 gives 0
            // instead of a negative distance.
            fields.totalDistance = std::max(0.0, *last - distanceBefore);
        }
    }
    fill(missing.speedAvg,
         missing.speedMax,
         statisticsOf(asReals(fields.speedSamples.values())),
         fields.speedAvg,
         fields.speedMax);
    fill(missing.hrAverage,
         missing.hrMax,
         statisticsOf(asReals(fields.hrSamples.values())),
         fields.hrAverage,
         fields.hrMax);
    fill(missing.cadenceAverage,
         missing.cadenceMax,
         statisticsOf(asReals(fields.cadenceSamples.values())),
         fields.cadenceAverage,
         fields.cadenceMax);
    fill(missing.powerAverage,
         missing.powerMax,
         statisticsOf(asReals(fields.powerSamples.values())),
         fields.powerAverage,
         fields.powerMax);
    // Must follow the speed step above, as a speed just filled in also sets the pace.
    fields.paceAverage = training::calculatePaceFromSpeed(fields.speedAvg);
    fields.paceMax = training::calculatePaceFromSpeed(fields.speedMax);
    return Lap(std::move(fields));
}

} // namespace tavrolo::fit_parser
