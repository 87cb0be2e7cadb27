/*
 * Builds a synthetic ride in memory from formulas over the running second, so every call gives the
 * same data and no recording has to be read. longRide fills four series builders for each lap,
 * turns them into laps, wraps the laps in one sub-session and that in the session it returns by
 * value. The two constants set the length, and a caller that needs the ride's duration can
 * multiply them instead of repeating the numbers.
 */
#pragma once

// A ten-hour recording with a position, a heart rate, an altitude and a distance every second
// (36,000 samples each in ten laps).
#include "features/training/model/lap.h"
#include "features/training/model/training_session.h"
#include "features/training/model/training_sub_session.h"

#include <chrono>
#include <cmath>

namespace tavrolo::bench {

using tavrolo::training::Lap;
using tavrolo::training::TrainingSession;

inline constexpr int lapCount = 10;
inline constexpr int secondsPerLap = 3600;

inline TrainingSession longRide()
{
    const auto start = tavrolo::common::DateTime::fromSecondsSinceEpoch(1740823200, true);
    std::vector<Lap> laps;
    for (int l = 0; l < lapCount; ++l) {
        // The builders are made anew for each lap because the build calls below consume them.
        tavrolo::training::PositionSeries::Builder positions;
        tavrolo::training::IntSeries::Builder heartRate;
        tavrolo::training::RealSeries::Builder altitude;
        tavrolo::training::RealSeries::Builder distance;
        positions.reserve(secondsPerLap);
        heartRate.reserve(secondsPerLap);
        altitude.reserve(secondsPerLap);
        distance.reserve(secondsPerLap);
        for (int s = 0; s < secondsPerLap; ++s) {
            // Counts from the start of the ride, not of the lap, so all series run on across lap
            // borders: lap 1 begins at second 3600, with distance 27000.
            const int second = l * secondsPerLap + s;
            const auto at = start.add(std::chrono::seconds(second));
            // The longitude grows with every sample, so the track keeps moving east and does not
            // cross itself; the latitude swing widens with time, up to about 0.0108 degrees at the
            // end.
            positions.insert(at,
                             {60.17 + 0.00003 * std::sin(second * 0.001) * second / 100.0,
                              24.94 + 0.00003 * second});
            // The cast cuts the sine part toward zero, which keeps the rate within 80 to 160.
            heartRate.insert(at, 120 + static_cast<std::int64_t>(40 * std::sin(second * 0.01)));
            altitude.insert(at, 40.0 + 20.0 * std::sin(second * 0.002));
            distance.insert(at, second * 7.5);
        }
        tavrolo::training::LapOptions options;
        options.positionSamples = std::move(positions).build();
        options.hrSamples = std::move(heartRate).build();
        options.altitudeSamples = std::move(altitude).build();
        options.distanceSamples = std::move(distance).build();
        // A lap ends where the next begins, one second after its own last sample: lap 0 covers 0
        // to 3600 and its last sample is at 3599.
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

} // namespace tavrolo::bench
