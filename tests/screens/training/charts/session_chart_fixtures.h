/*
 * Builds training sessions for the chart tests from short lists of second and value pairs.
 * LapSamples describes a lap, lapFields converts it to the model's fields, sessionOf nests laps in
 * sub-sessions, and rowsOf goes on to chart rows. Times all pass through atSecond, so offsets in
 * different helpers share one origin. FakeDetailsSource stands in for the controller that supplies
 * athlete settings.
 */
#pragma once

#include "features/training/model/training_session.h"
#include "screens/training/charts/chart_rows.h"
#include "screens/training/charts/graph_settings_notifier.h"
#include "screens/training/charts/session_details_source.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tavrolo::training_charts::testing {

inline const QString hr = QStringLiteral("hr");
inline const QString speed = QStringLiteral("speed");
inline const QString pace = QStringLiteral("pace");
inline const QString power = QStringLiteral("power");

/// Samples as (seconds after the epoch origin below, value).
using Samples = std::vector<std::pair<std::int64_t, double>>;

/// 2026-05-04 10:00:00 UTC in epoch milliseconds.
inline constexpr std::int64_t originMs = 1'777'888'800'000;

inline common::DateTime atSecond(std::int64_t second)
{
    return common::DateTime::fromMillisecondsSinceEpoch(originMs + second * 1000, true);
}

// The builder is given up in the return: build is called on an rvalue, so nothing may be inserted
// afterwards.
inline training::RealSeries realSeries(const Samples &samples)
{
    training::RealSeries::Builder builder;
    for (const auto &[second, value] : samples) {
        builder.insert(atSecond(second), value);
    }
    return std::move(builder).build();
}

// The cast cuts decimals towards zero, so 120.9 becomes 120. NaN and infinity have no defined
// integer value and must not be passed here, which limits them to the real-valued series.
inline training::IntSeries intSeries(const Samples &samples)
{
    training::IntSeries::Builder builder;
    for (const auto &[second, value] : samples) {
        builder.insert(atSecond(second), static_cast<std::int64_t>(value));
    }
    return std::move(builder).build();
}

// 07:00 UTC: 10:00 on the tests' Helsinki clock in May.
inline constexpr std::int64_t tenLocal = -3 * 3600;

/// A sample every minute from 10:00 to 10:10 local.
inline Samples everyMinute(double from, double step)
{
    Samples samples;
    // Both ends are included, which makes 11 samples: from 100 in steps of 5 the last one, at
    // 10:10, is 150.
    for (int i = 0; i <= 10; ++i) {
        samples.emplace_back(tenLocal + 60 * i, from + step * i);
    }
    return samples;
}

/// The sample maps of one lap; absent ones stay empty.
struct LapSamples
{
    std::int64_t start = 0;
    std::int64_t end = 0;
    // Designated initialisers must follow this order of the fields, although any of them may be
    // left out.
    Samples hr{};
    Samples speed{};
    Samples pace{};
    Samples power{};
    Samples altitude{};
    Samples cadence{};
};

// Does not check samples against the lap's start and end, so a lap of zero length can still carry
// values. The id comes from the start, so laps with the same start share an id.
inline training::LapFields lapFields(const LapSamples &samples)
{
    training::LapFields lap;
    lap.id = QStringLiteral("lap-%1").arg(samples.start);
    lap.startTime = atSecond(samples.start);
    lap.endTime = atSecond(samples.end);
    lap.hrSamples = intSeries(samples.hr);
    lap.speedSamples = realSeries(samples.speed);
    lap.paceSamples = realSeries(samples.pace);
    lap.powerSamples = realSeries(samples.power);
    lap.altitudeSamples = realSeries(samples.altitude);
    lap.cadenceSamples = realSeries(samples.cadence);
    return lap;
}

/// A session of sub-sessions, each a list of laps.
inline training::TrainingSession
sessionOf(std::initializer_list<std::initializer_list<LapSamples>> subSessions)
{
    training::TrainingSessionFields f;
    f.id = QStringLiteral("session");
    f.type = QStringLiteral("running");
    f.startTime = atSecond(0);
    // Fixed at one hour whatever the laps cover; a test that depends on the end of the data has to
    // look at the laps.
    f.endTime = atSecond(3600);
    f.date = f.startTime;
    for (const auto &laps : subSessions) {
        training::TrainingSubSessionFields sub;
        // The count is taken before the sub-session is appended, so the ids begin at sub-0.
        sub.id = QStringLiteral("sub-%1").arg(f.sessions.size());
        for (const LapSamples &lap : laps) {
            sub.laps.emplace_back(lapFields(lap));
        }
        f.sessions.emplace_back(std::move(sub));
    }
    return training::TrainingSession(std::move(f));
}

/// The chart rows of a session with one lap.
inline ChartRows rowsOf(const LapSamples &lap)
{
    return buildChartRows(sessionOf({{lap}}));
}

/// The details controller as the charts read it.
class FakeDetailsSource final : public SessionDetailsSource
{
public:
    // Tests assign both fields directly. The getters return copies, so a change shows up at the
    // next call and not in a value already fetched.
    std::optional<training::AthleteSettings> settings;
    std::optional<optimal_zone::OptimalZoneResult> optimal;

    [[nodiscard]] std::optional<training::AthleteSettings> athleteSettings() const override
    {
        return settings;
    }

    [[nodiscard]] std::optional<optimal_zone::OptimalZoneResult> optimalZoneResult() const override
    {
        return optimal;
    }
};

} // namespace tavrolo::training_charts::testing
