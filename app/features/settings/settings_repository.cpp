#include "features/settings/settings_repository.h"

#include "config/tavrolo_config.h"
#include "logging/log_manager.h"
#include "platform/preferences_store.h"

#include <exception>

namespace tavrolo::settings {

namespace {
QString storageKey()
{
    return config::namespacedStorageName(
        QString::fromLatin1(FileSettingsRepository::preferenceKey));
}
} // namespace

FileSettingsRepository::FileSettingsRepository(
    std::shared_ptr<platform::PreferencesStore> preferences)
    : m_preferences(std::move(preferences))
{}

QCoro::Task<SettingsModel> FileSettingsRepository::loadSettings()
{
    if (!m_cached)
        m_cached = readStored();
    // A copy: QCoro moves a co_returned lvalue, which would empty the cache.
    SettingsModel settings = *m_cached;
    co_return settings;
}

SettingsModel FileSettingsRepository::readStored()
{
    try {
        const std::optional<QString> stored = m_preferences->getString(storageKey());
        if (!stored) {
            SettingsModel defaults = SettingsModel::defaults();
            m_preferences->setValue(storageKey(), QString::fromStdString(defaults.toMap().dump()));
            return defaults;
        }
        return SettingsModel::fromMap(nlohmann::ordered_json::parse(stored->toStdString()));
    } catch (const std::exception &e) {
        logging::getLogger().error(QStringLiteral("Error loading settings: ")
                                   + QString::fromUtf8(e.what()));
    }
    return SettingsModel::defaults();
}

QCoro::Task<void> FileSettingsRepository::saveSettings(SettingsModel settings)
{
    m_preferences->setValue(storageKey(), QString::fromStdString(settings.toMap().dump()));
    m_cached = std::move(settings);
    co_return;
}

} // namespace tavrolo::settings
