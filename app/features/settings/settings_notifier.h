#pragma once

#include "features/settings/settings_model.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::authentication {
class AuthNotifier;
}

namespace tavrolo::runtime {
class ServiceRegistry;
}

namespace tavrolo::settings {

class AbstractSettingsRepository;

/// The current application settings for the screens.
class SettingsNotifier final : public QObject
{
    Q_OBJECT

public:
    SettingsNotifier(SettingsModel settings,
                     std::shared_ptr<AbstractSettingsRepository> repository);

    [[nodiscard]] const SettingsModel &settings() const { return m_settings; }

    [[nodiscard]] const std::shared_ptr<AbstractSettingsRepository> &repository() const
    {
        return m_repository;
    }

    /// Holds `settings` in place of the current ones and notifies when they differ; stores
    /// nothing.
    void updateSettings(SettingsModel settings);

    /// The sign-in state the settings screens follow; replaces an earlier one.
    void setAuthNotifier(std::shared_ptr<authentication::AuthNotifier> authNotifier);

    [[nodiscard]] const std::shared_ptr<authentication::AuthNotifier> &authNotifier() const
    {
        return m_authNotifier;
    }

    /// Lets go of the sign-in state; the notifier tells nobody anything afterwards.
    void dispose();

signals:
    void changed();

private:
    SettingsModel m_settings;
    std::shared_ptr<AbstractSettingsRepository> m_repository;
    std::shared_ptr<authentication::AuthNotifier> m_authNotifier;
};

/// Loads the settings through the registered AbstractSettingsRepository, registers a
/// SettingsNotifier over them and returns it. A failure is logged as "Failed to load settings"
/// and the notifier holds the defaults instead.
QCoro::Task<std::shared_ptr<SettingsNotifier>>
loadSettingsNotifier(runtime::ServiceRegistry &registry);

} // namespace tavrolo::settings
