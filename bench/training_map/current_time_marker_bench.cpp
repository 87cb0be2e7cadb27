// The current-time marker over a ten-hour recording: what one pointer move on the charts costs,
// the lookups alone and with the marker moved on the map.
#include "bench/training_map/long_ride.h"
#include "screens/training/map/session_map_markers.h"
#include "screens/training/map/training_session_map.h"

#include <benchmark/benchmark.h>

namespace {

using tavrolo::bench::lapCount;
using tavrolo::bench::longRide;
using tavrolo::bench::secondsPerLap;
using tavrolo::training::TrainingSession;
using namespace tavrolo::training_map;

constexpr std::int64_t sessionMicros = std::int64_t{lapCount} * secondsPerLap * 1'000'000;

/// Pointer times that walk through the session in uneven steps, a third of a second apart.
tavrolo::common::DateTime pointerTime(const TrainingSession &ride, std::int64_t move)
{
    return ride.startTime().add(tavrolo::common::Microseconds((move * 333'337) % sessionMicros));
}

void BM_CurrentTimeMarkerLookup(benchmark::State &state)
{
    const TrainingSession ride = longRide();
    const CurrentTimeMarkerIndex index(ride, IntensitySource::heartRate);
    std::int64_t move = 0;
    for (auto _ : state) {
        const auto time = pointerTime(ride, ++move);
        benchmark::DoNotOptimize(index.position(time));
        benchmark::DoNotOptimize(index.label(time));
    }
}

BENCHMARK(BM_CurrentTimeMarkerLookup)->Unit(benchmark::kMicrosecond);

void BM_CurrentTimeMarkerOnTheMap(benchmark::State &state)
{
    const TrainingSession ride = longRide();
    TrainingSessionMap map({.session = ride}, nullptr, nullptr);
    map.resize(640, 420);
    map.setIntensitySource(IntensitySource::heartRate);
    map.setCurrentTime(ride.startTime());
    std::int64_t move = 0;
    for (auto _ : state)
        map.setCurrentTime(pointerTime(ride, ++move));
}

BENCHMARK(BM_CurrentTimeMarkerOnTheMap)->Unit(benchmark::kMicrosecond);

} // namespace
