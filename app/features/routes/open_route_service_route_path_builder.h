#pragma once

#include "features/routes/open_route_service_settings.h"
#include "features/routes/route_path_builder.h"
#include "runtime/runtime_fwd.h"

#include <memory>
#include <optional>

namespace tavrolo::http {
class HttpClient;
}

namespace tavrolo::routes {

inline constexpr char routingNotConfiguredWarning[] = "OpenRouteService routing is not configured.";

/// Routes along roads and trails with the OpenRouteService directions API and the user's own
/// key. The key goes only to the configured address, and only over https (a loopback address
/// excepted); redirects stay on that origin.
class OpenRouteServiceRoutePathBuilder final : public RoutePathBuilder
{
public:
    /// A client of its own on the settings' address, with 30 s connect, send and receive
    /// limits; `clock` null means the shared clock.
    explicit OpenRouteServiceRoutePathBuilder(OpenRouteServiceSettings settings,
                                              std::shared_ptr<runtime::Clock> clock = nullptr);

    /// "foot-hiking", "foot-walking" or "cycling-regular"; none for other sports.
    [[nodiscard]] static std::optional<QString> profileForSportType(const QString &sportType);

    [[nodiscard]] const OpenRouteServiceSettings &settings() const { return m_settings; }

    [[nodiscard]] QCoro::Task<RoutePathBuildOutcome>
    buildPath(QString sportType, std::vector<RoutePointInput> waypoints) override;

private:
    OpenRouteServiceSettings m_settings;
    std::shared_ptr<http::HttpClient> m_client;
};

} // namespace tavrolo::routes
