#pragma once

#include "features/settings/settings_model.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::platform {
class PreferencesStore;
}

namespace tavrolo::settings {

/// The store of the application settings document.
class AbstractSettingsRepository
{
public:
    virtual ~AbstractSettingsRepository() = default;

    /// The stored settings; never fails (defaults when nothing usable is stored).
    virtual QCoro::Task<SettingsModel> loadSettings() = 0;
    virtual QCoro::Task<void> saveSettings(SettingsModel settings) = 0;
};

/// The settings document as JSON text under the preference "app_settings". Cached after the
/// first load; the defaults are stored when nothing is stored yet. Stored text that cannot be
/// read gives the defaults for this run and is left in place, so nothing stored is lost.
class FileSettingsRepository final : public AbstractSettingsRepository
{
public:
    static constexpr const char *preferenceKey = "app_settings";

    explicit FileSettingsRepository(std::shared_ptr<platform::PreferencesStore> preferences);

    QCoro::Task<SettingsModel> loadSettings() override;
    QCoro::Task<void> saveSettings(SettingsModel settings) override;

private:
    [[nodiscard]] SettingsModel readStored();

    std::shared_ptr<platform::PreferencesStore> m_preferences;
    std::optional<SettingsModel> m_cached;
};

} // namespace tavrolo::settings
