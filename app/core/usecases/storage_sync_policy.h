#pragma once

#include "data/storage/storage_location.h"

namespace tavrolo::storage {
class ICloudConfigSyncService;
}

#include <memory>
#include <optional>

namespace tavrolo::usecases {

/// Tells the local-first use cases the current storage location and what mirrors their
/// changes to the cloud drive.
class StorageSyncPolicy final
{
public:
    /// Either may be null: without a settings holder the location is unknown (writes stay
    /// local), without a sync service nothing is marked or uploaded.
    StorageSyncPolicy(std::shared_ptr<const storage::StorageLocationProvider> settings,
                      std::shared_ptr<storage::ICloudConfigSyncService> configSync);

    /// The settings' storage location, or nothing without a settings holder or when it fails.
    [[nodiscard]] std::optional<storage::StorageLocation> currentStorageLocation() const;

    [[nodiscard]] const std::shared_ptr<storage::ICloudConfigSyncService> &configSync() const
    {
        return m_configSync;
    }

private:
    std::shared_ptr<const storage::StorageLocationProvider> m_settings;
    std::shared_ptr<storage::ICloudConfigSyncService> m_configSync;
};

} // namespace tavrolo::usecases
