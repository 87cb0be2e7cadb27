/*
 * Converts a stored training session into the route that the session map draws. Each lap's samples
 * go both into the route's flat point list and into a lap of their own, while the start and the
 * end are looked up separately from the sub-sessions. Tags keep their order, and their colour text
 * is parsed on the way. The functions hold no state, so they can be called in any order.
 */
#include "screens/training/map/session_route_adapter.h"

#include "ui_kit/kit_core/color_utils.h"

namespace tavrolo::training_map {
namespace {

maps::GeoPoint geoPoint(const training::Coordinate &position)
{
    return {position.latitude, position.longitude};
}

std::optional<maps::GeoPoint> startPosition(const training::TrainingSession &session)
{
    // Only the front lap of a sub-session is looked at. With laps [no positions, positions] in the
    // first sub-session and [positions] in the second, the result is the second one's first
    // sample.
    for (const training::TrainingSubSession &subSession : session.sessions()) {
        if (!subSession.laps().empty() && !subSession.laps().front().positionSamples().isEmpty())
            return geoPoint(subSession.laps().front().positionSamples().values().front());
    }
    return std::nullopt;
}

std::optional<maps::GeoPoint> endPosition(const training::TrainingSession &session)
{
    const auto &subSessions = session.sessions();
    for (auto it = subSessions.rbegin(); it != subSessions.rend(); ++it) {
        if (!it->laps().empty() && !it->laps().back().positionSamples().isEmpty())
            return geoPoint(it->laps().back().positionSamples().values().back());
    }
    return std::nullopt;
}

} // namespace

maps::SessionRoute
SessionRouteAdapter::toSessionRoute(const session_routes::TrainingSessionWithTags &withTags)
{
    const training::TrainingSession &session = withTags.trainingSession();
    maps::SessionRoute route;
    route.sessionId = session.id();
    route.sportType = session.type();
    route.date = session.startTime();
    // Empty notes leave the title at its default rather than setting an empty text.
    if (!session.notes().isEmpty())
        route.title = session.notes();
    route.distance = session.totalDistance();
    route.duration = session.duration();
    for (const training::TrainingSubSession &subSession : session.sessions()) {
        for (const training::Lap &lap : subSession.laps()) {
            // Laps without positions are left out, so an index into route.laps need not match the
            // lap's index in the session.
            if (lap.positionSamples().isEmpty())
                continue;
            maps::SessionLap shown{{}, lap.startTime(), lap.endTime()};
            for (const training::Coordinate &position : lap.positionSamples().values())
                shown.points.push_back(geoPoint(position));
            // The points are copied into the route first, because the move below gives up the
            // contents of shown.
            route.points.insert(route.points.end(), shown.points.begin(), shown.points.end());
            route.laps.push_back(std::move(shown));
        }
    }
    route.startPosition = startPosition(session);
    route.endPosition = endPosition(session);
    for (const session_routes::TagModel &tag : withTags.tags()) {
        const auto parsed = kit_core::parseColor(tag.color);
        route.tags.push_back(
            {tag.id,
             tag.displayName(),
             parsed ? std::optional(QColor::fromRgba(parsed->argb)) : std::nullopt});
    }
    return route;
}

std::vector<maps::SessionRoute> SessionRouteAdapter::toSessionRoutes(
    const std::vector<session_routes::TrainingSessionWithTags> &sessions)
{
    std::vector<maps::SessionRoute> routes;
    routes.reserve(sessions.size());
    for (const auto &session : sessions)
        routes.push_back(toSessionRoute(session));
    return routes;
}

} // namespace tavrolo::training_map
