#pragma once

#include "features/training/session_routes/training_session_with_tags.h"
#include "screens/training/map/route_grouping.h"
#include "screens/training/map/session_map_card.h"
#include "ui_kit/maps/session_route.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace tavrolo::training_map {

/// The sessions a map shows, shared: a new list is a new object, so a map can tell a reload
/// from a rebuild with the same list.
using MapSessions = std::shared_ptr<const std::vector<session_routes::TrainingSessionWithTags>>;

[[nodiscard]] RouteGroupingOptions
groupingOptionsOf(const TrainingSessionMapConfiguration &configuration);

/// The route groups a multi-session map keeps. Rebuilt whole, never patched: when the
/// sessions are another list object, or when any of the configuration's seven values changed.
class SessionMapGrouping final
{
public:
    /// True when it regrouped.
    bool update(const MapSessions &sessions, const TrainingSessionMapConfiguration &configuration);

    [[nodiscard]] const std::vector<RouteGroup> &routeGroups() const { return m_groups; }

    [[nodiscard]] const QHash<QString, std::size_t> &groupIndexBySessionId() const
    {
        return m_groupIndexBySessionId;
    }

    /// The position of each id in the list; a repeated id keeps its later position.
    [[nodiscard]] const QHash<QString, std::size_t> &sessionIndexById() const
    {
        return m_sessionIndexById;
    }

    [[nodiscard]] const std::vector<maps::SessionRoute> &sessionRoutes() const { return m_routes; }

private:
    MapSessions m_sessions;
    std::optional<TrainingSessionMapConfiguration> m_configuration;
    std::vector<RouteGroup> m_groups;
    QHash<QString, std::size_t> m_groupIndexBySessionId;
    QHash<QString, std::size_t> m_sessionIndexById;
    std::vector<maps::SessionRoute> m_routes;
};

} // namespace tavrolo::training_map
