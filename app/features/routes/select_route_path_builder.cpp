/*
 * Probes the registry in order of preference and returns at the first usable routing source;
 * nothing is kept between calls, so changed settings or a sign-in count from the next selection.
 */
#include "features/routes/select_route_path_builder.h"

#include "authentication/auth_repository.h"
#include "features/routes/backend_route_path_builder.h"
#include "features/routes/open_route_service_route_path_builder.h"
#include "http/http_client.h"
#include "runtime/service_registry.h"

namespace tavrolo::routes {

RoutePathBuilderSelection selectRoutePathBuilder(runtime::ServiceRegistry &registry)
{
    const auto settingsSource = registry.tryFind<OpenRouteServiceSettingsSource>();
    const OpenRouteServiceSettings settings =
        settingsSource ? settingsSource->openRouteServiceSettings() : OpenRouteServiceSettings{};
    // A key made of blanks counts as no key, so the choice moves on to the backend.
    if (settings.enabled && !settings.apiKey.trimmed().isEmpty())
        return {std::make_shared<OpenRouteServiceRoutePathBuilder>(settings), true};

    const auto auth = registry.tryFind<authentication::AuthRepository>();
    const auto backendClient = registry.tryFind<http::HttpClient>();
    // A missing repository, session or client leads to the straight line, so the returned builder
    // is not null in any case.
    if (auth && auth->getCurrentSession() && backendClient)
        return {std::make_shared<BackendRoutePathBuilder>(backendClient), true};
    return {std::make_shared<StraightLineRoutePathBuilder>(), false};
}

RoutePathBuilderSelection selectRoutePathBuilder()
{
    return selectRoutePathBuilder(runtime::ServiceRegistry::instance());
}

} // namespace tavrolo::routes
