/*
 * Fills the summary of a sub-session or session from its stored columns and, where those are
 * missing, from the joined samples of its laps. Laps are added one by one to a union of builders,
 * which is then turned into finished series and passed on with the stored values. Each group of
 * values starts from what is stored, with 0 for an absent column, and is overwritten only when its
 * average is missing and samples exist. Speed and pace follow different rules for the two levels,
 * and pace relies on the maximum speed worked out before it.
 */
#include "features/training/data/internal/summary_derivation.h"

#include "features/training/data/read_values.h"
#include "features/training/model/number_list.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::training::internal {

namespace {

// Sorts indices rather than the series itself, and only when it is not ascending already. The sort
// is stable, so samples with equal times keep their order.
template<typename V>
std::vector<double> valuesInTimeOrder(const TimeSeries<V> &series)
{
    std::vector<std::size_t> order(series.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    if (!series.isAscending()) {
        const auto micros = series.micros();
        std::stable_sort(order.begin(), order.end(), [&micros](std::size_t a, std::size_t b) {
            return micros[a] < micros[b];
        });
    }
    std::vector<double> values;
    values.reserve(order.size());
    for (const std::size_t index : order) {
        values.push_back(static_cast<double>(series.valueAt(index)));
    }
    return values;
}

// The average decides for both values: when it is missing, the maximum is taken from the samples
// too, even over a stored one, so the two describe the same data.
void deriveAverageAndMax(const std::optional<double> &storedAverage,
                         const std::optional<double> &storedMax,
                         const RealSeries &samples,
                         double &average,
                         double &maximum)
{
    average = storedAverage.value_or(0.0);
    maximum = storedMax.value_or(0.0);
    if (isMissing(storedAverage) && !samples.isEmpty()) {
        const std::vector<double> values = valuesInTimeOrder(samples);
        average = getAverageForNumberList(values);
        maximum = getMaxForNumberList(values);
    }
}

void deriveAltitude(const StoredSummary &stored, const RealSeries &altitude, Summary &out)
{
    out.altitudeAverage = stored.altitudeAverage.value_or(0.0);
    out.altitudeMax = stored.altitudeMax.value_or(0.0);
    out.altitudeMin = stored.altitudeMin.value_or(0.0);
    out.ascentTotal = stored.ascentTotal.value_or(0.0);
    out.descentTotal = stored.descentTotal.value_or(0.0);
    // The altitude average decides for the whole group: once it is stored, the other four values
    // stay as stored or 0.
    if (!isMissing(stored.altitudeAverage) || altitude.isEmpty()) {
        return;
    }
    const std::vector<double> values = valuesInTimeOrder(altitude);
    out.altitudeAverage = getAverageForNumberList(values);
    out.altitudeMax = *std::max_element(values.begin(), values.end());
    out.altitudeMin = *std::min_element(values.begin(), values.end());
    out.ascentTotal = 0.0;
    out.descentTotal = 0.0;
    // Sums rises and falls between neighbours, which is why time order matters: 100, 105, 102, 110
    // gives an ascent of 5 + 8 = 13 and a descent of 3. A single sample gives 0 for both.
    for (std::size_t i = 1; i < values.size(); ++i) {
        const double step = values[i] - values[i - 1];
        (step > 0 ? out.ascentTotal : out.descentTotal) += std::abs(step);
    }
}

// Needs out.speedMax to be final already, since the best pace is worked out from it. A session
// without pace samples takes the same path as a sub-session.
void derivePace(const StoredSummary &stored, const Series &series, Level level, Summary &out)
{
    if (level == Level::Session && !series.pace.isEmpty()) {
        const std::vector<double> paces = valuesInTimeOrder(series.pace);
        // The stored average is the pace of the session's average speed, as the import gave
        // it; the mean of the sample paces weighs every stop far above its distance, so it
        // stands in only when the row has none.
        if (isMissing(stored.paceAverage)) {
            const double average = getAverageForNumberList(paces);
            // An infinite mean is replaced by 0, so it never reaches the summary.
            out.paceAverage = std::isinf(average) ? 0.0 : average;
        } else {
            out.paceAverage = *stored.paceAverage;
        }
        out.paceMax = bestPace(out.speedMax, paces);
        return;
    }
    out.paceAverage = stored.paceAverage.value_or(0.0);
    // Provisional value from the speed alone; it stands unless paces can be derived from the speed
    // samples below.
    out.paceMax = bestPace(out.speedMax, {});
    if (!isMissing(stored.paceAverage) || series.metricSpeed.isEmpty()) {
        return;
    }
    std::vector<double> positive;
    for (const double speed : series.metricSpeed.values()) {
        const double pace = calculatePaceFromSpeed(speed);
        // Leaves out zero, negative and NaN paces, so they do not distort the mean.
        if (pace > 0) {
            positive.push_back(pace);
        }
    }
    if (positive.empty()) {
        return;
    }
    out.paceAverage = getAverageForNumberList(positive);
    out.paceMax = bestPace(out.speedMax, positive);
}

} // namespace

// Has to be called in lap order for the later lap to win at a shared instant. The metric speed
// comes from the mapped lap itself, not from the lap's own fields.
void SampleUnion::add(const MappedLap &mapped)
{
    const LapFields &lap = mapped.lap.fields();
    addSeries(hr, lap.hrSamples);
    addSeries(altitude, lap.altitudeSamples);
    addSeries(cadence, lap.cadenceSamples);
    addSeries(power, lap.powerSamples);
    addSeries(pace, lap.paceSamples);
    addSeries(metricSpeed, mapped.metricSpeedSamples);
}

// Consumes the union. The order must match the members of Series: five of them share one type, so
// a swapped pair would still compile.
Series Series::of(SampleUnion &&u)
{
    return {std::move(u.hr).build(),
            std::move(u.altitude).build(),
            std::move(u.cadence).build(),
            std::move(u.power).build(),
            std::move(u.pace).build(),
            std::move(u.metricSpeed).build()};
}

Summary deriveSummary(const StoredSummary &stored, const Series &series, Level level)
{
    Summary out;
    out.speedAvg = stored.speedAvg.value_or(0.0);
    out.speedMax = stored.speedMax.value_or(0.0);
    if (!series.metricSpeed.isEmpty()) {
        const std::vector<double> speeds = valuesInTimeOrder(series.metricSpeed);
        // A sub-session replaces both speeds or neither, depending on the average, while a session
        // checks each by itself. With a stored average of 3.0, no stored maximum and samples
        // peaking at 5.0, a session gets the maximum 5.0 and a sub-session 0.0.
        if (level == Level::SubSession) {
            if (isMissing(stored.speedAvg)) {
                out.speedAvg = getAverageForNumberList(speeds);
                out.speedMax = getMaxForNumberList(speeds);
            }
        } else {
            if (isMissing(stored.speedAvg)) {
                out.speedAvg = getAverageForNumberList(speeds);
            }
            if (isMissing(stored.speedMax)) {
                out.speedMax = getMaxForNumberList(speeds);
            }
        }
    }
    deriveAverageAndMax(stored.cadenceAverage,
                        stored.cadenceMax,
                        series.cadence,
                        out.cadenceAverage,
                        out.cadenceMax);
    deriveAverageAndMax(
        stored.powerAverage, stored.powerMax, series.power, out.powerAverage, out.powerMax);
    out.hrAverage = stored.hrAverage.value_or(0);
    out.hrMax = stored.hrMax.value_or(0);
    if (isMissing(stored.hrAverage) && !series.hr.isEmpty()) {
        const std::vector<double> values = valuesInTimeOrder(series.hr);
        // Heart rates are whole numbers and get cut, not rounded: samples of 140 and 145 average
        // 142.5 and give 142.
        out.hrAverage = static_cast<std::int64_t>(std::trunc(getAverageForNumberList(values)));
        out.hrMax = static_cast<std::int64_t>(std::trunc(getMaxForNumberList(values)));
    }
    deriveAltitude(stored, series.altitude, out);
    // Must follow the speed block above, whose maximum it reads from out.
    derivePace(stored, series, level, out);
    out.totalDistance = stored.totalDistance.value_or(0.0);
    return out;
}

} // namespace tavrolo::training::internal
