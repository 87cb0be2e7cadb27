#pragma once

#include "common/date_time.h"
#include "features/training/model/training_session.h"
#include "session_rows.h"

#include <chrono>

// Small hand-made sessions for the save and read tests.
namespace tavrolo::training::testsessions {

using testrows::at;
using testrows::series;

/// A lap from `start` to `end` seconds after the base time (UTC), with heart-rate and speed
/// samples at its two ends.
inline Lap lap(const char *id, const char *subSessionId, std::int64_t start, std::int64_t end)
{
    LapFields f;
    f.id = QString::fromLatin1(id);
    f.subSessionId = QString::fromLatin1(subSessionId);
    f.startTime = at(start);
    f.endTime = at(end);
    f.duration = std::chrono::seconds(end - start);
    f.type = QStringLiteral("Running");
    f.totalDistance = 1000.0;
    f.hrSamples = series<std::int64_t>({{start, 120}, {end, 140}});
    f.speedSamples = series<double>({{start, 3.0}, {end, 4.0}});
    f.positionSamples = series<Coordinate>({{start, {60.1, 24.9}}, {end, {60.2, 24.8}}});
    return Lap(std::move(f));
}

inline TrainingSubSession
subSession(const char *id, std::int64_t start, std::int64_t end, std::vector<Lap> laps)
{
    TrainingSubSessionFields f;
    f.id = QString::fromLatin1(id);
    // Sub-session types are stored as given and read back lower-cased; producers give them so.
    f.type = QStringLiteral("running");
    f.startTime = at(start);
    f.endTime = at(end);
    f.duration = std::chrono::seconds(end - start);
    f.laps = std::move(laps);
    return TrainingSubSession(std::move(f));
}

/// A session of 2 sub-sessions with 3 laps each, 10 minutes per lap, offset +2 h.
inline TrainingSession session(const char *id, std::int64_t start = 0)
{
    TrainingSessionFields f;
    f.id = QString::fromLatin1(id);
    f.type = QStringLiteral("Running");
    f.integration = QStringLiteral("polar");
    f.startTime = at(start);
    f.endTime = at(start + 3600);
    f.date = common::DateTime::local(2024, 3, 5);
    f.duration = std::chrono::seconds(3600);
    f.startTimeUtcOffset = 7200;
    f.totalDistance = 6000.0;
    f.hrAverage = 130;
    for (int s = 0; s < 2; ++s) {
        const std::int64_t subStart = start + s * 1800;
        std::vector<Lap> laps;
        for (int l = 0; l < 3; ++l) {
            const QByteArray lapId = QByteArray(id) + "-lap-" + QByteArray::number(s * 3 + l);
            const QByteArray subId = QByteArray(id) + "-sub-" + QByteArray::number(s);
            laps.push_back(lap(lapId.constData(),
                               subId.constData(),
                               subStart + l * 600,
                               subStart + l * 600 + 600));
        }
        const QByteArray subId = QByteArray(id) + "-sub-" + QByteArray::number(s);
        f.sessions.push_back(
            subSession(subId.constData(), subStart, subStart + 1800, std::move(laps)));
    }
    return TrainingSession(std::move(f));
}

} // namespace tavrolo::training::testsessions
