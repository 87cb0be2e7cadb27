#pragma once

#include <QString>

namespace tavrolo::e2e {

/// The folder the stored settings document chooses for the data (below the home folder).
[[nodiscard]] QString chosenDataFolder();

/// The OpenRouteService key the stored settings document still holds.
inline constexpr char seededRoutingKey[] = "seeded-ors-key";

/// The FTP of the athlete settings file an earlier build kept in the settings folder.
inline constexpr int seededLegacyFtp = 300;

/// Writes what an earlier run left: the settings document and the chosen language in the
/// preferences file, and the athlete settings file of an earlier build in the settings folder
/// (no row is stored yet). Call after useFreshHomeFolder, before the application starts.
void seedHomeFolder();

} // namespace tavrolo::e2e
