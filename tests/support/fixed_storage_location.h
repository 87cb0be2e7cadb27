#pragma once

// For tests that link the storage module.

#include "data/storage/storage_location.h"

namespace tavrolo::testing {

/// The storage location a test sets; the default location until it sets another.
class FixedStorageLocation final : public storage::StorageLocationProvider
{
public:
    explicit FixedStorageLocation(
        storage::StorageLocation location = storage::StorageLocation::DefaultLocation)
        : current(location)
    {}

    [[nodiscard]] storage::StorageLocation storageLocation() const override { return current; }

    storage::StorageLocation current;
};

} // namespace tavrolo::testing
