#pragma once

#include "data/samplestore/duckdb_service.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"

#include <memory>

namespace tavrolo::testing {

/// Opens a sample store in the application folder and puts it in the registry, where the saves
/// and the reads of sessions find it; the test closes it.
inline std::shared_ptr<samplestore::DuckDBService>
openRegisteredSampleStore(runtime::ServiceRegistry &registry)
{
    auto store = std::make_shared<samplestore::DuckDBService>();
    awaitTask(store->initialize());
    registry.put<samplestore::AbstractDuckDbService>(store);
    return store;
}

} // namespace tavrolo::testing
