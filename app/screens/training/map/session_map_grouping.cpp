/*
 * Caches the route groups of a session list with the lookup tables around them, and rebuilds them
 * together in update() when an input changed.
 */
#include "screens/training/map/session_map_grouping.h"

#include "screens/training/map/session_route_adapter.h"

namespace tavrolo::training_map {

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
    // The shared pointers compare by address, not by content. An empty m_configuration marks the
    // first call, which gets past this check even with null sessions.
    if (m_configuration && sessions == m_sessions && configuration == *m_configuration)
        return false;
    m_sessions = sessions;
    m_configuration = configuration;
    static const std::vector<session_routes::TrainingSessionWithTags> none;
    const auto &list = sessions ? *sessions : none;
    m_sessionIndexById.clear();
    m_routes.clear();
    // Routes are appended in list order, so a position from m_sessionIndexById also indexes
    // m_routes.
    for (std::size_t i = 0; i < list.size(); ++i) {
        m_sessionIndexById.insert(list[i].trainingSession().id(), i);
        m_routes.push_back(SessionRouteAdapter::toSessionRoute(list[i]));
    }
    m_groups = groupSessionsByRoute(list, groupingOptionsOf(configuration));
    m_groupIndexBySessionId = training_map::groupIndexBySessionId(list, m_groups);
    return true;
}

} // namespace tavrolo::training_map
