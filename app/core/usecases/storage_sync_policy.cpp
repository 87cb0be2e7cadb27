#include "core/usecases/storage_sync_policy.h"

#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

namespace tavrolo::usecases {

StorageSyncPolicy::StorageSyncPolicy(
    std::shared_ptr<const storage::StorageLocationProvider> settings)
    : m_settings(std::move(settings))
{}

std::shared_ptr<const StorageSyncPolicy> StorageSyncPolicy::shared()
{
    static const auto policy = std::make_shared<const StorageSyncPolicy>();
    return policy;
}

std::optional<storage::StorageLocation> StorageSyncPolicy::currentStorageLocation() const
{
    try {
        if (m_settings) {
            return m_settings->storageLocation();
        }
        const auto registered =
            runtime::ServiceRegistry::instance().tryFind<storage::StorageLocationProvider>();
        if (!registered) {
            return std::nullopt;
        }
        return registered->storageLocation();
    } catch (...) {
        logging::getLogger().warning(
            QStringLiteral("StorageSyncPolicy: Could not access SettingsNotifier from context"),
            runtime::describeError(std::current_exception()).message);
        return std::nullopt;
    }
}

} // namespace tavrolo::usecases
