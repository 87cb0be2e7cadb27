/*
 * Writes two values to the preferences file and one JSON file under the chosen data folder, so
 * that the application's first start meets stored state. The chosen folder is built from
 * homeFolder(), and the same path goes into the settings document and the legacy file's location,
 * so the two agree.
 */
#include "tests/e2e/seeded_home.h"

#include "platform/preferences_store.h"
#include "tests/e2e/e2e_environment.h"

#include <QDir>
#include <QFile>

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
    // The whole document is kept as one JSON string under a single key.
    preferences.setValue(QStringLiteral("app_settings"), QString::fromStdString(document.dump()));
    preferences.setValue(QStringLiteral("locale_code"), QStringLiteral("fi"));

    // The settings folder is the application folder inside the chosen folder.
    const QString settingsFolder = chosenDataFolder() + QStringLiteral("/tavrolo/settings");
    // Opening a file for writing creates no missing folders, so the path is made first.
    QDir().mkpath(settingsFolder);
    QFile legacy(settingsFolder + QStringLiteral("/athlete_settings.json"));
    if (legacy.open(QIODevice::WriteOnly)) {
        legacy.write(
            nlohmann::ordered_json{{"ftp", seededLegacyFtp}, {"maxHeartRate", 185}}.dump().c_str());
    }
}

} // namespace tavrolo::e2e
