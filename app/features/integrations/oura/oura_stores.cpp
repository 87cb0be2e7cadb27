/*
 * Collects the stores for the Oura saves from the registry, using tryFind for the sample store and
 * the averages cache, which is why saveOuraSleepJson tests the cache before clearing it.
 */
#include "features/integrations/oura/oura_stores.h"

#include "data/database/tavrolo_database.h"
#include "data/duckdb/duckdb_service.h"
#include "features/sleep/sleep_services.h"
#include "runtime/service_registry.h"

namespace tavrolo::oura_integration {

OuraStores OuraStores::fromRegistry(runtime::ServiceRegistry &registry)
{
    return {.database = registry.find<database::TavroloDatabase>(),
            .sampleStore = registry.tryFind<samplestore::AbstractDuckDbService>(),
            .sleepAverages = registry.tryFind<sleep::SleepAveragesCache>()};
}

} // namespace tavrolo::oura_integration
