#pragma once

#include <optional>

namespace tavrolo::storage {

/// Where the application keeps its data.
enum class StorageLocation { DefaultLocation, Custom, ICloudDrive };

/// The current storage location as the settings holder knows it.
class StorageLocationProvider
{
public:
    virtual ~StorageLocationProvider() = default;
    [[nodiscard]] virtual StorageLocation storageLocation() const = 0;
};

} // namespace tavrolo::storage
