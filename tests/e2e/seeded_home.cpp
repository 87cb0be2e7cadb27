#include "tests/e2e/seeded_home.h"

#include "platform/preferences_store.h"
#include "tests/e2e/e2e_environment.h"

#include <QDir>

#include <nlohmann/json.hpp>

namespace tavrolo::e2e {

QString chosenDataFolder()
{
    return homeFolder() + QStringLiteral("/Data elsewhere");
}

void seedHomeFolder()
{
    const nlohmann::ordered_json document{
        {"storageLocation", "StorageLocation.custom"},
        {"customDirectoryPath", chosenDataFolder().toStdString()},
        {"openRouteService", {{"enabled", true}, {"apiKey", seededRoutingKey}}},
    };
    platform::SettingsPreferencesStore preferences(platform::defaultPreferencesFilePath());
    preferences.setValue(QStringLiteral("app_settings"), QString::fromStdString(document.dump()));
    preferences.setValue(QStringLiteral("locale_code"), QStringLiteral("fi"));
}

} // namespace tavrolo::e2e
