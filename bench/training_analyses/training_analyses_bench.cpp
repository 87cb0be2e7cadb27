/*
 * Times two analyses on synthetic training data: climb detection along one long track, and route
 * similarity across a thousand sessions. Each benchmark builds its input ahead of the timing loop
 * and hands the result to DoNotOptimize, so the compiler can't drop the call being measured. The
 * input is the same from run to run of one build, as the track comes from a formula and the routes
 * from a fixed seed.
 */
#include "features/training/climbs/climb_detection.h"
#include "features/training/model/training_session.h"
#include "features/training/session_db_scan/session_db_scanner.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

namespace {

using tavrolo::common::DateTime;
using tavrolo::training::Coordinate;

// A flat ten-hour ride at 1 Hz: the profile on which a scan per start point is quadratic.
void climbsOfAFlatTenHourRide(benchmark::State &state)
{
    std::vector<tavrolo::climbs::ClimbPoint> points;
    points.reserve(36'000);
    const DateTime start = DateTime::utc(2025, 7, 1, 6);
    for (int second = 0; second < 36'000; ++second) {
        // The second value climbs from 40.0 to 40.6 and falls back at every seventh point, so the
        // track ripples without a lasting rise. The first value grows by 8 per second and reaches
        // 287,992 at the last point.
        points.push_back(
            {second * 8.0, 40.0 + (second % 7) * 0.1, start.add(std::chrono::seconds(second))});
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(tavrolo::climbs::detectClimbs(points));
    }
}

BENCHMARK(climbsOfAFlatTenHourRide)->Unit(benchmark::kMillisecond);

// 1,000 sessions of different routes across one city: no two alike, so every free session is
// compared with every other.
std::vector<tavrolo::training::TrainingSession> cityOfRoutes()
{
    // The constant seed keeps the routes equal between runs; a random one would make timings hard
    // to compare.
    std::mt19937 random(42);
    std::uniform_real_distribution<double> latitude(60.10, 60.30);
    std::uniform_real_distribution<double> longitude(24.70, 25.20);
    std::uniform_real_distribution<double> heading(-0.0004, 0.0004);
    const DateTime start = DateTime::utc(2025, 1, 1, 7);
    std::vector<tavrolo::training::TrainingSession> sessions;
    for (int i = 0; i < 1000; ++i) {
        tavrolo::training::PositionSeries::Builder positions;
        Coordinate at{latitude(random), longitude(random)};
        const double dLatitude = heading(random);
        // At 60 degrees north a degree of longitude is about half as long as one of latitude, so
        // doubling this step keeps east-west and north-south movement comparable on the ground.
        const double dLongitude = heading(random) * 2;
        for (int second = 0; second < 1800; ++second) {
            // The position is stored before it moves on, so second 0 holds the random start point
            // itself and second 1799 the last sample.
            positions.insert(start.add(std::chrono::seconds(second)), at);
            at = {at.latitude + dLatitude, at.longitude + dLongitude};
        }
        tavrolo::training::LapOptions lap;
        lap.positionSamples = std::move(positions).build();
        tavrolo::training::TrainingSubSessionOptions sub;
        sub.laps = {tavrolo::training::Lap(QStringLiteral("lap"),
                                           start,
                                           start.add(std::chrono::minutes(30)),
                                           std::chrono::minutes(30),
                                           lap)};
        tavrolo::training::TrainingSessionOptions options;
        options.sessions = {
            tavrolo::training::TrainingSubSession(QStringLiteral("sub"),
                                                  start,
                                                  start.add(std::chrono::minutes(30)),
                                                  std::chrono::minutes(30),
                                                  sub)};
        sessions.emplace_back(QString::number(i),
                              QStringLiteral("running"),
                              QStringLiteral("garmin"),
                              start,
                              start,
                              start.add(std::chrono::minutes(30)),
                              std::chrono::minutes(30),
                              options);
    }
    return sessions;
}

void routeSimilarityOverAThousandSessions(benchmark::State &state)
{
    const auto sessions = cityOfRoutes();
    for (auto _ : state) {
        // The scanner is constructed anew in each pass, so its construction is part of the
        // measured time.
        benchmark::DoNotOptimize(
            tavrolo::session_db_scan::SessionDBScanner(sessions).scanUsingRouteSimilarity());
    }
}

BENCHMARK(routeSimilarityOverAThousandSessions)->Unit(benchmark::kMillisecond);

} // namespace

// Expands to main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
