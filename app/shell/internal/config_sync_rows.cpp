/*
 * Builds the configuration sync service from a merge service and two folder resolvers and
 * registers it at once. The local resolver answers with the settings folder, the cloud one with an
 * empty path.
 */
#include "shell/internal/config_sync_rows.h"

#include "data/storage/icloud_config_sync_service.h"
#include "runtime/service_registry.h"
#include "screens/settings/storage_transition/storage_transition_config_merge_service.h"
#include "shell/internal/service_rows.h"

namespace tavrolo::shell::internal {

namespace {

// A coroutine of its own, so that no capturing lambda is a coroutine.
QCoro::Task<QString> readyFolder(QString folder)
{
    co_return folder;
}

} // namespace

void registerConfigurationSync(RegistrationScope &scope)
{
    storage::ICloudConfigSyncDependencies dependencies;
    dependencies.mergeService =
        std::make_shared<settings::storage_transition::StorageTransitionConfigMergeService>();
    // The folder is copied into the closure, and again into the coroutine's parameter, so the
    // answer does not depend on the scope's lifetime.
    dependencies.settingsDirectoryResolver = [folder = scope.settingsDirectory] {
        return readyFolder(folder);
    };
    dependencies.iCloudSettingsDirectoryResolver = [] { return readyFolder(QString()); };
    scope.registry.put<storage::ICloudConfigSyncService>(
        storage::ICloudConfigSyncService::create(std::move(dependencies)));
}

} // namespace tavrolo::shell::internal
