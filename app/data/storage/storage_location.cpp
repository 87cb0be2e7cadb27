#include "data/storage/storage_location.h"

#include "runtime/service_registry.h"

namespace tavrolo::storage {

std::optional<StorageLocation> resolveStorageLocationFromContext()
{
    try {
        const auto provider =
            runtime::ServiceRegistry::instance().tryFind<StorageLocationProvider>();
        if (!provider) {
            return std::nullopt;
        }
        return provider->storageLocation();
    } catch (...) {
        // A failed lookup only means the location is unknown; callers treat that as "not the
        // cloud drive".
        return std::nullopt;
    }
}

} // namespace tavrolo::storage
