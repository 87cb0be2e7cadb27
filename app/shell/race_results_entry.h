#pragma once

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::shell {

/// Registers the race results dialog as the entry point of the palette's "Race results".
void registerRaceResultsEntryPoint(runtime::ServiceRegistry &registry);

} // namespace tavrolo::shell
