/*
 * Registers the custom script store, the use cases that write through it and the script page's
 * controller. The main store is built at once and shared by the use cases, which are made at their
 * first lookup together with a sync policy. A store gets a callback that refreshes the custom
 * metric list. The custom metric repository has to be registered before a store is made.
 */
#include "shell/internal/custom_script_rows.h"

#include "core/usecases/storage_sync_policy.h"
#include "data/storage/icloud_config_sync_service.h"
#include "features/custom_metrics/custom_metric_repository.h"
#include "features/custom_metrics/custom_metrics_notifier.h"
#include "features/custom_scripting/custom_script_use_cases.h"
#include "features/custom_scripting/file_custom_script_repository.h"
#include "features/custom_scripting/settings_custom_scripts_page_controller.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"
#include "shell/internal/service_rows.h"

namespace tavrolo::shell::internal {

namespace {

using training::AbstractCustomScriptRepository;

// The custom metric list of the graph editors hears only of writes through its own use cases:
// the scripts' metrics reach it through this refresh. The notifier is looked up at the time,
// since it is registered after these rows and again at a soft restart.
std::function<void()> refreshCustomMetricList(runtime::ServiceRegistry &registry)
{
    return [&registry] {
        // Without a registered notifier the callback does nothing; otherwise the refresh runs
        // detached, and the script change does not wait for it.
        if (const auto notifier = registry.tryFind<custom_metrics::CustomMetricsNotifier>()) {
            runtime::fireAndForget(notifier->refreshCustomMetrics(),
                                   QStringLiteral("custom metrics after a script change"));
        }
    };
}

std::shared_ptr<AbstractCustomScriptRepository> makeStore(runtime::ServiceRegistry &registry,
                                                          const QString &folder)
{
    // The worker pool is optional here and may be null, while the metric repository is looked up
    // as a required service.
    return std::make_shared<custom_scripting::FileCustomScriptRepository>(
        registry.tryFind<runtime::WorkerPool>(),
        registry.find<custom_metrics::AbstractCustomMetricRepository>(),
        folder,
        refreshCustomMetricList(registry));
}

} // namespace

void registerCustomScriptServices(RegistrationScope &scope)
{
    using namespace tavrolo::custom_scripting;
    auto &registry = scope.registry;
    const auto store = makeStore(registry, scope.settingsDirectory);
    registry.put<AbstractCustomScriptRepository>(store);
    // Both keys lead to the same object, so a reader of the "cloud" store and a reader of the
    // untagged one share its state.
    registry.put<AbstractCustomScriptRepository>(store, QStringLiteral("cloud"));
    // The sync service is looked up when a use case is first made, not here. It must be registered
    // by then, or that use case keeps a policy built with a null service.
    const auto policy = [&registry] {
        return std::make_shared<const usecases::StorageSyncPolicy>(
            nullptr, registry.tryFind<storage::ICloudConfigSyncService>());
    };
    registry.lazyPut<SaveCustomScriptUseCase>([store, policy] {
        // The one store fills both repository parameters, as it does in the three use cases below;
        // the closure's copy keeps it alive until the first lookup.
        return std::make_shared<SaveCustomScriptUseCase>(store, store, policy());
    });
    registry.lazyPut<DeleteCustomScriptUseCase>([store, policy] {
        return std::make_shared<DeleteCustomScriptUseCase>(store, store, policy());
    });
    registry.lazyPut<UpdateCustomScriptUseCase>([store, policy] {
        return std::make_shared<UpdateCustomScriptUseCase>(store, store, policy());
    });
    registry.lazyPut<SyncCustomScriptsUseCase>([store, policy] {
        return std::make_shared<SyncCustomScriptsUseCase>(store, store, policy());
    });
}

void registerLocalOnlyCustomScriptRepository(RegistrationScope &scope)
{
    // This makes a separate object from the store registered above: the two share the folder on
    // disk, but not the instance. The folder is copied because the factory may run long after the
    // scope is gone.
    scope.registry.lazyPut<AbstractCustomScriptRepository>(
        [&registry = scope.registry, folder = scope.settingsDirectory] {
            return makeStore(registry, folder);
        },
        QStringLiteral("local-only"));
}

void registerCustomScriptsPageController(RegistrationScope &scope)
{
    runtime::ServiceRegistry &registry = scope.registry;
    // The controller receives the registry itself, so the registry has to outlive it.
    registry.lazyPut<custom_scripting::SettingsCustomScriptsPageController>([&registry] {
        return std::make_shared<custom_scripting::SettingsCustomScriptsPageController>(registry);
    });
}

} // namespace tavrolo::shell::internal
