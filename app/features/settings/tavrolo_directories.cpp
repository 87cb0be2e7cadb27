/*
 * Works out which folder the application data and settings live in. The settings, given or read
 * from the preferences, may name a custom folder; if that one can be used the result lies below
 * it, otherwise the default folder is taken. The application lookup only names the default folder,
 * while the settings lookup also creates it. The two lookups that take the preferences turn an
 * exception into a logged error and an empty string.
 */
#include "features/settings/tavrolo_directories.h"

#include "config/app_directory.h"
#include "config/tavrolo_config.h"
#include "features/settings/settings_repository.h"
#include "logging/log_manager.h"
#include "platform/preferences_store.h"
#include "runtime/tasks.h"

#include <QDir>

namespace tavrolo::settings {

namespace {
// Parses the document directly, without the repository's cache or secrets. An absent document is
// read as an empty object; a throw from parsing is left to the callers' catch.
SettingsModel storedSettings(const platform::PreferencesStore &preferences)
{
    return SettingsModel::fromJson(
        preferences.getString(settingsPreferenceKey()).value_or(QStringLiteral("{}")));
}

// The custom folder's "tavrolo" sub-folder, the folder made with its parents; none (logged)
// when the folder cannot be used. A relative path would name a folder below whatever the
// working folder happens to be, so it is refused like one that cannot be made.
std::optional<QString> customDirectory(const QString &folder)
{
    // An empty reason means the folder is usable. "data/x" is refused before anything is created;
    // "/data/x" is created if needed and gives "/data/x/tavrolo".
    QString reason;
    if (QDir::isRelativePath(folder))
        reason = QStringLiteral("the path is not absolute: ") + folder;
    else if (!QDir().mkpath(folder))
        reason = QStringLiteral("cannot create ") + folder;
    if (!reason.isEmpty()) {
        logging::getLogger().error(QStringLiteral("Failed to access custom directory"), reason);
        return std::nullopt;
    }
    return QDir(folder).filePath(config::tavroloStorageDirectoryName());
}

// Another storage location, no path and an empty path all give none, which sends the callers to
// the default folder.
std::optional<QString> chosenFolder(const SettingsModel &settings)
{
    if (settings.storageLocation() != StorageLocation::custom)
        return std::nullopt;
    const std::optional<QString> &path = settings.customDirectoryPath();
    if (!path || path->isEmpty())
        return std::nullopt;
    return path;
}

// The default folder; the cloud drive keeps its application folder there on this platform.
QString defaultDirectory(bool create)
{
    const QString folder = config::tavroloAppDirectory();
    // Without `create` the mkpath call is skipped, so the path comes back even if the folder does
    // not exist yet.
    if (folder.isEmpty() || (create && !QDir().mkpath(folder))) {
        logging::getLogger().error(QStringLiteral("Failed to get application documents directory"),
                                   QStringLiteral("cannot create ") + folder);
        return {};
    }
    return folder;
}
} // namespace

QString getTavroloAppDirectory(const platform::PreferencesStore &preferences)
{
    try {
        const SettingsModel settings = storedSettings(preferences);
        // A custom folder that was refused falls through to the default one instead of ending the
        // lookup.
        if (const auto folder = chosenFolder(settings)) {
            if (const auto custom = customDirectory(*folder))
                return *custom;
        }
        return defaultDirectory(false);
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error in getTavroloAppDirectory"),
                                   runtime::errorMessage(std::current_exception()));
    }
    return {};
}

QString getTavroloSettingsDirectory(const platform::PreferencesStore &preferences,
                                    const std::optional<SettingsModel> &settings)
{
    try {
        // The preferences are read only when no settings were passed in.
        return tavroloSettingsDirectoryFor(settings ? *settings : storedSettings(preferences));
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error in getTavroloSettingsDirectory"),
                                   runtime::errorMessage(std::current_exception()));
    }
    return {};
}

// Has no catch of its own, so an exception goes on to the caller.
QString tavroloSettingsDirectoryFor(const SettingsModel &settings)
{
    if (const auto folder = chosenFolder(settings)) {
        if (const auto custom = customDirectory(*folder))
            return *custom;
    }
    return defaultDirectory(true);
}

} // namespace tavrolo::settings
