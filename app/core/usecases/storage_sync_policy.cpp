#include "core/usecases/storage_sync_policy.h"

#include "data/storage/icloud_config_sync_service.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

namespace tavrolo::usecases {

StorageSyncPolicy::StorageSyncPolicy(
    std::shared_ptr<const storage::StorageLocationProvider> settings,
    std::shared_ptr<storage::ICloudConfigSyncService> configSync)
    : m_settings(std::move(settings))
    , m_configSync(std::move(configSync))
{}

std::optional<storage::StorageLocation> StorageSyncPolicy::currentStorageLocation() const
{
    try {
        if (!m_settings) {
            return std::nullopt;
        }
        return m_settings->storageLocation();
    } catch (...) {
        logging::getLogger().warning(
            QStringLiteral("StorageSyncPolicy: Could not access SettingsNotifier from context"),
            runtime::describeError(std::current_exception()).message);
        return std::nullopt;
    }
}

} // namespace tavrolo::usecases
