#pragma once

namespace tavrolo::shell::internal {

struct RegistrationScope;

/// The scripts store over the settings folder, under its type and the tag "cloud", with the
/// save, delete, update and sync use cases made at their first lookup.
void registerCustomScriptServices(RegistrationScope &scope);
/// A second store over the same folder under "local-only", made at its first lookup, for the
/// readers that prefer it (the metric queries' custom variables).
void registerLocalOnlyCustomScriptRepository(RegistrationScope &scope);
/// The script editor's controller, made at its first lookup.
void registerCustomScriptsPageController(RegistrationScope &scope);

} // namespace tavrolo::shell::internal
