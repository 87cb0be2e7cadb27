/*
 * Supplies paths that need no routing: waypoints are passed through unchanged as a manual result,
 * and completedPath wraps an outcome that is already known for callers that expect a task.
 */
#include "features/routes/route_path_builder.h"

namespace tavrolo::routes {

RoutePathBuildResult manualPath(std::vector<RoutePointInput> waypoints,
                                std::optional<QString> warning)
{
    return {std::move(waypoints), RoutePathBuildSource::Manual, std::move(warning)};
}

QCoro::Task<RoutePathBuildOutcome> completedPath(RoutePathBuildOutcome outcome)
{
    co_return outcome;
}

QCoro::Task<RoutePathBuildOutcome>
StraightLineRoutePathBuilder::buildPath(QString /*sportType*/,
                                        std::vector<RoutePointInput> waypoints)
{
    co_return manualPath(std::move(waypoints), std::nullopt);
}

} // namespace tavrolo::routes
