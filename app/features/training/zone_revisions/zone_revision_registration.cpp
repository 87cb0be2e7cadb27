/*
 * Fills the registry with factories for the zone revision services; registering builds none of
 * them. The revision service and the session readers' lookup both sit on the registered
 * repository, while the settings' zone history sits on the service.
 */
#include "features/training/zone_revisions/zone_revision_registration.h"

#include "data/database/tavrolo_database.h"
#include "features/training/zone_revisions/saved_zones_recorder.h"
#include "features/training/zone_revisions/sqlite_zone_revision_repository.h"
#include "features/training/zone_revisions/zone_resolver.h"
#include "features/training/zone_revisions/zone_revision_lookup.h"
#include "features/training/zone_revisions/zone_revision_service.h"
#include "runtime/service_registry.h"

namespace tavrolo::zone_revisions {

void registerZoneRevisionServices(runtime::ServiceRegistry &registry)
{
    // Each factory that needs another service captures the registry by reference and resolves it
    // only when run, so the registry must outlive the factories. The order of the registrations is
    // therefore free, and the database has to be registered only by the first lookup that needs
    // it.
    registry.lazyPut<ZoneRevisionRepository>([&registry] {
        return std::make_shared<SqliteZoneRevisionRepository>(
            registry.find<database::TavroloDatabase>());
    });
    registry.lazyPut<ZoneRevisionService>([&registry] {
        return std::make_shared<ZoneRevisionService>(registry.find<ZoneRevisionRepository>());
    });
    // Saves of the athlete's zones are kept as revisions.
    registry.lazyPut<settings::AthleteZoneHistory>([&registry] {
        return std::make_shared<SavedZonesRecorder>(registry.find<ZoneRevisionService>());
    });
    registry.lazyPut<ZoneResolver>([] { return std::make_shared<ZoneResolver>(); });
    // The session readers reach the stored revisions through the lookup they define.
    registry.lazyPut<training::ZoneRevisionLookup>([&registry] {
        return std::make_shared<RepositoryZoneRevisionLookup>(
            registry.find<ZoneRevisionRepository>());
    });
}

} // namespace tavrolo::zone_revisions
