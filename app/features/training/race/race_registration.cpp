/*
 * Binds the results repository to a factory that looks up the database when it runs, so the
 * database may be registered after this call.
 */
#include "features/training/race/race_registration.h"

#include "data/database/tavrolo_database.h"
#include "features/training/race/sqlite_race_results_repository.h"
#include "runtime/service_registry.h"

namespace tavrolo::race {

void registerRaceServices(runtime::ServiceRegistry &registry)
{
    registry.lazyPut<RaceResultsRepository>([&registry] {
        return std::make_shared<SqliteRaceResultsRepository>(
            registry.find<database::TavroloDatabase>());
    });
}

} // namespace tavrolo::race
