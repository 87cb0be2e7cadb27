#pragma once

#include "features/training/model/training_session.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavrolo::routes::testing {

using common::DateTime;
using training::Coordinate;

inline const DateTime sessionStart = DateTime::utc(2025, 6, 1, 8);

/// Metres per degree of longitude on the equator of WGS-84.
inline constexpr double metersPerEquatorDegree = 111319.490793;

/// A point on the equator `meters` east of (0, 0), `north` metres north of it (roughly).
inline Coordinate east(double meters, double north = 0.0)
{
    return {north / 110574.0, meters / metersPerEquatorDegree};
}

/// `count` points along the equator, `stepMeters` apart, from `fromMeters`.
inline std::vector<Coordinate> equatorLine(int count, double stepMeters, double fromMeters = 0.0)
{
    std::vector<Coordinate> points;
    for (int i = 0; i < count; ++i)
        points.push_back(east(fromMeters + i * stepMeters));
    return points;
}

/// Samples of a lap other than positions, one value per position.
struct LapChannels
{
    std::vector<std::int64_t> heartRates;
    std::vector<double> speeds;
};

/// A lap whose position i lies at `fromMicros + i * stepMicros` after the session start.
inline training::Lap lapOf(const std::vector<Coordinate> &positions,
                           std::int64_t stepMicros = 1'000'000,
                           std::int64_t fromMicros = 0,
                           const LapChannels &channels = {})
{
    training::PositionSeries::Builder track;
    training::IntSeries::Builder heartRates;
    training::RealSeries::Builder speeds;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const DateTime time = sessionStart.add(
            common::Microseconds(fromMicros + static_cast<std::int64_t>(i) * stepMicros));
        track.insert(time, positions[i]);
        if (i < channels.heartRates.size())
            heartRates.insert(time, channels.heartRates[i]);
        if (i < channels.speeds.size())
            speeds.insert(time, channels.speeds[i]);
    }
    training::LapOptions options;
    options.positionSamples = std::move(track).build();
    options.hrSamples = std::move(heartRates).build();
    options.speedSamples = std::move(speeds).build();
    return training::Lap(QStringLiteral("lap"), sessionStart, sessionStart, {}, options);
}

inline training::TrainingSession sessionOf(std::vector<std::vector<training::Lap>> subSessionLaps,
                                           const QString &id = QStringLiteral("session"),
                                           const QString &type = QStringLiteral("running"))
{
    std::vector<training::TrainingSubSession> subSessions;
    for (auto &laps : subSessionLaps) {
        training::TrainingSubSessionOptions options;
        options.laps = std::move(laps);
        subSessions.emplace_back(
            QStringLiteral("sub"), sessionStart, sessionStart, common::Microseconds{}, options);
    }
    training::TrainingSessionOptions options;
    options.sessions = std::move(subSessions);
    return training::TrainingSession(id,
                                     type,
                                     QStringLiteral("garmin"),
                                     sessionStart,
                                     sessionStart,
                                     sessionStart,
                                     common::Microseconds{},
                                     options);
}

/// A session of one lap over the positions, one per second.
inline training::TrainingSession trackSession(const std::vector<Coordinate> &positions,
                                              const QString &id = QStringLiteral("session"),
                                              const QString &type = QStringLiteral("running"))
{
    return sessionOf({{lapOf(positions)}}, id, type);
}

} // namespace tavrolo::routes::testing
