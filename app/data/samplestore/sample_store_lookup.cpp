/*
 * Looks up the optional sample store in the service registry and turns a recorded opening failure
 * into an exception object.
 */
#include "data/samplestore/sample_store_lookup.h"

#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/sample_store_error.h"
#include "runtime/service_registry.h"

namespace tavrolo::samplestore {

std::exception_ptr unavailableSampleStoreError(runtime::ServiceRegistry &registry)
{
    const auto failure = registry.tryFind<SampleStoreFailure>();
    if (!failure) {
        return nullptr;
    }
    // Made but not thrown here: the caller decides when to raise it.
    return std::make_exception_ptr(SampleStoreUnavailableError(failure->reason, failure->path));
}

std::shared_ptr<AbstractDuckDbService> registeredSampleStore(runtime::ServiceRegistry &registry)
{
    return registry.tryFind<AbstractDuckDbService>();
}

std::shared_ptr<AbstractDuckDbService> openSampleStore(runtime::ServiceRegistry &registry)
{
    auto service = registeredSampleStore(registry);
    if (!isOpenSampleStore(service)) {
        return nullptr;
    }
    return service;
}

bool isOpenSampleStore(const std::shared_ptr<AbstractDuckDbService> &service)
{
    // The null test comes first, so callers may pass an empty pointer.
    return service && service->isInitialized();
}

} // namespace tavrolo::samplestore
