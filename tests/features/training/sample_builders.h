/*
 * Builds small training recordings for tests from plain numbers. Time offsets in seconds become
 * absolute times from one fixed start, which the series, laps, sub-sessions and session share, so
 * their times can be compared directly. The series helpers feed a builder and then use it up, and
 * sessionOf wraps lists of laps into sub-sessions and a session.
 */
#pragma once

#include "common/date_time.h"
#include "features/training/model/lap.h"
#include "features/training/model/time_series.h"
#include "features/training/model/training_session.h"
#include "features/training/model/training_sub_session.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace tavrolo::training::testing {

/// 1 March 2025 10:00 UTC, the start of every hand-made recording.
inline common::DateTime recordingStart()
{
    return common::DateTime::fromSecondsSinceEpoch(1740823200, true);
}

// Anything below a microsecond is cut off by the cast. Negative offsets give times before the
// start.
inline common::DateTime atSecond(double seconds)
{
    return recordingStart().add(
        common::Microseconds(static_cast<std::int64_t>(seconds * 1'000'000.0)));
}

/// Samples at the given offsets (seconds) with the given values.
template<typename V>
TimeSeries<V> seriesAt(const std::vector<double> &seconds, const std::vector<V> &values)
{
    typename TimeSeries<V>::Builder builder;
    // `values` must be at least as long as `seconds`; surplus values are ignored.
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        builder.insert(atSecond(seconds[i]), values[i]);
    }
    return std::move(builder).build();
}

/// `count` samples every `step` seconds from the start, valued by `value(index)`.
template<typename V>
TimeSeries<V>
regularSeries(std::size_t count, double step, const std::function<V(std::size_t)> &value)
{
    typename TimeSeries<V>::Builder builder;
    builder.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Multiplying the index by the step keeps rounding errors from adding up. Three samples
        // with a step of 0.5 lie at 0, 0.5 and 1 s, so the last is at (count - 1) * step.
        builder.insert(atSecond(static_cast<double>(i) * step), value(i));
    }
    return std::move(builder).build();
}

// The type is passed on explicitly because the compiler cannot deduce it from a lambda given for a
// std::function.
template<typename V>
TimeSeries<V> constantSeries(std::size_t count, double step, V value)
{
    return regularSeries<V>(count, step, [value](std::size_t) { return value; });
}

// Each lap begins at the recording start, so several of them overlap instead of following one
// another.
inline Lap lapOf(std::int64_t durationSeconds, LapOptions options)
{
    const auto duration = std::chrono::seconds(durationSeconds);
    return Lap(QStringLiteral("lap"),
               recordingStart(),
               recordingStart().add(duration),
               duration,
               std::move(options));
}

// Makes one sub-session per inner list, and none when the outer list is empty. Each one spans the
// whole session, whatever its laps add up to.
inline TrainingSession sessionOf(const QString &type,
                                 std::int64_t durationSeconds,
                                 std::vector<std::vector<Lap>> lapsPerSubSession,
                                 std::vector<QString> subSessionTypes = {})
{
    const auto duration = std::chrono::seconds(durationSeconds);
    const auto end = recordingStart().add(duration);
    std::vector<TrainingSubSession> subSessions;
    for (std::size_t i = 0; i < lapsPerSubSession.size(); ++i) {
        TrainingSubSessionOptions options;
        // Missing types fall back to the session's: with two lap lists and one type given, "sub-0"
        // gets that type and "sub-1" the session's.
        options.type = i < subSessionTypes.size() ? subSessionTypes[i] : type;
        options.laps = std::move(lapsPerSubSession[i]);
        subSessions.emplace_back(
            QStringLiteral("sub-%1").arg(i), recordingStart(), end, duration, std::move(options));
    }
    TrainingSessionOptions options;
    options.sessions = std::move(subSessions);
    return TrainingSession(QStringLiteral("session-1"),
                           type,
                           QStringLiteral("garmin"),
                           recordingStart(),
                           recordingStart(),
                           end,
                           duration,
                           std::move(options));
}

} // namespace tavrolo::training::testing
