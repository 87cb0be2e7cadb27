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

namespace tavrolo::garmin_integration {

/// Where the Garmin saves write: the relational database, the sample store for the nights'
/// series (none: the series are lost and a warning logged) and the cached sleep averages that
/// a stored night makes stale (none: nothing to drop).
struct GarminStores
{
    std::shared_ptr<database::TavroloDatabase> database;
    std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore = {};
    std::shared_ptr<sleep::SleepAveragesCache> sleepAverages = {};

    /// The registry's database (required), sample store and averages cache.
    [[nodiscard]] static GarminStores fromRegistry(runtime::ServiceRegistry &registry);
};

} // namespace tavrolo::garmin_integration
