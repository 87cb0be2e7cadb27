#include "app_update/app_update_preferences.h"

#include "platform/preferences_store.h"

namespace tavrolo::app_update::AppUpdatePreferences {
namespace {
const QString key = QStringLiteral("auto_check_updates_enabled");
}

bool isAutoCheckEnabled(const platform::PreferencesStore &store)
{
    return store.getBool(key).value_or(true);
}

void setAutoCheckEnabled(platform::PreferencesStore &store, bool enabled)
{
    store.setValue(key, enabled);
}

} // namespace tavrolo::app_update::AppUpdatePreferences
