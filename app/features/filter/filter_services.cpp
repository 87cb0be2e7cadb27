/*
 * Wires saved filters into the service registry: one SQLite repository, registered twice, is
 * handed to four lazily made use cases as both of their stores. The factories share ownership of
 * the repository but hold the registry by reference, so they must not run after the registry is
 * gone.
 */
#include "features/filter/filter_services.h"

#include "core/usecases/storage_sync_policy.h"
#include "data/storage/icloud_config_sync_service.h"
#include "features/filter/repository/sqlite_tavrolo_filter_repository.h"
#include "features/filter/usecases/filter_use_cases.h"
#include "runtime/service_registry.h"

namespace tavrolo::filter {

void registerSavedFilterServices(runtime::ServiceRegistry &registry,
                                 std::shared_ptr<database::TavroloDatabase> database,
                                 const QString &settingsDirectory)
{
    std::shared_ptr<AbstractTavroloFilterRepository> repository =
        std::make_shared<SqliteTavroloFilterRepository>(std::move(database), settingsDirectory);
    registry.put<AbstractTavroloFilterRepository>(repository);
    registry.put<AbstractTavroloFilterRepository>(repository, QStringLiteral("cloud"));
    // Looks up the sync service when a use case is made, not at registration, so that service may
    // be registered after this call but has to be there before the use case is first looked up.
    // Each use case gets a policy of its own.
    const auto policy = [&registry] {
        return std::make_shared<const usecases::StorageSyncPolicy>(
            nullptr, registry.tryFind<storage::ICloudConfigSyncService>());
    };
    registry.lazyPut<SaveFilterUseCase>([repository, policy] {
        return std::make_shared<SaveFilterUseCase>(repository, repository, policy());
    });
    registry.lazyPut<DeleteFilterUseCase>([repository, policy] {
        return std::make_shared<DeleteFilterUseCase>(repository, repository, policy());
    });
    registry.lazyPut<UpdateFilterUseCase>([repository, policy] {
        return std::make_shared<UpdateFilterUseCase>(repository, repository, policy());
    });
    registry.lazyPut<SyncFiltersUseCase>([repository, policy] {
        return std::make_shared<SyncFiltersUseCase>(repository, repository, policy());
    });
}

} // namespace tavrolo::filter
