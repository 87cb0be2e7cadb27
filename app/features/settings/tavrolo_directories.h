#pragma once

#include "features/settings/settings_model.h"

#include <QString>

#include <optional>

namespace tavrolo::platform {
class PreferencesStore;
}

namespace tavrolo::settings {

/// The application folder the stored settings document names: for a custom storage location
/// with a folder, that folder's sub-folder "tavrolo" (the folder is created when missing, the
/// sub-folder is not); otherwise the default folder (the documents folder's "tavrolo"). Empty
/// when it cannot be determined (a stored text that is no JSON object); never throws.
[[nodiscard]] QString getTavroloAppDirectory(const platform::PreferencesStore &preferences);

/// The settings folder of `settings`, or of the stored document when none are given: the same
/// folder as the application folder on this platform; the default one is created when missing.
/// Empty when it cannot be determined; never throws.
[[nodiscard]] QString
getTavroloSettingsDirectory(const platform::PreferencesStore &preferences,
                            const std::optional<SettingsModel> &settings = std::nullopt);

/// The settings folder of `settings` alone, by the same rule: where a store over them keeps the
/// database.
[[nodiscard]] QString tavroloSettingsDirectoryFor(const SettingsModel &settings);

} // namespace tavrolo::settings
