/*
 * Times three operations on one large session: writing it as JSON, reading it back and comparing
 * two equal ones. longRecording makes the input from its sample count, which each benchmark takes
 * from its registered argument, and it runs before the timed loop so that building the session is
 * not measured.
 */
#include "features/training/model/model_json.h"
#include "features/training/model/training_session.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace tavrolo;
using namespace tavrolo::training;

// A session with one lap of `samples` one-second heart-rate, speed and position samples.
TrainingSession longRecording(std::int64_t samples)
{
    IntSeries::Builder heartRate;
    RealSeries::Builder speed;
    PositionSeries::Builder positions;
    const std::int64_t start = 1'700'000'000'000;
    // Heart rate cycles through 100 to 159 and speed through 3.0 to 3.6. The latitude rises by
    // 1e-5 per sample, from 60 to just under 61 for 100,000 samples; above 3,000,000 samples it
    // would pass 90 degrees.
    for (std::int64_t i = 0; i < samples; ++i) {
        const auto time = common::DateTime::fromMillisecondsSinceEpoch(start + i * 1000, true);
        heartRate.insert(time, 100 + i % 60);
        speed.insert(time, 3.0 + static_cast<double>(i % 7) / 10.0);
        positions.insert(time, Coordinate{60.0 + static_cast<double>(i) * 1e-5, 24.9});
    }
    LapOptions lap;
    lap.hrSamples = std::move(heartRate).build();
    lap.speedSamples = std::move(speed).build();
    lap.positionSamples = std::move(positions).build();
    const auto startTime = common::DateTime::fromMillisecondsSinceEpoch(start, true);
    // The end lies one second after the last sample, so the span equals the duration of `samples`
    // seconds given below.
    const auto endTime = common::DateTime::fromMillisecondsSinceEpoch(start + samples * 1000, true);
    TrainingSubSessionOptions part;
    part.laps = {
        Lap(QStringLiteral("lap"), startTime, endTime, std::chrono::seconds(samples), lap)};
    TrainingSessionOptions options;
    options.sessions = {TrainingSubSession(
        QStringLiteral("sub"), startTime, endTime, std::chrono::seconds(samples), part)};
    return TrainingSession(QStringLiteral("session"),
                           QStringLiteral("cycling"),
                           QStringLiteral("fit"),
                           startTime,
                           startTime,
                           endTime,
                           std::chrono::seconds(samples),
                           options);
}

void sessionToJson(benchmark::State &state)
{
    const TrainingSession session = longRecording(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(session.toJson());
    }
}

void sessionFromJson(benchmark::State &state)
{
    // The text is made once up front; the loop then times parsing it and building the session from
    // the map, as andThen goes on to fromMap after a successful parse.
    const std::string json = longRecording(state.range(0)).toJson();
    for (auto _ : state) {
        benchmark::DoNotOptimize(parseJsonMap(json).andThen(&TrainingSession::fromMap));
    }
}

void sessionEquality(benchmark::State &state)
{
    const TrainingSession a = longRecording(state.range(0));
    // Built separately from `a` but with the same content, so the comparison finds no early
    // difference to stop at and the longest case is measured.
    const TrainingSession b = longRecording(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(a == b);
    }
}

} // namespace

BENCHMARK(sessionToJson)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(sessionFromJson)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(sessionEquality)->Arg(100'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
