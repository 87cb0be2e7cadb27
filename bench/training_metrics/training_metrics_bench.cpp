// Targets: effort scores with normalized power of a 10 h 1 Hz lap within 10 ms; the power
// curve of 4 h within 5 ms and of 24 h within 30 ms; the efficiency values of a session
// within 20 ms.
#include "features/training/efficiency/efficiency_session_calculator.h"
#include "features/training/effort/training_load_calculator.h"
#include "features/training/model/lap.h"
#include "features/training/model/training_session.h"
#include "features/training/model/training_sub_session.h"
#include "features/training/power_curve/power_curve_mmp_calculator.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace tavrolo;
using namespace tavrolo::training;

// Shared origin of all series, laps and sessions below, so sample times and lap bounds line up
// exactly.
const common::DateTime start = common::DateTime::fromSecondsSinceEpoch(1740823200, true);

// Samples value(i) at start + i seconds for i from 0 to `seconds`, both ends included. The series
// therefore has one sample more than the duration in seconds: 14400 gives 14401, the last one on
// the lap's end time.
template<typename V, typename F>
TimeSeries<V> everySecond(std::int64_t seconds, F value)
{
    typename TimeSeries<V>::Builder builder;
    builder.reserve(static_cast<std::size_t>(seconds) + 1);
    for (std::int64_t i = 0; i <= seconds; ++i) {
        builder.insert(start.add(std::chrono::seconds(i)), value(i));
    }
    return std::move(builder).build();
}

// Swings between 120 and 280 with a period of about 232 seconds (2π · 37), so averages over short
// and long windows differ.
RealSeries ridePower(std::int64_t seconds)
{
    return everySecond<double>(seconds, [](std::int64_t i) {
        return 200.0 + 80.0 * std::sin(static_cast<double>(i) / 37.0);
    });
}

// The heart rate climbs by one every 600 seconds from 130 to 159 and falls back to 130 after 18000
// seconds; the pace is a sawtooth from 300 to 359 that repeats each minute. All three series share
// the same sample times.
Lap rideLap(std::int64_t seconds)
{
    LapOptions options;
    options.type = QStringLiteral("cycling");
    options.powerSamples = ridePower(seconds);
    options.hrSamples = everySecond<std::int64_t>(
        seconds, [](std::int64_t i) { return std::int64_t{130 + (i / 600) % 30}; });
    options.paceSamples = everySecond<double>(
        seconds, [](std::int64_t i) { return 300.0 + static_cast<double>(i % 60); });
    const auto duration = std::chrono::seconds(seconds);
    return Lap(QStringLiteral("lap"), start, start.add(duration), duration, std::move(options));
}

void effortScoresAndNormalizedPower(benchmark::State &state)
{
    // Built before the loop, so the time measured is that of the two calculations and not of
    // making 36001 samples per series.
    const Lap lap = rideLap(10 * 3600);
    const AthleteSettings settings = AthleteSettings::defaultSettings();
    for (auto _ : state) {
        benchmark::DoNotOptimize(TrainingLoadCalculator::calculateEffortForLap(lap, settings));
        benchmark::DoNotOptimize(
            TrainingLoadCalculator::calculateNormalizedPowerPublic(lap.powerSamples()));
    }
}

BENCHMARK(effortScoresAndNormalizedPower)->Unit(benchmark::kMillisecond);

void powerCurve(benchmark::State &state)
{
    // The benchmark argument is a length in hours: 4 gives 14401 samples and 24 gives 86401.
    const RealSeries power = ridePower(state.range(0) * 3600);
    for (auto _ : state) {
        benchmark::DoNotOptimize(PowerCurveMmpCalculator::calculate(
            power, QStringLiteral("s"), start, QStringLiteral("cycling")));
    }
}

BENCHMARK(powerCurve)->Arg(4)->Arg(24)->Unit(benchmark::kMillisecond);

void efficiencyMetrics(benchmark::State &state)
{
    TrainingSubSessionOptions sub;
    sub.type = QStringLiteral("running");
    // The braces copy the lap into the vector, and the sub-session is copied again further down;
    // both happen before the timed loop and do not count.
    sub.laps = {rideLap(4 * 3600)};
    const auto duration = std::chrono::seconds(4 * 3600);
    TrainingSessionOptions options;
    options.sessions = {
        TrainingSubSession(QStringLiteral("sub"), start, start.add(duration), duration, sub)};
    const TrainingSession session(QStringLiteral("s"),
                                  QStringLiteral("running"),
                                  QStringLiteral("garmin"),
                                  start,
                                  start,
                                  start.add(duration),
                                  duration,
                                  options);
    for (auto _ : state) {
        benchmark::DoNotOptimize(computeEfficiencyMetricsForSession(session));
    }
}

BENCHMARK(efficiencyMetrics)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
