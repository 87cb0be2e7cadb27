#pragma once

#include "runtime/runtime_fwd.h"

namespace tavrolo::race {

/// Registers RaceResultsRepository as a SqliteRaceResultsRepository over the registered
/// database, created at its first lookup.
void registerRaceServices(runtime::ServiceRegistry &registry);

} // namespace tavrolo::race
