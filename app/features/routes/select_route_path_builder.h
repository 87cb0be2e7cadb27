#pragma once

#include "features/routes/route_path_builder.h"
#include "runtime/runtime_fwd.h"

#include <memory>

namespace tavrolo::routes {

struct RoutePathBuilderSelection
{
    std::shared_ptr<RoutePathBuilder> builder;
    /// True for the two routing services, false for the straight line.
    bool trailRoutingAvailable = false;
};

/// The route editor's builder, first match wins: OpenRouteService when enabled with a key
/// (also for a signed-in user), the backend when signed in and its client is registered,
/// else the straight line.
[[nodiscard]] RoutePathBuilderSelection selectRoutePathBuilder(runtime::ServiceRegistry &registry);

/// The same over the application's registry.
[[nodiscard]] RoutePathBuilderSelection selectRoutePathBuilder();

} // namespace tavrolo::routes
