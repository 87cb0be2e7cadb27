#pragma once

#include "authentication/tavrolo_user.h"
#include "features/settings/settings_model.h"
#include "runtime/runtime_fwd.h"

#include <QMetaObject>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::authentication {
class AuthNotifier;
}

namespace tavrolo::common {
class NavigationContext;
}

namespace tavrolo::settings {

class AbstractSettingsRepository;

/// Opens the offer to restore the newest backup of a location that just became the backup
/// location. The settings screens install it; without it nothing is offered.
struct RestoreBackupOffer
{
    std::function<QCoro::Task<void>(BackupLocation location,
                                    std::shared_ptr<common::NavigationContext> context)>
        show;
};

/// The current application settings for the screens, with the folders they resolve to, the
/// automatic-update switch, and the operations that report their outcome in a snackbar.
class SettingsNotifier final : public QObject
{
    Q_OBJECT

public:
    /// `registry` (may be null) is where the update service, the theme holder, the preferences
    /// and the restore offer are looked up at each use; the caller keeps it alive longer.
    SettingsNotifier(SettingsModel settings,
                     std::shared_ptr<AbstractSettingsRepository> repository,
                     runtime::ServiceRegistry *registry = nullptr);
    ~SettingsNotifier() override;

    [[nodiscard]] const SettingsModel &settings() const { return m_settings; }

    [[nodiscard]] const std::shared_ptr<AbstractSettingsRepository> &repository() const
    {
        return m_repository;
    }

    /// The folder the data lives in; none until first resolved or when it cannot be found.
    [[nodiscard]] const std::optional<QString> &appDirectory() const { return m_appDirectory; }

    [[nodiscard]] const std::optional<QString> &settingsDirectory() const
    {
        return m_settingsDirectory;
    }

    [[nodiscard]] bool autoCheckUpdatesEnabled() const { return m_autoCheckUpdatesEnabled; }

    [[nodiscard]] bool isCheckingForUpdates() const { return m_isCheckingForUpdates; }

    /// Holds the normalised `settings` in place of the current ones and notifies when they
    /// differ; the folders follow without a further notice. Stores nothing.
    void updateSettings(SettingsModel settings);

    /// Stores the normalised settings and makes them current; a switch of the backup location
    /// to the cloud drive offers a restore after the next frame. A refused store keeps the
    /// current settings and shows "Failed to save settings: …".
    QCoro::Task<void> saveSettings(SettingsModel settings,
                                   std::shared_ptr<common::NavigationContext> context);
    QCoro::Task<void> setAiFeaturesEnabled(bool enabled,
                                           std::shared_ptr<common::NavigationContext> context);

    void computeAppDirectory();
    void computeSettingsDirectory();
    /// Reads the stored automatic-update preference (on when never set) and notifies.
    void loadAutoUpdatePreference();

    void toggleAutoCheckUpdates(bool enabled, std::shared_ptr<common::NavigationContext> context);
    /// One manual update check; a call while one runs does nothing.
    QCoro::Task<void> checkForUpdatesNow(std::shared_ptr<common::NavigationContext> context);
    QCoro::Task<void> updateDateFormat(QString format,
                                       std::shared_ptr<common::NavigationContext> context);
    /// Only with a linked sign-in state.
    QCoro::Task<void> deleteAccount(std::shared_ptr<common::NavigationContext> context);

    /// The sign-in state the settings screens follow; replaces an earlier one, and each of its
    /// changes is passed on as this notifier's change.
    void setAuthNotifier(std::shared_ptr<authentication::AuthNotifier> authNotifier);

    [[nodiscard]] const std::shared_ptr<authentication::AuthNotifier> &authNotifier() const
    {
        return m_authNotifier;
    }

    /// The user record of the linked sign-in state; none without one.
    [[nodiscard]] std::optional<authentication::TavroloUserInfo> currentUser() const;

    /// Lets go of the sign-in state; the notifier tells nobody anything afterwards.
    void dispose();

signals:
    void changed();

private:
    /// Whether the save switched the backup location to the cloud drive.
    QCoro::Task<bool> persist(SettingsModel settings);
    void offerRestore(BackupLocation location, std::shared_ptr<common::NavigationContext> context);
    void computeDirectories();

    SettingsModel m_settings;
    std::shared_ptr<AbstractSettingsRepository> m_repository;
    runtime::ServiceRegistry *m_registry = nullptr;
    std::shared_ptr<authentication::AuthNotifier> m_authNotifier;
    QMetaObject::Connection m_authListener;
    std::optional<QString> m_appDirectory;
    std::optional<QString> m_settingsDirectory;
    bool m_autoCheckUpdatesEnabled = false;
    bool m_isCheckingForUpdates = false;
};

/// Loads the settings through the registered AbstractSettingsRepository, registers a
/// SettingsNotifier over them with its folders and update switch resolved, and returns it. A
/// failure is logged as "Failed to load settings" and the notifier holds the defaults instead;
/// when that fails too the failure is passed on.
QCoro::Task<std::shared_ptr<SettingsNotifier>>
loadSettingsNotifier(runtime::ServiceRegistry &registry);

} // namespace tavrolo::settings
