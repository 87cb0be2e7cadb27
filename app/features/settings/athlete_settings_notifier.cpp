/*
 * Keeps one athlete profile in memory for its readers, fills it from the store on demand, puts
 * updates in force before they are saved and reads the profile again when its table is written.
 * The work runs in static coroutines that take a guarded pointer and the registry, so they can
 * finish after the notifier is destroyed. m_generation ties them together: a load, an update and a
 * rollback raise it, and a reload applies only while the number it started with is still current.
 * Following the store begins at the end of the load and ends with dispose().
 */
#include "features/settings/athlete_settings_notifier.h"

#include "data/database/tavrolo_database.h"
#include "features/settings/athlete_settings_repository.h"
#include "features/settings/athlete_settings_use_cases.h"
#include "features/settings/athlete_zone_history.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QTimer>

namespace tavrolo::settings {

namespace {
// The map form without the version stamps, its maps compared whatever their order.
nlohmann::json storedForm(const AthleteSettings &settings)
{
    nlohmann::ordered_json map = settings.toMap();
    // A save sets new stamps, so with them left in, a profile would differ from its own stored
    // copy and each reload after a save would notify.
    for (const char *key : {"fileVersion", "updatedAt", "createdAt"})
        map.erase(key);
    // An ordered_json object compares its keys in sequence, while plain json sorts them: after
    // this round trip {"a":1,"b":2} equals {"b":2,"a":1}. Arrays stay sensitive to order.
    return nlohmann::json::parse(map.dump());
}
} // namespace

// A null registry selects the shared instance. The registry is kept as a plain pointer and handed
// to the coroutines, so it must outlive this object and every load, save or reload still running.
AthleteSettingsNotifier::AthleteSettingsNotifier(AthleteSettings settings,
                                                 runtime::ServiceRegistry *registry)
    : m_registry(registry ? registry : &runtime::ServiceRegistry::instance())
    , m_settings(std::move(settings))
{}

std::shared_ptr<AthleteSettingsNotifier>
AthleteSettingsNotifier::withDefaults(runtime::ServiceRegistry *registry)
{
    return std::make_shared<AthleteSettingsNotifier>(AthleteSettings::defaultSettings(), registry);
}

void AthleteSettingsNotifier::notify()
{
    // A load or update in flight when dispose() is called still runs on and may change m_settings;
    // only its signal is held back here.
    if (!m_disposed)
        emit changed();
}

QCoro::Task<void> AthleteSettingsNotifier::initialize()
{
    // During a running load this returns at once instead of waiting for it, so a caller may still
    // see isLoaded() false afterwards.
    if (m_loaded || m_loading)
        co_return;
    auto task = loadLazily(QPointer<AthleteSettingsNotifier>(this), m_registry);
    co_await std::move(task);
}

const AthleteSettings &AthleteSettingsNotifier::settings()
{
    if (!m_loaded && !m_loading && !m_loadScheduled) {
        m_loadScheduled = true;
        // The zero timer puts the load off to the event loop, because loadLazily() notifies as
        // soon as it starts and a getter would otherwise emit changed() inside its caller.
        // m_loadScheduled lets many early reads queue one load, and `this` as context cancels the
        // timer when the notifier is destroyed.
        QTimer::singleShot(0, this, [this] {
            m_loadScheduled = false;
            runtime::fireAndForget(loadLazily(QPointer<AthleteSettingsNotifier>(this), m_registry),
                                   QStringLiteral("Athlete settings load"));
        });
    }
    return m_settings;
}

QCoro::Task<void> AthleteSettingsNotifier::loadLazily(QPointer<AthleteSettingsNotifier> self,
                                                      runtime::ServiceRegistry *registry)
{
    // initialize() may have started the load before the timer fired; this check makes the second
    // call do nothing.
    if (!self || self->m_loading || self->m_loaded)
        co_return;
    self->m_loading = true;
    self->notify();

    std::optional<AthleteSettings> loaded;
    std::exception_ptr failure;
    try {
        // The sync is optional. A failure it returns is logged and the local read still follows;
        // one it throws skips that read and leaves the settings as they are.
        if (const auto sync = registry->tryFind<SyncAthleteSettingsUseCase>()) {
            auto syncTask = sync->call({});
            const auto synced = co_await std::move(syncTask);
            if (synced) {
                logging::getLogger().debug(
                    QStringLiteral("AthleteSettingsNotifier: Synced settings from ")
                    + (synced.value().fromCloud ? QStringLiteral("cloud")
                                                : QStringLiteral("local")));
            } else {
                logging::getLogger().warning(
                    QStringLiteral(
                        "AthleteSettingsNotifier: Sync failed, will try loading from local: ")
                    + synced.error().message);
            }
        }
        const auto repository = registry->find<AbstractAthleteSettingsRepository>();
        auto loadTask = repository->loadAthleteSettings();
        loaded = co_await std::move(loadTask);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logging::getLogger().warning(
            QStringLiteral("Failed to load athlete settings, using defaults"),
            runtime::errorMessage(failure));
    }
    if (!self)
        co_return;
    // An update made while the load ran gives way to the stored profile.
    if (loaded)
        self->m_settings = std::move(*loaded);
    ++self->m_generation;
    // Set after a failed load too, so later reads of settings() do not schedule another one.
    self->m_loaded = true;
    self->m_loading = false;
    self->notify();
    // Comes last, so tablesUpdated signals emitted while the load ran start no reload.
    self->followStoreWrites();
}

QCoro::Task<bool> AthleteSettingsNotifier::updateSettings(AthleteSettings settings, bool notify)
{
    return update(QPointer<AthleteSettingsNotifier>(this), m_registry, std::move(settings), notify);
}

QCoro::Task<bool> AthleteSettingsNotifier::update(QPointer<AthleteSettingsNotifier> self,
                                                  runtime::ServiceRegistry *registry,
                                                  AthleteSettings settings,
                                                  bool notify)
{
    if (!self)
        co_return false;
    // The comparison is with the copy in memory, not with the stored row.
    if (storedForm(self->m_settings) == storedForm(settings))
        co_return true;
    const AthleteSettings previous = self->m_settings;
    self->m_settings = settings;
    // Makes a reload in flight stale: one started with generation 5 finds 6 here and drops its
    // result.
    ++self->m_generation;
    if (notify)
        self->notify();

    QString warning;
    QString error;
    // `settings` is moved into the store call below, while the zone history still needs the new
    // values after it.
    const AthleteSettings updated = settings;
    try {
        // The use case reports a failure in its result, the repository by throwing; both end in
        // the rollback below. The zone history is written only after the save succeeded.
        if (const auto save = registry->tryFind<SaveAthleteSettingsUseCase>()) {
            // g++ 12: arguments are built before the co_await, never inside it.
            SaveAthleteSettingsParams params{std::move(settings)};
            auto saveTask = save->call(std::move(params));
            const auto saved = co_await std::move(saveTask);
            if (saved) {
                auto recording =
                    recordSavedZonesIn(registry->tryFind<AthleteZoneHistory>(), previous, updated);
                co_await std::move(recording);
                co_return true;
            }
            warning =
                QStringLiteral("Failed to save athlete settings; restored previous settings: ")
                + saved.error().message;
        } else {
            const auto repository = registry->find<AbstractAthleteSettingsRepository>();
            auto saveTask = repository->saveSettings(std::move(settings));
            (void)co_await std::move(saveTask);
            auto recording =
                recordSavedZonesIn(registry->tryFind<AthleteZoneHistory>(), previous, updated);
            co_await std::move(recording);
            co_return true;
        }
    } catch (...) {
        warning = QStringLiteral("Failed to save athlete settings; restored previous settings");
        error = runtime::errorMessage();
    }
    logging::getLogger().warning(warning, error);
    if (self) {
        self->m_settings = previous;
        // The rollback counts as a change, so a reload begun while the save ran is dropped.
        ++self->m_generation;
        if (notify)
            self->notify();
    }
    co_return false;
}

// The store is written by others too: the screens that edit it directly, the zone import.
void AthleteSettingsNotifier::followStoreWrites()
{
    // One connection is enough for the notifier's lifetime, and after dispose() none may be made
    // again.
    if (m_storeWrites || m_disposed)
        return;
    const auto database = m_registry->tryFind<database::TavroloDatabase>();
    if (!database)
        return;
    m_storeWrites =
        connect(database.get(),
                &database::TavroloDatabase::tablesUpdated,
                this,
                [this](const database::TableUpdates &updates) {
                    const bool touched =
                        std::any_of(updates.begin(), updates.end(), [](const auto &update) {
                            return update.table == QLatin1String("athlete_settings");
                        });
                    if (!touched || m_disposed)
                        return;
                    // The number is raised before the read starts. Two quick writes start reads 7
                    // and 8; whichever finishes first, 7 no longer matches and only 8 is applied.
                    runtime::fireAndForget(reloadAfterWrite(QPointer<AthleteSettingsNotifier>(this),
                                                            m_registry,
                                                            ++m_generation),
                                           QStringLiteral("Athlete settings reload"));
                });
}

QCoro::Task<void> AthleteSettingsNotifier::reloadAfterWrite(QPointer<AthleteSettingsNotifier> self,
                                                            runtime::ServiceRegistry *registry,
                                                            std::uint64_t generation)
{
    std::optional<AthleteSettings> loaded;
    try {
        if (const auto repository = registry->tryFind<AbstractAthleteSettingsRepository>()) {
            auto loadTask = repository->loadAthleteSettings();
            loaded = co_await std::move(loadTask);
        }
    } catch (...) {
        logging::getLogger().warning(
            QStringLiteral("AthleteSettingsNotifier: the changed athlete settings could not be "
                           "read; keeping the current ones"),
            runtime::errorMessage());
    }
    // A newer read, or a change made meanwhile, wins over this one.
    if (!loaded || !self || self->m_disposed || generation != self->m_generation)
        co_return;
    // Compared before the move empties `loaded`. The new copy is taken even when nothing differs,
    // so the stamps in memory follow the store, but then nobody is notified.
    const bool differs = storedForm(*loaded) != storedForm(self->m_settings);
    self->m_settings = std::move(*loaded);
    if (differs)
        self->notify();
}

void AthleteSettingsNotifier::dispose()
{
    // The flag goes up first, so coroutines that finish later stay silent. The disconnect()
    // without arguments drops every receiver of this object's signals; an m_storeWrites that was
    // never connected is ignored.
    m_disposed = true;
    disconnect(m_storeWrites);
    disconnect();
}

} // namespace tavrolo::settings
