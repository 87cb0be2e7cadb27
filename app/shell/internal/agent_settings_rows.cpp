/*
 * Registers the local model store and the AI settings controller as lazy entries, so neither is
 * built, nor its services looked up, before somebody asks for it.
 */
#include "shell/internal/agent_settings_rows.h"

#include "features/agent/local_model_store.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "screens/settings/ui/agent_settings_controller.h"
#include "shell/internal/service_rows.h"

namespace tavrolo::shell::internal {

void registerAgentSettings(RegistrationScope &scope)
{
    // The factories run later, so they capture the registry's address and not the scope, which
    // need not live that long.
    runtime::ServiceRegistry *registry = &scope.registry;
    // Every check of a model file reads it whole, on the worker pool.
    scope.registry.lazyPut<agent::LocalModelStore>([registry] {
        return std::make_shared<agent::LocalModelStore>(registry->tryFind<runtime::WorkerPool>());
    });
    scope.registry.lazyPut<settings_ui::AgentSettingsController>([registry] {
        return std::make_shared<settings_ui::AgentSettingsController>(
            settings_ui::agentSettingsServicesFrom(*registry));
    });
}

} // namespace tavrolo::shell::internal
