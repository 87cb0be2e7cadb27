/*
 * Converts sessions with tags into map routes and keeps the grouping of the current list. update
 * is the entry point: it rebuilds the routes, the groups and both id lookups together and reports
 * whether it did. They rest on positions in the same session list, so none of them may be
 * refreshed alone.
 */
#include "features/training/map/session_map_grouping.h"

namespace tavrolo::training_map {

maps::SessionRoute toSessionRoute(const session_routes::TrainingSessionWithTags &withTags)
{
    const training::TrainingSession &session = withTags.trainingSession();
    maps::SessionRoute route;
    route.sessionId = session.id();
    route.sportType = session.type();
    route.date = session.startTime();
    route.distance = session.totalDistance();
    route.duration = session.duration();
    for (const training::TrainingSubSession &subSession : session.sessions()) {
        for (const training::Lap &lap : subSession.laps()) {
            maps::SessionLap shown{{}, lap.startTime(), lap.endTime()};
            for (const training::Coordinate &position : lap.positionSamples().values())
                shown.points.push_back({position.latitude, position.longitude});
            // The lap's points are copied into the whole track before the lap is moved away on the
            // next line. Two laps of 3 and 2 points give a track of 5.
            route.points.insert(route.points.end(), shown.points.begin(), shown.points.end());
            route.laps.push_back(std::move(shown));
        }
    }
    // front and back need at least one point; a session without positions keeps the default ends.
    if (!route.points.empty()) {
        route.startPosition = route.points.front();
        route.endPosition = route.points.back();
    }
    for (const session_routes::TagModel &tag : withTags.tags()) {
        // A tag colour that does not parse becomes no colour instead of an invalid one.
        const QColor color = QColor::fromString(tag.color);
        route.tags.push_back(
            {tag.id, tag.displayName(), color.isValid() ? std::optional(color) : std::nullopt});
    }
    return route;
}

RouteGroupingOptions groupingOptionsOf(const TrainingSessionMapConfiguration &configuration)
{
    return {.useDBScan = configuration.useDBScan,
            .useRouteSimilarity = configuration.useRouteSimilarity,
            .epsilonMeters = configuration.dbscanEpsilonInMeters,
            .minPoints = configuration.dbscanMinPoints};
}

bool SessionMapGrouping::update(const MapSessions &sessions,
                                const TrainingSessionMapConfiguration &configuration)
{
    // Before the first call no configuration is stored, so even a null list with default options
    // is built once.
    if (m_configuration && sessions == m_sessions && configuration == *m_configuration)
        return false;
    m_sessions = sessions;
    m_configuration = configuration;
    static const std::vector<session_routes::TrainingSessionWithTags> none;
    const auto &list = sessions ? *sessions : none;
    m_sessionIndexById.clear();
    m_routes.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        m_sessionIndexById.insert(list[i].trainingSession().id(), i);
        m_routes.push_back(toSessionRoute(list[i]));
    }
    m_groups = groupSessionsByRoute(list, groupingOptionsOf(configuration));
    // The namespace is spelled out because the member of the same name would hide the free
    // function here.
    m_groupIndexBySessionId = training_map::groupIndexBySessionId(list, m_groups);
    return true;
}

} // namespace tavrolo::training_map
