#pragma once

#include <memory>

namespace tavrolo::database {
class TavroloDatabase;
}

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::sleep {
class SleepAveragesCache;
}

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::oura_integration {

/// Where the Oura saves write: the relational database, the sample store for the nights'
/// series (none: the series are lost with a warning) and the cached sleep averages a stored
/// night makes stale (none: nothing to drop).
struct OuraStores
{
    std::shared_ptr<database::TavroloDatabase> database;
    std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore = {};
    std::shared_ptr<sleep::SleepAveragesCache> sleepAverages = {};

    /// The registry's database (required), sample store and averages cache.
    [[nodiscard]] static OuraStores fromRegistry(runtime::ServiceRegistry &registry);
};

} // namespace tavrolo::oura_integration
