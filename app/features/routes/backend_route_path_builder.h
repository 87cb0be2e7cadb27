#pragma once

#include "features/routes/route_path_builder.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace tavrolo::http {
class HttpClient;
}

namespace tavrolo::routes {

inline constexpr char manualFallbackWarning[] =
    "Could not generate trail route; using manual path.";

/// Routes through the backend's routing service for a signed-in user, over the shared
/// backend client (its address, bearer token and limits). A failed request is no error: it
/// gives the waypoints back with a warning.
class BackendRoutePathBuilder final : public RoutePathBuilder
{
public:
    explicit BackendRoutePathBuilder(std::shared_ptr<http::HttpClient> backendClient);

    /// The user's text for a failed request: by the body's "errorCode", a 422's "error" text,
    /// else the manual-path fallback.
    [[nodiscard]] static QString warningForError(std::optional<int> status,
                                                 const nlohmann::ordered_json &body);

    [[nodiscard]] QCoro::Task<RoutePathBuildOutcome>
    buildPath(QString sportType, std::vector<RoutePointInput> waypoints) override;

private:
    std::shared_ptr<http::HttpClient> m_client;
};

} // namespace tavrolo::routes
