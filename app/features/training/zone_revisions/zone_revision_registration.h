#pragma once

#include "runtime/runtime_fwd.h"

namespace tavrolo::zone_revisions {

/// Registers ZoneRevisionRepository (over the registered database), ZoneRevisionService,
/// ZoneResolver and the session readers' ZoneRevisionLookup over the repository, each created
/// at its first lookup.
void registerZoneRevisionServices(runtime::ServiceRegistry &registry);

} // namespace tavrolo::zone_revisions
