#include "shell/internal/integration_rows.h"

#include "authentication/auth_notifier.h"
#include "features/integrations/integration_connections.h"
#include "features/integrations/models/integration_metadata.h"
#include "features/integrations/sync_entry.h"
#include "runtime/service_registry.h"
#include "shell/internal/service_rows.h"

namespace tavrolo::shell::internal {

void registerSyncLoadingController(RegistrationScope &scope)
{
    scope.registry.put(std::make_shared<integrations::SyncLoadingController>(
        integrations::SyncLoadingController::Options{.registry = &scope.registry}));
}

void registerIntegrationTypeConverter(RegistrationScope &scope)
{
    scope.registry.lazyPut<integrations::IntegrationTypeConverter>(
        [] { return std::make_shared<integrations::IntegrationTypeConverter>(); });
}

void registerIntegrationSync(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    const QString tag = QString::fromLatin1(integrations::SyncFunction::tag);
    registry.put<integrations::IntegrationConnections>(
        std::make_shared<integrations::IntegrationConnectionChecks>(registry));
    const auto entry =
        std::make_shared<integrations::SyncFunction>(integrations::statefulBaseSync(registry));
    registry.put(entry, tag);
    // Signing in syncs the integrations of the user's record through the same entry.
    runtime::ServiceRegistry *registryPointer = &registry;
    registry.put(
        std::make_shared<authentication::IntegrationsSync>(
            [entry, registryPointer](std::vector<authentication::IntegrationWithMethod> connected) {
                std::vector<QString> names;
                for (const auto &integration : connected)
                    names.push_back(integration.name);
                return integrations::syncOAuthAndLocalIntegrations(
                    *entry,
                    std::move(names),
                    integrations::defaultIntegrationSyncDateRange(),
                    registryPointer);
            }),
        tag);
}

} // namespace tavrolo::shell::internal
