// A ten-hour recording with a position and a heart rate every second (36,000 positions in
// ten laps), cut into intensity pieces as the session map does on every source change.
#include "features/training/map/intensity_polylines.h"
#include "features/training/model/lap.h"
#include "features/training/model/training_sub_session.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

using tavrolo::training::Lap;
using tavrolo::training::TrainingSession;

constexpr int lapCount = 10;
constexpr int secondsPerLap = 3600;

TrainingSession longRide()
{
    const auto start = tavrolo::common::DateTime::fromSecondsSinceEpoch(1740823200, true);
    std::vector<Lap> laps;
    for (int l = 0; l < lapCount; ++l) {
        tavrolo::training::PositionSeries::Builder positions;
        tavrolo::training::IntSeries::Builder heartRate;
        positions.reserve(secondsPerLap);
        heartRate.reserve(secondsPerLap);
        for (int s = 0; s < secondsPerLap; ++s) {
            const int second = l * secondsPerLap + s;
            const auto at = start.add(std::chrono::seconds(second));
            positions.insert(at,
                             {60.17 + 0.00003 * std::sin(second * 0.001) * second / 100.0,
                              24.94 + 0.00003 * second});
            heartRate.insert(at, 120 + static_cast<std::int64_t>(40 * std::sin(second * 0.01)));
        }
        tavrolo::training::LapOptions options;
        options.positionSamples = std::move(positions).build();
        options.hrSamples = std::move(heartRate).build();
        const auto lapStart = start.add(std::chrono::seconds(l * secondsPerLap));
        laps.emplace_back(QStringLiteral("lap-%1").arg(l),
                          lapStart,
                          lapStart.add(std::chrono::seconds(secondsPerLap)),
                          std::chrono::seconds(secondsPerLap),
                          std::move(options));
    }
    tavrolo::training::TrainingSubSessionOptions sub;
    sub.laps = std::move(laps);
    const auto total = std::chrono::seconds(lapCount * secondsPerLap);
    const auto end = start.add(total);
    tavrolo::training::TrainingSessionOptions options;
    options.sessions.emplace_back(QStringLiteral("sub"), start, end, total, std::move(sub));
    return TrainingSession(QStringLiteral("ride"),
                           QStringLiteral("cycling"),
                           QStringLiteral("garmin"),
                           start,
                           start,
                           end,
                           total,
                           std::move(options));
}

void BM_IntensityPolylines36000Positions(benchmark::State &state)
{
    const TrainingSession ride = longRide();
    const auto &gradient = tavrolo::training_map::unifiedIntensityGradient();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tavrolo::training_map::buildIntensityPolylines(
            gradient, ride, tavrolo::training_map::IntensitySource::heartRate));
    }
}

BENCHMARK(BM_IntensityPolylines36000Positions)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
