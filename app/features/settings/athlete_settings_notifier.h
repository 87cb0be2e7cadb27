#pragma once

#include "features/settings/athlete_settings.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::settings {

class AbstractAthleteSettingsRepository;

/// The athlete settings for the screens. Starts not loaded over the given settings;
/// initialize() loads the stored ones through the repository.
class AthleteSettingsNotifier final : public QObject
{
    Q_OBJECT

public:
    /// Without a repository a load keeps the settings (and logs why) and a save throws
    /// runtime::ServiceNotFound.
    explicit AthleteSettingsNotifier(std::shared_ptr<AbstractAthleteSettingsRepository> repository,
                                     AthleteSettings settings = AthleteSettings::defaultSettings());

    /// Over the defaults; the stored settings are loaded on the first read of settings().
    static std::shared_ptr<AthleteSettingsNotifier>
    withDefaults(std::shared_ptr<AbstractAthleteSettingsRepository> repository);

    /// Loads the stored settings unless loaded or loading. After the load, also a failed one,
    /// the notifier counts as loaded and notifies.
    QCoro::Task<void> initialize();

    /// The current settings; reading them before any load starts the load.
    [[nodiscard]] const AthleteSettings &settings();

    [[nodiscard]] bool isLoaded() const { return m_loaded; }

    /// Saves new settings through the repository and notifies.
    QCoro::Task<void> updateSettings(AthleteSettings settings);

    /// Stops notifying.
    void dispose();

signals:
    void changed();

private:
    std::shared_ptr<AbstractAthleteSettingsRepository> repository() const;

    std::shared_ptr<AbstractAthleteSettingsRepository> m_repository;
    AthleteSettings m_settings;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_disposed = false;
};

} // namespace tavrolo::settings
