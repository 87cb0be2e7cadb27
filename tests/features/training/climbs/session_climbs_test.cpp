/*
 * Builds small synthetic sessions and checks two lookups on them: detectSessionClimbs, which turns
 * the samples of the laps into climbs, and startOfSessionOrDefault, which gives a first position
 * or nothing. The helpers place samples by seconds from one fixed start, and sessionOf wraps laps
 * into sub-sessions and those into a session. Session, sub-session and lap names are constants, so
 * the nesting and the samples are what a test varies.
 */
#include "features/training/climbs/session_climbs.h"

#include "features/training/climbs/start_of_session_position.h"
#include "features/training/model/training_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

namespace tavrolo::climbs {
namespace {

using common::DateTime;
using training::Coordinate;
using training::Lap;
using training::LapOptions;
using training::TrainingSession;
using training::TrainingSubSession;
using namespace std::chrono_literals;

const DateTime start = DateTime::utc(2025, 6, 1, 8);

DateTime at(int second)
{
    return start.add(std::chrono::seconds(second));
}

/// A lap of `count` samples from second `from`, one every 10 s, climbing `risePerSample` metres
/// each 100 m from `altitude`.
Lap climbingLap(int from, int count, double distance, double altitude, double risePerSample)
{
    training::RealSeries::Builder distances;
    training::RealSeries::Builder altitudes;
    // Both series get the same time keys, so every sample has an altitude and a distance. With
    // from 0, count 41, distance 0, altitude 100 and rise 5, the last sample (i = 40) lies at
    // second 400, at 4000 m and 300 m high.
    for (int i = 0; i < count; ++i) {
        distances.insert(at(from + i * 10), distance + i * 100.0);
        altitudes.insert(at(from + i * 10), altitude + i * risePerSample);
    }
    LapOptions options;
    options.distanceSamples = std::move(distances).build();
    options.altitudeSamples = std::move(altitudes).build();
    // The lap ends one step after its last sample: 41 samples from second 0 end at 410, where a
    // following lap can start without sharing a time.
    return Lap(QStringLiteral("lap"), at(from), at(from + count * 10), 10s * count, options);
}

// The outer list has one entry per sub-session, the inner one its laps: `{}` gives a session
// without sub-sessions, `{{}}` one sub-session without laps.
TrainingSession sessionOf(std::vector<std::vector<Lap>> subSessionLaps)
{
    std::vector<TrainingSubSession> subSessions;
    for (auto &laps : subSessionLaps) {
        training::TrainingSubSessionOptions options;
        options.laps = std::move(laps);
        // Each sub-session spans the same hour whatever its laps hold, so its own times say
        // nothing about the order of the samples.
        subSessions.emplace_back(QStringLiteral("sub"), start, at(3600), 3600s, options);
    }
    training::TrainingSessionOptions options;
    options.sessions = std::move(subSessions);
    return TrainingSession(QStringLiteral("session"),
                           QStringLiteral("cycling"),
                           QStringLiteral("garmin"),
                           start,
                           start,
                           at(3600),
                           3600s,
                           options);
}

TEST(SessionClimbsTest, TheProfileJoinsLapsAndSubSessionsInTimeOrder)
{
    // 4 km at +5 m per 100 m in the first sub-session, 4 km more in the second, handed over in
    // reverse order: one climb of 8 km and 400 m.
    const Lap first = climbingLap(0, 41, 0, 100, 5);
    // Continues the first lap with an even step: 10 s, 100 m and 5 m after its last sample. Its 40
    // samples end at 4100 + 3900 = 8000 m and 305 + 195 = 500 m high.
    const Lap second = climbingLap(410, 40, 4100, 305, 5);
    const auto climbs = detectSessionClimbs(sessionOf({{second}, {first}}));
    ASSERT_EQ(climbs.size(), 1U);
    EXPECT_DOUBLE_EQ(climbs[0].distance, 8000.0);
    EXPECT_DOUBLE_EQ(climbs[0].elevationGain, 400.0);
    EXPECT_EQ(climbs[0].category, ClimbCategory::Cat4);
}

TEST(SessionClimbsTest, OnlyTimesWithBothAltitudeAndDistanceCount)
{
    // The climb of the joined laps in a single lap: 81 samples reach 8000 m and rise from 100 m to
    // 500 m.
    Lap lap = climbingLap(0, 81, 0, 100, 5);
    // Altitude only: this lap contributes nothing even though it would climb on.
    LapOptions altitudeOnly;
    training::RealSeries::Builder altitudes;
    // Lies 100 s after the last complete sample and 1500 m above it, so counting it would show in
    // the gain.
    altitudes.insert(at(900), 2000.0);
    altitudeOnly.altitudeSamples = std::move(altitudes).build();
    const Lap noDistance(QStringLiteral("x"), at(900), at(910), 10s, altitudeOnly);
    const auto climbs = detectSessionClimbs(sessionOf({{lap, noDistance}}));
    ASSERT_EQ(climbs.size(), 1U);
    EXPECT_DOUBLE_EQ(climbs[0].elevationGain, 400.0);
}

TEST(SessionClimbsTest, SessionsWithoutAProfileHaveNoClimbs)
{
    EXPECT_TRUE(detectSessionClimbs(sessionOf({})).empty());
    EXPECT_TRUE(detectSessionClimbs(sessionOf({{}})).empty());
    // One sample is a single point: it spans no distance, so there is nothing to climb.
    EXPECT_TRUE(detectSessionClimbs(sessionOf({{climbingLap(0, 1, 0, 100, 5)}})).empty());
}

Lap lapWithPositions(std::vector<Coordinate> positions)
{
    training::PositionSeries::Builder builder;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // The index is the second, so the order of the list is the order in time.
        builder.insert(at(static_cast<int>(i)), positions[i]);
    }
    LapOptions options;
    options.positionSamples = std::move(builder).build();
    return Lap(QStringLiteral("lap"), start, at(60), 60s, options);
}

TEST(StartOfSessionPositionTest, OnlyTheFirstLapOfTheFirstSubSessionCounts)
{
    const Coordinate helsinki{60.17, 24.94};
    const Coordinate espoo{60.21, 24.66};

    struct Case
    {
        const char *name = nullptr;
        TrainingSession session;
        std::optional<Coordinate> expected;
    };

    // The last two cases put the only position one lap or one sub-session too late. They expect
    // nothing rather than espoo: an empty first lap ends the lookup.
    const Case cases[] = {
        {"no sub-session", sessionOf({}), std::nullopt},
        {"no lap", sessionOf({{}}), std::nullopt},
        {"first position of the first lap",
         sessionOf({{lapWithPositions({helsinki, espoo}), lapWithPositions({espoo})}}),
         helsinki},
        {"a later lap is not searched",
         sessionOf({{lapWithPositions({}), lapWithPositions({espoo})}}),
         std::nullopt},
        {"a later sub-session is not searched",
         sessionOf({{lapWithPositions({})}, {lapWithPositions({espoo})}}),
         std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(startOfSessionOrDefault(c.session), c.expected);
    }
}

} // namespace
} // namespace tavrolo::climbs
