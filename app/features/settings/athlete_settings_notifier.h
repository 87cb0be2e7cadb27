#pragma once

#include "features/settings/athlete_settings.h"
#include "runtime/runtime_fwd.h"

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>

namespace tavrolo::settings {

/// The athlete settings for the screens. Starts not loaded over the given settings and loads
/// the stored ones once, lazily: on the first read of settings() or by initialize(). It finds
/// the store and the sync and save use cases in the registry whenever it needs them. After the
/// load it follows the store: every committed write of the athlete_settings table (a screen
/// that writes the store directly, the zone import) makes it read the stored profile again,
/// the newest read winning.
class AthleteSettingsNotifier final : public QObject
{
    Q_OBJECT

public:
    explicit AthleteSettingsNotifier(AthleteSettings settings = AthleteSettings::defaultSettings(),
                                     runtime::ServiceRegistry *registry = nullptr);

    /// Over the defaults; the stored settings are loaded on the first read of settings().
    static std::shared_ptr<AthleteSettingsNotifier>
    withDefaults(runtime::ServiceRegistry *registry = nullptr);

    /// Runs the load and waits for it, unless loaded or loading. A failed load keeps the
    /// current settings, logs "Failed to load athlete settings, using defaults" and still ends
    /// loaded.
    QCoro::Task<void> initialize();

    /// The current settings; the first read before any load schedules the load.
    [[nodiscard]] const AthleteSettings &settings();

    [[nodiscard]] bool isLoaded() const { return m_loaded; }

    [[nodiscard]] bool isLoading() const { return m_loading; }

    /// Puts the settings in force and saves them: true when they are stored, or differ from
    /// the current ones only in their version stamps (then nothing is stored and nobody told);
    /// false when the save failed and the previous settings were put back.
    QCoro::Task<bool> updateSettings(AthleteSettings settings, bool notify = true);

    /// Stops notifying and following the store.
    void dispose();

signals:
    void changed();

private:
    // The notifier may be gone when a store call completes: each checks its pointer after.
    static QCoro::Task<void> loadLazily(QPointer<AthleteSettingsNotifier> self,
                                        runtime::ServiceRegistry *registry);
    static QCoro::Task<bool> update(QPointer<AthleteSettingsNotifier> self,
                                    runtime::ServiceRegistry *registry,
                                    AthleteSettings settings,
                                    bool notify);
    static QCoro::Task<void> reloadAfterWrite(QPointer<AthleteSettingsNotifier> self,
                                              runtime::ServiceRegistry *registry,
                                              std::uint64_t generation);
    void notify();
    void followStoreWrites();

    runtime::ServiceRegistry *m_registry;
    QMetaObject::Connection m_storeWrites;
    AthleteSettings m_settings;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_loadScheduled = false;
    bool m_disposed = false;
    /// Raised by every change of the profile and every read of the store; a read applies only
    /// while its generation is the newest.
    std::uint64_t m_generation = 0;
};

} // namespace tavrolo::settings
