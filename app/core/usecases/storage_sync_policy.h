#pragma once

#include "data/storage/storage_location.h"

#include <memory>
#include <optional>

namespace tavrolo::usecases {

/// Tells the local-first use cases the current storage location.
class StorageSyncPolicy final
{
public:
    /// With a settings holder it is asked first; otherwise the registered one.
    explicit StorageSyncPolicy(
        std::shared_ptr<const storage::StorageLocationProvider> settings = {});

    /// The one policy the start-up gives every local-first use case.
    [[nodiscard]] static std::shared_ptr<const StorageSyncPolicy> shared();

    /// The settings' storage location, or nothing when no settings holder can be found.
    [[nodiscard]] std::optional<storage::StorageLocation> currentStorageLocation() const;

private:
    std::shared_ptr<const storage::StorageLocationProvider> m_settings;
};

} // namespace tavrolo::usecases
