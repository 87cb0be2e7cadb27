/*
 * Builds complete training sessions from a short spec, so that a test states only the values it
 * cares about. makeSession turns the spec into session fields, with times counted by at() from one
 * fixed instant, and wraps a non-empty track in a single lap of a single sub-session. north()
 * supplies points at a known haversine distance for route expectations.
 */
#pragma once

#include "features/training/model/training_session.h"
#include "features/training/similar_sessions/session_similarity_scorer.h"

#include <chrono>
#include <cstdint>
#include <numbers>

// Hand-made sessions for the similarity tests: only the fields the search reads.
namespace tavrolo::similar_sessions::testing {

inline common::DateTime at(std::int64_t seconds)
{
    return common::DateTime::fromSecondsSinceEpoch(1'709'632'800 + seconds, true);
}

// Tests fill this with designated initializers, which must follow the declaration order, so moving
// a field breaks their specs. The text pointers are borrowed and have to stay valid until
// makeSession has copied them.
struct SessionSpec
{
    const char *id = "target";
    const char *type = "running";
    std::int64_t start = 0;
    std::int64_t durationSeconds = 3600;
    double distance = 10'000.0;
    std::int64_t hrAverage = 140;
    Track track = {{60.0, 25.0}, {60.01, 25.0}};
};

inline training::TrainingSession makeSession(const SessionSpec &spec)
{
    training::TrainingSessionFields f;
    f.id = QString::fromLatin1(spec.id);
    f.type = QString::fromLatin1(spec.type);
    f.integration = QStringLiteral("tavrolo");
    f.startTime = at(spec.start);
    f.endTime = at(spec.start + spec.durationSeconds);
    f.date = f.startTime;
    f.duration = std::chrono::seconds(spec.durationSeconds);
    f.totalDistance = spec.distance;
    f.hrAverage = spec.hrAverage;
    // An empty track leaves the session without any sub-session, which is how tests get a session
    // without positions.
    if (!spec.track.empty()) {
        training::PositionSeries::Builder positions;
        for (std::size_t i = 0; i < spec.track.size(); ++i) {
            // Points are one second apart from the start whatever the duration, so a zero-length
            // session still has its whole track.
            positions.insert(at(spec.start + static_cast<std::int64_t>(i)), spec.track[i]);
        }
        training::LapFields lap;
        lap.id = f.id + QStringLiteral("-lap");
        lap.subSessionId = f.id + QStringLiteral("-sub");
        lap.startTime = f.startTime;
        lap.endTime = f.endTime;
        lap.positionSamples = std::move(positions).build();
        training::TrainingSubSessionFields sub;
        // Read the lap's id before the lap is moved into the sub-session below.
        sub.id = lap.subSessionId;
        sub.type = f.type;
        sub.startTime = f.startTime;
        sub.endTime = f.endTime;
        sub.laps.emplace_back(std::move(lap));
        f.sessions.emplace_back(std::move(sub));
    }
    return training::TrainingSession(std::move(f));
}

/// The point `meters` north of `from` on the haversine sphere.
inline training::Coordinate north(const training::Coordinate &from, double meters)
{
    // Along a meridian the haversine distance is the radius times the latitude difference in
    // radians, so this inverts it exactly: 1,000 m is about 0.00899 degrees.
    return {from.latitude
                + meters / HaversineDistanceCalculator::earthRadiusMeters * 180.0
                      / std::numbers::pi,
            from.longitude};
}

} // namespace tavrolo::similar_sessions::testing
