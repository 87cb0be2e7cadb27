#pragma once

namespace tavrolo::shell::internal {

struct RegistrationScope;

/// The observable sync progress, created at once so that its last-sync times load at start.
void registerSyncLoadingController(RegistrationScope &scope);
/// The sample store's integration codes, made at the first lookup.
void registerIntegrationTypeConverter(RegistrationScope &scope);
/// The connection checks and the one sync entry, under the tag "syncFunction" both as the
/// sync of one integration and as the sync of a signed-in user's integrations.
void registerIntegrationSync(RegistrationScope &scope);

} // namespace tavrolo::shell::internal
