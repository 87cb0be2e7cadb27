#pragma once

#include "runtime/runtime_fwd.h"

namespace tavrolo::zone_revisions {

/// Registers ZoneRevisionRepository (over the registered database), ZoneRevisionService,
/// ZoneResolver, the session readers' ZoneRevisionLookup over the repository and the settings'
/// AthleteZoneHistory, each created at its first lookup.
void registerZoneRevisionServices(runtime::ServiceRegistry &registry);

} // namespace tavrolo::zone_revisions
