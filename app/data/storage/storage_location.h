#pragma once

#include <optional>

namespace tavrolo::storage {

/// Where the application keeps its data.
enum class StorageLocation { DefaultLocation, Custom, ICloudDrive };

/// The current storage location as the settings holder knows it. The settings subsystem
/// registers one under this type in the service registry.
class StorageLocationProvider
{
public:
    virtual ~StorageLocationProvider() = default;
    [[nodiscard]] virtual StorageLocation storageLocation() const = 0;
};

/// The registered provider's location, or nothing when none is registered (for example before
/// the settings have loaded). Never throws.
[[nodiscard]] std::optional<StorageLocation> resolveStorageLocationFromContext();

} // namespace tavrolo::storage
