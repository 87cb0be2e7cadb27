#pragma once

#include "features/training/session_db_scan/session_db_scanner.h"
#include "features/training/session_routes/training_session_with_tags.h"

#include <QHash>
#include <QString>

#include <cstddef>
#include <vector>

namespace tavrolo::training_map {

/// Sessions that ride the same route, as positions in the map's session list.
struct RouteGroup
{
    /// "cluster_<n>" or "noise_<session id>" from the density scan, else the route hash.
    QString key;
    std::vector<std::size_t> sessionIndexes;

    bool operator==(const RouteGroup &) const = default;
};

struct RouteGroupingOptions
{
    bool useDBScan = true;
    bool useRouteSimilarity = true;
    double epsilonMeters = session_db_scan::defaultEpsilonMeters;
    int minPoints = session_db_scan::defaultMinPoints;
};

/// The scan's groups and its noise as keyed route groups; sessions the scan leaves out
/// (no positions) belong to no group.
std::vector<RouteGroup>
routeGroupsFromScan(const std::vector<session_routes::TrainingSessionWithTags> &sessions,
                    const session_db_scan::DBScanResult &scan);

/// Groups by equal route hash, in session order; sessions without positions share "".
std::vector<RouteGroup>
routeGroupsByHash(const std::vector<session_routes::TrainingSessionWithTags> &sessions);

std::vector<RouteGroup>
groupSessionsByRoute(const std::vector<session_routes::TrainingSessionWithTags> &sessions,
                     const RouteGroupingOptions &options);

/// The position of every session id's group; a later group wins for an id in two.
QHash<QString, std::size_t>
groupIndexBySessionId(const std::vector<session_routes::TrainingSessionWithTags> &sessions,
                      const std::vector<RouteGroup> &groups);

} // namespace tavrolo::training_map
