/*
 * Sorts sessions into groups that share a route, either by a density scan or by equal route
 * hashes, as the options choose. Groups hold positions in the session list, so they make sense
 * only together with that same list in the same order. groupIndexBySessionId() turns the result
 * round, leading from a session id to the position of its group.
 */
#include "screens/training/map/route_grouping.h"

#include "features/routes/route_hash.h"

#include <algorithm>

namespace tavrolo::training_map {

std::vector<RouteGroup>
routeGroupsFromScan(const std::vector<session_routes::TrainingSessionWithTags> &sessions,
                    const session_db_scan::DBScanResult &scan)
{
    std::vector<RouteGroup> groups;
    for (std::size_t n = 0; n < scan.groups.size(); ++n) {
        RouteGroup group{QStringLiteral("cluster_%1").arg(n), scan.groups[n]};
        // Members keep the order of the session list.
        std::sort(group.sessionIndexes.begin(), group.sessionIndexes.end());
        groups.push_back(std::move(group));
    }
    // Each ungrouped session becomes a group of one, placed after the clusters. With two clusters,
    // the first such group has position 2.
    for (const std::size_t index : scan.ungrouped) {
        // The scan must come from this same list; at() throws for a position outside it.
        const QString &id = sessions.at(index).trainingSession().id();
        groups.push_back({QStringLiteral("noise_") + id, {index}});
    }
    return groups;
}

std::vector<RouteGroup>
routeGroupsByHash(const std::vector<session_routes::TrainingSessionWithTags> &sessions)
{
    std::vector<RouteGroup> groups;
    QHash<QString, std::size_t> groupByHash;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const QString hash = routes::generateRouteHash(sessions[i].trainingSession());
        const auto found = groupByHash.constFind(hash);
        if (found == groupByHash.cend()) {
            // The size before the push is the position the new group will get, so the insert has
            // to come first. Hashes A, B, A give the groups {0, 2} and {1}.
            groupByHash.insert(hash, groups.size());
            groups.push_back({hash, {i}});
        } else {
            groups[*found].sessionIndexes.push_back(i);
        }
    }
    return groups;
}

std::vector<RouteGroup>
groupSessionsByRoute(const std::vector<session_routes::TrainingSessionWithTags> &sessions,
                     const RouteGroupingOptions &options)
{
    if (!options.useDBScan) {
        return routeGroupsByHash(sessions);
    }
    std::vector<training::TrainingSession> plain;
    // Built in the same order as the sessions, so the scanner's positions fit both lists.
    plain.reserve(sessions.size());
    for (const auto &session : sessions) {
        plain.push_back(session.trainingSession());
    }
    // The comparison goes back to the tagged sessions by position, because the plain copies no
    // longer carry the tags.
    const session_db_scan::SessionDBScanner scanner(
        plain, options.epsilonMeters, options.minPoints, [&sessions](std::size_t a, std::size_t b) {
            return sessions[a] == sessions[b];
        });
    return routeGroupsFromScan(
        sessions, options.useRouteSimilarity ? scanner.scanUsingRouteSimilarity() : scanner.scan());
}

QHash<QString, std::size_t>
groupIndexBySessionId(const std::vector<session_routes::TrainingSessionWithTags> &sessions,
                      const std::vector<RouteGroup> &groups)
{
    QHash<QString, std::size_t> indexById;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (const std::size_t index : groups[g].sessionIndexes) {
            // Inserting an id that is already present overwrites its value, which is why the later
            // group wins.
            indexById.insert(sessions.at(index).trainingSession().id(), g);
        }
    }
    return indexById;
}

} // namespace tavrolo::training_map
