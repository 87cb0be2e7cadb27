// A ten-hour recording cut into intensity pieces, as the session map does on every source
// change.
#include "bench/training_map/long_ride.h"
#include "screens/training/map/intensity_polylines.h"

#include <benchmark/benchmark.h>

namespace {

using tavrolo::bench::longRide;
using tavrolo::training::TrainingSession;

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
