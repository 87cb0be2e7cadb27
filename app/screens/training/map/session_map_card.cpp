/*
 * Converts a flat session row with its route points into the nested session the map works on, and
 * reads the map options out of a widget definition. sessionForMap() puts the laps from
 * lapsFromRoutePoints() into one sub-session, that into a session, and adds the row's tags. The
 * track points are used without times of their own, so their times are spread evenly over the
 * session.
 */
#include "screens/training/map/session_map_card.h"

#include "features/training/model/lap.h"
#include "features/training/model/training_sub_session.h"

#include <chrono>
#include <cmath>

namespace tavrolo::training_map {
namespace {

common::Microseconds rowDuration(const session_routes::TrainingSessionWithRoute &row)
{
    return std::chrono::seconds(row.durationSeconds.value_or(0));
}

QString subSessionIdOf(const session_routes::TrainingSessionWithRoute &row)
{
    // The laps and the sub-session both take their id from here, so the reference from lap to
    // sub-session always matches.
    return QStringLiteral("sub_") + row.id;
}

} // namespace

TrainingSessionMapConfiguration
mapConfigurationFromSpec(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    // as() gives null when the definition holds another kind of presentation; the default options
    // are used then.
    if (const auto *presentation = spec.presentation().as<widget_spec::SessionMapPresentation>()) {
        return *presentation;
    }
    return TrainingSessionMapConfiguration{};
}

std::vector<training::Lap> lapsFromRoutePoints(const session_routes::TrainingSessionWithRoute &row)
{
    std::vector<training::Lap> laps;
    const auto spanMillis =
        (row.endTime.microsecondsSinceEpoch() - row.startTime.microsecondsSinceEpoch()) / 1000;
    for (const auto &[key, track] : row.routePoints) {
        // Divides by the number of points, not of gaps, so the last point falls one step before
        // the end. Four points over 10 seconds get a step of 2500 ms and the offsets 0, 2500, 5000
        // and 7500. An empty track takes 1.0 to avoid dividing by zero.
        const double step =
            track.empty() ? 1.0
                          : static_cast<double>(spanMillis) / static_cast<double>(track.size());
        training::PositionSeries::Builder positions;
        positions.reserve(track.size());
        for (std::size_t i = 0; i < track.size(); ++i) {
            // Rounds the product for each point instead of adding up rounded steps, so errors do
            // not build up along a long track.
            const auto offset = std::llround(static_cast<double>(i) * step);
            positions.insert(row.startTime.add(std::chrono::milliseconds(offset)), track[i]);
        }
        training::LapOptions options;
        options.sessionId = row.id;
        options.subSessionId = subSessionIdOf(row);
        options.type = row.type;
        options.positionSamples = std::move(positions).build();
        // Each track becomes a lap over the whole session, so several tracks overlap in time. An
        // empty track still gives a lap, one without positions.
        laps.emplace_back(key, row.startTime, row.endTime, rowDuration(row), std::move(options));
    }
    return laps;
}

session_routes::TrainingSessionWithTags
sessionForMap(const session_routes::TrainingSessionWithRoute &row)
{
    training::TrainingSubSessionOptions subOptions;
    subOptions.sessionId = row.id;
    subOptions.type = row.type;
    subOptions.laps = lapsFromRoutePoints(row);
    training::TrainingSessionOptions options;
    options.sessions.emplace_back(
        subSessionIdOf(row), row.startTime, row.endTime, rowDuration(row), std::move(subOptions));
    // A missing distance counts as 0, as a missing duration does in rowDuration().
    options.totalDistance = row.totalDistance.value_or(0.0);
    options.distanceUnits = QStringLiteral("m");
    options.durationUnits = QStringLiteral("s");
    training::TrainingSession session(row.id,
                                      row.type,
                                      row.integration,
                                      row.startTime,
                                      row.startTime,
                                      row.endTime,
                                      rowDuration(row),
                                      std::move(options));
    return session_routes::TrainingSessionWithTags(std::move(session), row.tags);
}

} // namespace tavrolo::training_map
