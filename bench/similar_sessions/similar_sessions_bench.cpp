/*
 * Times the ranking of 365 made-up sessions against one target session. Each session is built from
 * its index alone, so repeated runs rank the same data. All of them are built before the timed
 * loop, which keeps the cost of making 366 tracks out of the measured time.
 */
#include "features/training/similar_sessions/similar_sessions.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

using tavrolo::training::Coordinate;
using tavrolo::training::TrainingSession;

// A two-hour session with one position a second along a wobbling line.
TrainingSession sessionWithTrack(int index)
{
    tavrolo::training::TrainingSessionFields f;
    f.id = QStringLiteral("session-") + QString::number(index);
    f.type = QStringLiteral("running");
    // Starts lie 86,400 seconds apart per index, so candidate 365 starts 365 days after the
    // target.
    f.startTime =
        tavrolo::common::DateTime::fromSecondsSinceEpoch(1'700'000'000 + index * 86'400, true);
    f.endTime = f.startTime.add(std::chrono::seconds(7200));
    f.duration = std::chrono::seconds(7200 + index % 600);
    f.totalDistance = 20'000.0 + index % 500;
    f.hrAverage = 140 + index % 10;
    tavrolo::training::PositionSeries::Builder positions;
    for (int s = 0; s < 7200; ++s) {
        const double t = s / 7200.0;
        // Latitude climbs from 60.0 to about 60.1. The index only shifts the sine's phase, so two
        // tracks differ by at most 0.002 degrees of latitude, roughly 220 m.
        positions.insert(
            f.startTime.add(std::chrono::seconds(s)),
            Coordinate{60.0 + 0.1 * t + 0.001 * std::sin(index + s * 0.01), 25.0 + 0.05 * t});
    }
    tavrolo::training::LapFields lap;
    lap.id = f.id + QStringLiteral("-lap");
    lap.subSessionId = f.id + QStringLiteral("-sub");
    lap.startTime = f.startTime;
    lap.endTime = f.endTime;
    lap.positionSamples = std::move(positions).build();
    tavrolo::training::TrainingSubSessionFields sub;
    // Read from lap before lap is moved into sub below, so both carry the same id.
    sub.id = lap.subSessionId;
    sub.startTime = f.startTime;
    sub.endTime = f.endTime;
    sub.laps.emplace_back(std::move(lap));
    f.sessions.emplace_back(std::move(sub));
    return TrainingSession(std::move(f));
}

// Scoring and ranking a year of two-hour sessions against one target.
void rankYearOfSessions(benchmark::State &state)
{
    const TrainingSession target = sessionWithTrack(0);
    std::vector<TrainingSession> candidates;
    for (int i = 1; i <= 365; ++i) {
        candidates.push_back(sessionWithTrack(i));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tavrolo::similar_sessions::rankSimilarSessions(target, candidates, {}));
    }
}

BENCHMARK(rankYearOfSessions)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
