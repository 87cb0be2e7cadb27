#pragma once

#include "common/result.h"
#include "features/routes/route_point_input.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace tavrolo::routes {

enum class RoutePathBuildSource {
    /// The coordinates are the waypoints themselves.
    Manual,
    /// A routed path (also from the backend, which answers in the same format).
    OpenRouteService,
};

struct RoutePathBuildResult
{
    /// The path in travel order.
    std::vector<RoutePointInput> coordinates;
    RoutePathBuildSource source = RoutePathBuildSource::Manual;
    /// A text for the user.
    std::optional<QString> warning;

    bool operator==(const RoutePathBuildResult &) const = default;
};

/// A routing request that failed; the message is for the log, the user sees a fixed text.
struct RoutePathBuildError
{
    QString message;

    bool operator==(const RoutePathBuildError &) const = default;
};

using RoutePathBuildOutcome = common::Result<RoutePathBuildResult, RoutePathBuildError>;

inline constexpr char tooFewWaypointsWarning[] =
    "Add at least two waypoints before generating a route.";

/// Joins the route editor's waypoints into a path.
class RoutePathBuilder
{
public:
    virtual ~RoutePathBuilder() = default;

    /// The task owns copies of what it needs; the builder may be gone before it completes.
    [[nodiscard]] virtual QCoro::Task<RoutePathBuildOutcome>
    buildPath(QString sportType, std::vector<RoutePointInput> waypoints) = 0;
};

/// The waypoints unchanged, joined by straight lines; never fails.
class StraightLineRoutePathBuilder final : public RoutePathBuilder
{
public:
    [[nodiscard]] QCoro::Task<RoutePathBuildOutcome>
    buildPath(QString sportType, std::vector<RoutePointInput> waypoints) override;
};

/// The waypoints as a manual path with the warning.
[[nodiscard]] RoutePathBuildResult manualPath(std::vector<RoutePointInput> waypoints,
                                              std::optional<QString> warning);

/// A task that completes with the outcome at once.
[[nodiscard]] QCoro::Task<RoutePathBuildOutcome> completedPath(RoutePathBuildOutcome outcome);

} // namespace tavrolo::routes
