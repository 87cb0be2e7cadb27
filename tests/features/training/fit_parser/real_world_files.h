#pragma once

// Two recordings of devices other than Garmin's, made with the codec's file builder in the shape
// the recorded files have: which fields their messages hold and lack, where their records lie,
// and their timer events. Values in profile units (date-times as Unix milliseconds).

#include "built_activity.h"

#include <cstdint>

namespace tavrolo::fit_parser::testing {

constexpr std::uint16_t kEventMessage = 21;

namespace real_world {

// 2024-05-01 10:00:00 UTC.
constexpr std::int64_t kStart = 1714557600000;
constexpr std::int64_t kSecond = 1000;

/// Lap without times: the head unit was left on for four weeks.
constexpr std::int64_t kLongElapsedSeconds = 2'412'583;
constexpr std::int64_t kLongTimerSeconds = 7'373;
constexpr double kLongDistance = 56'900.0;
constexpr std::int64_t kFourWeeks = 28LL * 24 * 3600 * kSecond;
/// Its records: 1,801 at 130 bpm over the first hour, then 1,898 at 150 bpm over the last
/// 3,773 s before four weeks had passed (the two stretches make the timer time).
constexpr std::size_t kFirstStretchRecords = 1'801;
constexpr std::size_t kLastStretchRecords = 1'898;
constexpr std::int64_t kFirstStretchSeconds = 3'600;
constexpr std::int64_t kLastStretchSeconds = kLongTimerSeconds - kFirstStretchSeconds;
constexpr double kFirstStretchDistance = 28'000.0;
constexpr std::int64_t kLapCalories = 1'450;

/// File without a file type: a ride of 658 s, 3.6 km, whose 3,279 records cover 11 minutes.
constexpr std::int64_t kShortElapsedSeconds = 658;
constexpr double kShortDistance = 3'600.0;
constexpr std::size_t kShortRecords = 3'279;
constexpr std::int64_t kShortRecordSeconds = 660;

} // namespace real_world

inline void addTimerEvent(BuiltActivity &file, std::int64_t atMillis, std::int64_t eventType)
{
    // event timer (0); event_type start (0) or stop_all (4).
    file.add(kEventMessage, {{253, atMillis}, {0, std::int64_t{0}}, {1, eventType}});
}

// `count` records spread evenly over whole seconds from `fromMillis` to `toMillis`, their
// distance rising evenly from `fromDistance` to `toDistance`.
inline void addStretch(BuiltActivity &file,
                       std::int64_t fromMillis,
                       std::int64_t toMillis,
                       std::size_t count,
                       double fromDistance,
                       double toDistance,
                       std::int64_t heartRate)
{
    const std::int64_t seconds = (toMillis - fromMillis) / real_world::kSecond;
    for (std::size_t i = 0; i < count; ++i) {
        const auto step = static_cast<std::int64_t>(i);
        const auto last = static_cast<std::int64_t>(count - 1);
        const std::int64_t at = fromMillis + step * seconds / last * real_world::kSecond;
        const double distance =
            fromDistance
            + (toDistance - fromDistance) * static_cast<double>(step) / static_cast<double>(last);
        file.add(kRecordMessage, {{253, at}, {3, heartRate}, {5, distance}, {6, 8.0}});
    }
}

/// A cycling recording from a head unit left on for four weeks: a session whose timestamp
/// equals its start, with 2,412,583 s elapsed and 7,373 s on the timer, and one lap that holds
/// only its timestamp (the session's start), event, event type and calories.
inline BuiltActivity lapWithoutTimesFile()
{
    using namespace real_world;
    BuiltActivity file;
    // bryton (267), a head unit of its own.
    file.add(kFileIdMessage,
             {{0, std::int64_t{4}}, {1, std::int64_t{267}}, {2, std::int64_t{1}}, {4, kStart}});
    addTimerEvent(file, kStart, 0);
    addStretch(file,
               kStart,
               kStart + kFirstStretchSeconds * kSecond,
               kFirstStretchRecords,
               0.0,
               kFirstStretchDistance,
               130);
    addTimerEvent(file, kStart + kFirstStretchSeconds * kSecond, 4);
    const std::int64_t lastStretch = kStart + kFourWeeks - kLastStretchSeconds * kSecond;
    addTimerEvent(file, lastStretch, 0);
    addStretch(file,
               lastStretch,
               kStart + kFourWeeks,
               kLastStretchRecords,
               kFirstStretchDistance,
               kLongDistance,
               150);
    addTimerEvent(file, kStart + kFourWeeks, 4);
    // event lap (9), event_type stop (1).
    file.add(kLapMessage,
             {{253, kStart}, {0, std::int64_t{9}}, {1, std::int64_t{1}}, {11, kLapCalories}});
    file.add(kSessionMessage,
             {{253, kStart},
              {2, kStart},
              {5, std::int64_t{2}},
              {7, static_cast<double>(kLongElapsedSeconds)},
              {8, static_cast<double>(kLongTimerSeconds)},
              {9, kLongDistance},
              {16, std::int64_t{141}},
              {17, std::int64_t{176}},
              {22, std::int64_t{640}}});
    return file;
}

/// A short ride whose file_id names no file type: a session with only sport, elapsed time,
/// distance and ascent, no lap messages, and records with heart rate, power and distance,
/// several to a second.
inline BuiltActivity withoutFileTypeFile()
{
    using namespace real_world;
    BuiltActivity file;
    // development (255): no type field.
    file.add(kFileIdMessage, {{1, std::int64_t{255}}, {2, std::int64_t{1}}, {4, kStart}});
    addTimerEvent(file, kStart, 0);
    const auto last = static_cast<std::int64_t>(kShortRecords - 1);
    for (std::size_t i = 0; i < kShortRecords; ++i) {
        const auto step = static_cast<std::int64_t>(i);
        const std::int64_t at = kStart + step * kShortRecordSeconds / last * kSecond;
        file.add(kRecordMessage,
                 {{253, at},
                  {3, std::int64_t{120 + step % 40}},
                  {7, std::int64_t{150 + step % 100}},
                  {5, kShortDistance * static_cast<double>(step) / static_cast<double>(last)}});
    }
    addTimerEvent(file, kStart + kShortRecordSeconds * kSecond, 4);
    file.add(kSessionMessage,
             {{5, std::int64_t{2}},
              {7, static_cast<double>(kShortElapsedSeconds)},
              {9, kShortDistance},
              {22, std::int64_t{31}}});
    return file;
}

} // namespace tavrolo::fit_parser::testing
