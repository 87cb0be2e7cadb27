#pragma once

#include "common/result.h"
#include "features/settings/settings_model.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::platform {
class PreferencesStore;
class SecureStore;
} // namespace tavrolo::platform

namespace tavrolo::settings {

/// The store of the application settings document.
class AbstractSettingsRepository
{
public:
    virtual ~AbstractSettingsRepository() = default;

    /// The stored settings; never fails (defaults when nothing usable is stored).
    virtual QCoro::Task<SettingsModel> loadSettings() = 0;
    /// Stores the settings; a failure is logged and comes back with its reason, never thrown.
    virtual QCoro::Task<common::Result<void, QString>> saveSettings(SettingsModel settings) = 0;
    /// The settings of the last load or save; none before the first.
    [[nodiscard]] virtual std::optional<SettingsModel> cachedSettings() const = 0;
};

/// The settings document as JSON text under the preference "app_settings", its two secrets in
/// the secure store. Cached after the first load or save; the defaults are stored at a first
/// start, and the first load of a stored document writes it back in its current, normalised
/// form. Stored text that cannot be read gives the defaults for this run; it is copied under
/// "app_settings_unreadable" first and left in place until the next save.
/// The caller keeps the repository alive until a task it started has completed.
class FileSettingsRepository final : public AbstractSettingsRepository
{
public:
    static constexpr const char *preferenceKey = "app_settings";
    static constexpr const char *unreadableCopyKey = "app_settings_unreadable";
    static constexpr const char *httpApiPasswordKey = "tavrolo_http_api_password";
    static constexpr const char *openRouteServiceApiKeyKey = "tavrolo_openrouteservice_api_key";

    FileSettingsRepository(std::shared_ptr<platform::PreferencesStore> preferences,
                           std::shared_ptr<platform::SecureStore> secureStore);

    QCoro::Task<SettingsModel> loadSettings() override;
    QCoro::Task<common::Result<void, QString>> saveSettings(SettingsModel settings) override;

    [[nodiscard]] std::optional<SettingsModel> cachedSettings() const override { return m_cached; }

    /// Whether the last load found a stored document it could not read (and copied it aside).
    [[nodiscard]] bool foundUnreadableDocument() const { return m_foundUnreadable; }

private:
    /// The stored document read, normalised; none when nothing is stored; throws when the
    /// stored text cannot be read.
    [[nodiscard]] std::optional<SettingsModel> readStored() const;
    /// The two secrets of the secure store in place of the document's.
    QCoro::Task<SettingsModel> withStoredSecrets(SettingsModel settings) const;
    void keepUnreadableCopy() const;

    std::shared_ptr<platform::PreferencesStore> m_preferences;
    std::shared_ptr<platform::SecureStore> m_secureStore;
    std::optional<SettingsModel> m_cached;
    bool m_foundUnreadable = false;
};

/// The preference key of the settings document ("app_settings" in the production
/// configuration).
[[nodiscard]] QString settingsPreferenceKey();

} // namespace tavrolo::settings
