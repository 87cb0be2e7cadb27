/*
 * Puts the validator of generated widgets and the prompt catalogue into the scope's registry. The
 * catalogue gets callbacks instead of values, so each call sees the registry as it stands then.
 */
#include "shell/internal/widget_generation_rows.h"

#include "agent_core/agent_config_service.h"
#include "core/metric_query/queryable_metric_catalogue.h"
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "features/agent/generated_widget_validation.h"
#include "features/agent/prompt_catalog.h"
#include "runtime/service_registry.h"
#include "shell/internal/service_rows.h"

namespace tavrolo::shell::internal {

void registerGeneratedWidgetValidation(RegistrationScope &scope)
{
    scope.registry.put<agent::GeneratedWidgetValidator>(
        std::make_shared<agent::GeneratedWidgetV2Validator>());
}

QCoro::Task<void> registerPromptCatalog(RegistrationScope &scope)
{
    // The callbacks keep this reference, not the scope, so the registry has to outlive the
    // catalogue.
    auto &registry = scope.registry;
    // Both are read at each use: the configuration is registered after this row and replaced by
    // later fetches; the provider's list is the catalogue's once it has loaded.
    auto catalog = std::make_shared<agent::PromptCatalog>(agent::PromptCatalogSources{
        .configuration = [&registry]() -> std::shared_ptr<const agent_core::AgentConfig> {
            const auto service = registry.tryFind<agent_core::AgentConfigService>();
            return service ? service->current() : nullptr;
        },
        .metrics =
            [&registry] {
                const auto provider =
                    registry.tryFind<metric_query_engine::QueryableMetricsProvider>();
                // A provider that is still loading, or has loaded an empty list, is treated like a
                // missing one.
                if (provider && provider->isLoaded() && !provider->allMetrics().empty())
                    return provider->allMetrics();
                return metric_query::kQueryableMetrics().entries();
            },
        .readAsset = {}});
    // Registered before the load, so the catalogue can be found while this coroutine is suspended;
    // the local pointer keeps it alive until then.
    registry.put(catalog);
    co_await catalog->ensureLoaded();
}

} // namespace tavrolo::shell::internal
