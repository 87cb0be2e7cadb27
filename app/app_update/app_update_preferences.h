#pragma once

namespace tavrolo::platform {
class PreferencesStore;
}

namespace tavrolo::app_update {

/// The automatic-check switch under "auto_check_updates_enabled"; on when never stored.
namespace AppUpdatePreferences {
[[nodiscard]] bool isAutoCheckEnabled(const platform::PreferencesStore &store);
void setAutoCheckEnabled(platform::PreferencesStore &store, bool enabled);
} // namespace AppUpdatePreferences

} // namespace tavrolo::app_update
