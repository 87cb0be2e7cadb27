/*
 * Builds a one-hour training session in memory from a small description, so that benchmarks can
 * differ in names, distance and sample values but share one shape. The three callbacks are asked
 * once for each second, and their answers become columns over one common time column. The session
 * is then assembled from the inside out: the lap takes the series, the sub-session takes the lap
 * and the session takes the sub-session.
 */
#pragma once

#include "common/date_time.h"
#include "features/training/model/training_session.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace tavrolo::bench {

/// The samples of each series of a generated hour: one a second.
inline constexpr int generatedHourSamples = 3'600;

/// What differs between the generated hours of training: names, types, distance and the samples
/// of each second.
struct GeneratedHour
{
    QString id;
    common::DateTime start;
    QString lapType;
    QString subSessionType;
    QString sessionType;
    // Not derived from speedAt, so the caller keeps the two in step: a steady 3.0 over 3,600
    // seconds makes 10,800.
    double totalDistance = 0;
    // All three callbacks must be set, since calling an empty std::function throws. They receive 0
    // to 3,599.
    std::function<std::int64_t(int second)> heartRateAt;
    std::function<double(int second)> speedAt;
    std::function<double(int second)> powerAt;
};

/// One hour of training from Garmin in one lap of one sub-session, with heart rate, speed,
/// power and a position every second.
inline training::TrainingSession generatedHourOfTraining(const GeneratedHour &hour)
{
    constexpr int seconds = generatedHourSamples;
    std::vector<std::int64_t> micros(seconds);
    std::vector<std::int64_t> heartRate(seconds);
    std::vector<double> speed(seconds);
    std::vector<double> power(seconds);
    std::vector<training::Coordinate> positions(seconds);
    for (int i = 0; i < seconds; ++i) {
        const auto u = static_cast<std::size_t>(i);
        // The product is taken in 64 bits because a 32-bit int would overflow from second 2,148
        // on.
        micros[u] = hour.start.microsecondsSinceEpoch() + std::int64_t{i} * 1'000'000;
        heartRate[u] = hour.heartRateAt(i);
        speed[u] = hour.speedAt(i);
        power[u] = hour.powerAt(i);
        positions[u] = training::Coordinate{60.1 + i * 1e-5, 24.9 + i * 1e-5};
    }
    training::LapFields lap;
    lap.id = hour.id + QStringLiteral("-lap");
    lap.subSessionId = hour.id + QStringLiteral("-sub");
    lap.startTime = hour.start;
    // The end lies one second after the last sample, which is at second 3,599.
    lap.endTime = hour.start.add(std::chrono::hours(1));
    lap.duration = std::chrono::hours(1);
    lap.type = hour.lapType;
    lap.totalDistance = hour.totalDistance;
    lap.hrSamples = training::IntSeries::fromColumns(micros, heartRate, true);
    lap.speedSamples = training::RealSeries::fromColumns(micros, speed, true);
    lap.powerSamples = training::RealSeries::fromColumns(micros, power, true);
    lap.positionSamples = training::PositionSeries::fromColumns(micros, positions, true);
    training::TrainingSubSessionFields sub;
    // The sub-session copies its id and times from the lap, so these lines must stay ahead of the
    // move of the lap below. The session does the same with the sub-session.
    sub.id = lap.subSessionId;
    sub.type = hour.subSessionType;
    sub.startTime = lap.startTime;
    sub.endTime = lap.endTime;
    sub.duration = lap.duration;
    sub.laps.emplace_back(std::move(lap));
    training::TrainingSessionFields f;
    f.id = hour.id;
    f.type = hour.sessionType;
    f.integration = QStringLiteral("garmin");
    f.startTime = sub.startTime;
    f.endTime = sub.endTime;
    // The local date can differ from the UTC one when the start is near midnight.
    f.date = hour.start.toLocal();
    f.duration = sub.duration;
    f.totalDistance = hour.totalDistance;
    f.sessions.emplace_back(std::move(sub));
    return training::TrainingSession(std::move(f));
}

} // namespace tavrolo::bench
