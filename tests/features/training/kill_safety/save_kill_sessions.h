#pragma once

#include "common/date_time.h"
#include "features/training/model/training_session.h"

#include <chrono>
#include <vector>

// The sessions the kill test saves: each a lap of 1 Hz heart rate and speed, a length of its own.
namespace tavrolo::savekill {

/// The sessions saved together as one import after the single saves.
inline constexpr int importSize = 4;

inline QString sessionId(int index)
{
    return QStringLiteral("kill-%1").arg(index);
}

inline int samplesOf(int index)
{
    return 300 + 13 * index;
}

/// The sessions of a long history, saved in imports of this many.
inline constexpr int historyImportSize = 30;
/// An hour at 1 Hz.
inline constexpr int historySamples = 3'600;

inline training::TrainingSession session(int index, int count)
{
    const common::DateTime start =
        common::DateTime::utc(2024, 1, 1, 7)
            .add(std::chrono::hours(static_cast<std::int64_t>(index) * 24));
    std::vector<std::int64_t> micros;
    std::vector<std::int64_t> heartRate;
    std::vector<double> speed;
    for (int i = 0; i < count; ++i) {
        micros.push_back(start.microsecondsSinceEpoch() + std::int64_t{i} * 1'000'000);
        heartRate.push_back(120 + i % 40);
        speed.push_back(3.0 + (i % 10) * 0.1);
    }
    const QString id = sessionId(index);
    const common::DateTime end = start.add(std::chrono::seconds(count));
    training::LapFields lap;
    lap.id = id + QStringLiteral("-lap");
    lap.subSessionId = id + QStringLiteral("-sub");
    lap.startTime = start;
    lap.endTime = end;
    lap.duration = std::chrono::seconds(count);
    lap.type = QStringLiteral("Running");
    lap.hrSamples = training::IntSeries::fromColumns(micros, heartRate, true);
    lap.speedSamples = training::RealSeries::fromColumns(micros, speed, true);
    training::TrainingSubSessionFields sub;
    sub.id = lap.subSessionId;
    sub.type = QStringLiteral("running");
    sub.startTime = start;
    sub.endTime = end;
    sub.duration = lap.duration;
    sub.laps.emplace_back(std::move(lap));
    training::TrainingSessionFields f;
    f.id = id;
    f.type = QStringLiteral("Running");
    f.integration = QStringLiteral("garmin");
    f.startTime = start;
    f.endTime = end;
    f.date = start.toLocal();
    f.duration = sub.duration;
    f.sessions.emplace_back(std::move(sub));
    return training::TrainingSession(std::move(f));
}

inline training::TrainingSession session(int index)
{
    return session(index, samplesOf(index));
}

} // namespace tavrolo::savekill
