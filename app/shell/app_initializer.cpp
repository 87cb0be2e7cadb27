/*
 * Starts one window in a fixed order and hands the results to the view tree. The steps communicate
 * through the shared service registry: each puts what it made there, and later steps look it up,
 * so their order matters. Steps that the application can do without catch their own errors; an
 * exception from the others reaches initializeApp, which then builds the data from defaults. Store
 * failures and damage notes gather in members, so both paths can report them. Both paths end by
 * registering the disposal of what the data holds.
 */
#include "shell/app_initializer.h"

#include "authentication/auth_notifier.h"
#include "config/app_directory.h"
#include "core/metric_query/metric_query_cache.h"
#include "data/backups/icloud_backup_service.h"
#include "data/backups/restore_journal.h"
#include "data/database/database_errors.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/sample_store_lookup.h"
#include "data/storage/cloud_drive.h"
#include "features/custom_metrics/custom_metrics_notifier.h"
#include "features/custom_metrics/preferences_custom_metric_repository.h"
#include "features/onboarding/onboarding_completion_store.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/settings/athlete_settings_repository.h"
#include "features/settings/locale_provider.h"
#include "features/settings/settings_notifier.h"
#include "features/settings/settings_repository.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/tags_notifier.h"
#include "features/tags/usecases/tag_use_cases.h"
#include "features/training/data/sessions_awaiting_samples.h"
#include "features/user_themes/tavrolo_theme_notifier.h"
#include "features/user_themes/tavrolo_theme_provider.h"
#include "http/http_client.h"
#include "http_api/http_api_server.h"
#include "logging/log_manager.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/turn_queue.h"
#include "runtime/worker_pool.h"
#include "shell/app_runtime_disposables.h"
#include "shell/dependencies.h"
#include "shell/internal/agent_rows.h"
#include "shell/internal/error_text.h"
#include "shell/internal/service_rows.h"
#include "shell/theme_controller.h"

namespace tavrolo::shell {

namespace {
using authentication::AuthNotifier;
using internal::currentErrorText;
using settings::AthleteSettingsNotifier;
using settings::SettingsModel;
using settings::SettingsNotifier;
using user_themes::TavroloThemeNotifier;

// Shorthand for the single registry instance. What a failed start-up registered before it threw is
// still there when the default data is built.
runtime::ServiceRegistry &registry()
{
    return runtime::ServiceRegistry::instance();
}

/// The registered cloud drive, otherwise one that has no folder.
std::shared_ptr<storage::CloudDrive> cloudDrive()
{
    if (auto registered = registry().tryFind<storage::CloudDrive>())
        return registered;
    return std::make_shared<storage::NullCloudDrive>();
}

/// The notifier's services from the registry: the backend client at each use, the
/// integrations sync as registered now.
authentication::AuthNotifierOptions authNotifierOptions()
{
    authentication::AuthNotifierOptions options;
    // The lambda asks the registry at each call, so a client registered or replaced later is the
    // one used. The sync function below is instead copied once, when the options are made.
    options.backendClient = [] { return registry().tryFind<http::HttpClient>(); };
    if (const auto sync =
            registry().tryFind<authentication::IntegrationsSync>(QStringLiteral("syncFunction")))
        options.syncIntegrations = *sync;
    return options;
}

// Fills the empty members and leaves the set ones alone, so that the steps can be called later
// without a check. Given steps with only createDatabase set, that one is kept and the other six
// get their defaults. Nothing is created here: the factories run when the start-up reaches them.
StartupSteps withDefaults(StartupSteps steps)
{
    if (!steps.createPreferences) {
        steps.createPreferences = [] {
            return std::make_shared<platform::SettingsPreferencesStore>(
                platform::defaultPreferencesFilePath());
        };
    }
    if (!steps.createDatabase)
        steps.createDatabase = [] { return std::make_shared<database::TavroloDatabase>(); };
    if (!steps.createSampleStore)
        steps.createSampleStore = [] { return std::make_shared<samplestore::DuckDBService>(); };
    if (!steps.createWorkerPool)
        steps.createWorkerPool = [] { return std::make_shared<runtime::WorkerPool>(); };
    if (!steps.initializeDependencies)
        steps.initializeDependencies = &initializeDependencies;
    if (!steps.createAuthNotifier) {
        steps.createAuthNotifier = [](std::shared_ptr<authentication::AuthRepository> repository) {
            return std::make_shared<AuthNotifier>(std::move(repository), authNotifierOptions());
        };
    }
    // An empty function rather than an unset one, since calling an unset std::function throws and
    // defaultData calls this without a test.
    if (!steps.prepareDefaults)
        steps.prepareDefaults = [](runtime::ServiceRegistry &) {};
    return steps;
}

// Screens find the theme notifier in the registry; a soft restart brings a new one.
void registerThemeNotifier(const std::shared_ptr<TavroloThemeNotifier> &notifier)
{
    registry().remove<TavroloThemeNotifier>();
    registry().put<TavroloThemeNotifier>(notifier);
    // The screens' dates follow the active theme's pattern.
    registry().remove<common::DatePatternSource>();
    registry().put<common::DatePatternSource>(
        std::make_shared<user_themes::ThemeDatePatternSource>(registry()));
}

/// The screens that offer custom metrics find the notifier here; a soft restart brings a new
/// one.
std::shared_ptr<custom_metrics::CustomMetricsNotifier>
registerCustomMetricsNotifier(std::shared_ptr<custom_metrics::AbstractCustomMetricRepository> store)
{
    // Built before the earlier one is removed: if the construction throws, the registry keeps what
    // it had.
    auto notifier =
        std::make_shared<custom_metrics::CustomMetricsNotifier>(std::move(store), registry());
    registry().remove<custom_metrics::CustomMetricsNotifier>();
    registry().put<custom_metrics::CustomMetricsNotifier>(notifier);
    return notifier;
}

/// The registered store; without one (a start-up that failed before the relational store was
/// registered) the custom metrics live in the preferences. The metric queries read the same
/// store when no store of their own is registered.
std::shared_ptr<custom_metrics::AbstractCustomMetricRepository>
customMetricStore(const std::shared_ptr<platform::PreferencesStore> &preferences)
{
    using custom_metrics::AbstractCustomMetricRepository;
    auto store = registry().tryFind<AbstractCustomMetricRepository>();
    if (!store) {
        auto created =
            std::make_shared<custom_metrics::PreferencesCustomMetricRepository>(preferences);
        // Started before it is registered, so no lookup finds a repository that has not been
        // started.
        created->start();
        store = created;
        registry().put<AbstractCustomMetricRepository>(store);
    }
    // The second name points to the same object when it is free. With nothing registered
    // beforehand, the unnamed and the "local-only" lookup both give the store created above; a
    // "local-only" store that exists already is left in place.
    if (!registry().isRegistered<AbstractCustomMetricRepository>(QStringLiteral("local-only")))
        registry().put<AbstractCustomMetricRepository>(store, QStringLiteral("local-only"));
    return store;
}

// Takes the pointer by value: the coroutine's frame holds its own share and keeps the notifier
// alive while the load runs, since nobody awaits it. For the same reason the errors are caught and
// logged here rather than passed on.
QCoro::Task<void> initializeTags(std::shared_ptr<tags::TagsNotifier> notifier)
{
    try {
        co_await notifier->initialize();
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error initializing tags notifier"),
                                   currentErrorText());
    }
}

/// The catalogue follows its table from now on; the start-up does not wait for the first read.
std::shared_ptr<tags::TagsNotifier> startTagsNotifier()
{
    // Without a repository there is no catalogue: the null result goes into the start-up data as
    // it is, and the disposers skip it.
    const auto repository = registry().tryFind<tags::AbstractTagRepository>();
    if (!repository)
        return nullptr;
    auto notifier =
        std::make_shared<tags::TagsNotifier>(repository,
                                             registry().tryFind<tags::SaveAbstractTagUseCase>(),
                                             registry().tryFind<tags::UpdateAbstractTagUseCase>());
    registry().remove<tags::TagsNotifier>();
    registry().put<tags::TagsNotifier>(notifier);
    // Registered first, then loaded: screens can find the notifier before its first read is done,
    // and must expect it to fill in later.
    runtime::fireAndForget(initializeTags(notifier), QStringLiteral("tags notifier"));
    return notifier;
}

/// The pages that read the athlete's settings (the session details) find the holder here.
void shareAthleteSettings(const std::shared_ptr<AthleteSettingsNotifier> &notifier)
{
    registry().remove<AthleteSettingsNotifier>();
    registry().put<AthleteSettingsNotifier>(notifier);
}

// Values derived from the athlete's thresholds (zones, loads) change with them.
void dropCachedMetricsOnChange(AthleteSettingsNotifier &notifier)
{
    // Looked up once. A cache registered after this call would not be connected, so the call has
    // to come after the step that registers it.
    const auto cache = registry().tryFind<metric_query::MetricQueryCache>();
    if (!cache)
        return;
    // With the cache as the receiver, Qt drops the connection when either object is destroyed;
    // neither keeps the other alive.
    QObject::connect(&notifier,
                     &AthleteSettingsNotifier::changed,
                     cache.get(),
                     &metric_query::MetricQueryCache::invalidateSoon);
}
} // namespace

// Only stores its arguments; the work starts with initializeApp. A missing window id means the
// main window, and the later checks test whether an id is set, not what it says.
AppInitializer::AppInitializer(StartupSteps steps, std::optional<QString> windowId)
    : m_steps(withDefaults(std::move(steps)))
    , m_windowId(std::move(windowId))
{}

QCoro::Task<AppInitializationData> AppInitializer::initializeApp()
{
    // The disposers of an earlier run have been run by the soft restart already.
    AppRuntimeDisposables::instance().clear();
    // The await has to stand inside the try: an exception of the inner coroutine is raised again
    // at this point, which is where it can still be turned into default data.
    try {
        co_return co_await initializeNormally();
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Critical error during app initialization"),
                                   currentErrorText());
    }
    // Reached only after an exception, as the normal path returns inside the try. What follows is
    // outside any guard, so an error in defaultData goes to the caller.
    logging::getLogger().warning(QStringLiteral("Using default initialization data due to error"));
    // A store that did not open is often why the start-up failed; the log names it either way.
    if (!m_storeFailures.empty())
        logStoreFailures();
    co_return defaultData();
}

// Runs the steps one after another, each await finishing before the next begins. A failure inside
// a guarded step is logged or recorded and the run goes on, while an unguarded one ends it. For
// example, an error from opening the database only adds a store failure, but an error from the
// factory that creates the database object leaves this method and leads to the default data.
QCoro::Task<AppInitializationData> AppInitializer::initializeNormally()
{
    logging::getLogger().info(QStringLiteral("Starting app initialization..."));
    m_preferences = preferences();
    // The theme the user chose last time, before the first page is built.
    if (const auto theme = registry().tryFind<ThemeController>())
        theme->keepIn(m_preferences);

    // Both run before either database opens: a restore swaps their files.
    recoverInterruptedRestore();
    // Empty in a secondary window or when the settings could not be loaded; either way the launch
    // restore is skipped.
    const std::optional<SettingsModel> startupSettings = co_await loadStartupSettings();
    if (startupSettings)
        co_await restoreNewerDatabaseOnLaunch(*startupSettings);

    // Registered before it is opened, and it stays registered when opening fails, so the lookup
    // below still finds it. The registry keeps its share when the local pointer is moved on.
    auto database = m_steps.createDatabase();
    registry().put<database::TavroloDatabase>(database);
    co_await openDatabase(std::move(database));

    // Must follow the relational database, because the marking step below works on both stores. It
    // does not throw for a store that fails to open; the lookup after it tells whether there is
    // one.
    co_await initializeSampleStore();
    // Before any save: sessions a killed save left without samples are marked.
    if (auto store = samplestore::registeredSampleStore(registry())) {
        co_await training::markSessionsThatLostTheirSamples(
            *registry().find<database::TavroloDatabase>(), store, registry());
        // Kept in a member rather than in the data, which does not exist yet, so that the default
        // data can carry it too if a later step throws. The count is 0 when no record of missing
        // samples is registered.
        if (const auto setAside = store->setAsideStagedRowsFile()) {
            const auto missing = registry().tryFind<training::SessionsMissingSamples>();
            m_stagedRowsSetAside = StagedRowsSetAside{*setAside, missing ? missing->count() : 0};
        }
    }
    // Comes before the dependencies, so that they find the turn queue and, if it started, the pool
    // in the registry.
    startWorkerPool();

    // Not guarded: the settings, themes and authentication below build on these registrations, so
    // a failure here switches the start-up to the defaults.
    co_await m_steps.initializeDependencies(registry());
    logging::getLogger().info(QStringLiteral("Dependencies initialized"));

    AppInitializationData data;
    data.settingsNotifier = co_await settings::loadSettingsNotifier(registry());
    data.themeNotifier = co_await loadThemeNotifier();
    data.customMetricsNotifier = registerCustomMetricsNotifier(customMetricStore(m_preferences));

    data.tagsNotifier = startTagsNotifier();

    // The order matters: the cache is connected and the notifier registered before it loads, so a
    // change signalled during the load already drops cached values.
    data.athleteSettingsNotifier = std::make_shared<AthleteSettingsNotifier>();
    dropCachedMetricsOnChange(*data.athleteSettingsNotifier);
    shareAthleteSettings(data.athleteSettingsNotifier);
    co_await data.athleteSettingsNotifier->initialize();

    // Null when authentication failed; the settings notifier then simply gets no authentication
    // notifier.
    data.authNotifier = co_await initializeAuthentication();
    if (data.authNotifier)
        data.settingsNotifier->setAuthNotifier(data.authNotifier);

    // Uses the settings loaded above, not the early copy read for the launch restore.
    startHttpApi(data.settingsNotifier->settings().httpServer());
    initializeMCP();

    data.localeProvider = createLocaleProvider();

    // Needs the athlete settings already initialised, since it reads from them whether onboarding
    // was completed.
    co_await storeOnboardingCompletion(
        data.athleteSettingsNotifier->settings().showsCompletedOnboarding());

    data.storeFailures = m_storeFailures;
    data.settingsUnreadable = m_settingsUnreadable;
    data.stagedRowsSetAside = m_stagedRowsSetAside;
    if (m_storeFailures.empty())
        logging::getLogger().info(QStringLiteral("App initialization completed successfully"));
    else
        logStoreFailures();
    // Done last, once the data is complete. A run that throws earlier has added none, and the
    // defaults then add their own.
    registerInitDataDisposers(data);
    co_return data;
}

// The API is an extra: a port in use or half a login leaves the application running without it.
// A secondary window shares the main window's files and port, so only the main window serves.
void AppInitializer::startHttpApi(const settings::HttpServerSettings &settings)
{
    if (m_windowId)
        return;
    try {
        http_api::startHttpApiServerFromSettings(settings);
    } catch (...) {
        logging::getLogger().error(QStringLiteral("HTTP API server could not be started"),
                                   currentErrorText());
    }
}

// Its failure is the start-up's: the tools are part of the application as a whole.
void AppInitializer::initializeMCP()
{
    // The tools are registered before the assistant starts. The error is logged here to name the
    // step and then thrown on, so initializeApp logs it a second time and falls back to the
    // defaults.
    try {
        internal::registerAgentTools(registry());
        internal::startAssistant(registry());
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to initialize MCP system"),
                                   currentErrorText());
        throw;
    }
}

// Used at the end of either path: by the normal run when it finished with failures, or by
// initializeApp after an exception.
void AppInitializer::logStoreFailures() const
{
    logging::getLogger().error(QStringLiteral("App initialization completed with errors: ")
                               + describeStoreFailures(m_storeFailures));
}

// Called at the beginning of the normal run, and again by defaultData if that first call threw. A
// registered store wins, in which case the factory is not called.
std::shared_ptr<platform::PreferencesStore> AppInitializer::preferences()
{
    if (auto registered = registry().tryFind<platform::PreferencesStore>())
        return registered;
    auto created = m_steps.createPreferences();
    registry().put<platform::PreferencesStore>(created);
    return created;
}

void AppInitializer::recoverInterruptedRestore()
{
    // The result is dropped because the start-up goes on the same way whether or not there was
    // something to recover. An error is logged and does not stop the launch.
    try {
        (void)backups::recoverInterruptedRestore(config::tavroloAppDirectory());
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error recovering an interrupted restore"),
                                   currentErrorText());
    }
}

QCoro::Task<std::optional<SettingsModel>> AppInitializer::loadStartupSettings()
{
    // A secondary window takes the files as the main window left them.
    if (m_windowId)
        co_return std::nullopt;
    try {
        // Nothing is registered yet: a repository of its own.
        settings::FileSettingsRepository repository(m_preferences,
                                                    internal::secureStore(registry()));
        // The unreadable flag is asked for after the load, as it describes what that load found.
        // An unreadable document is therefore not the same as the error case below, which returns
        // nothing.
        SettingsModel loaded = co_await repository.loadSettings();
        m_settingsUnreadable = repository.foundUnreadableDocument();
        co_return loaded;
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error loading startup settings"),
                                   currentErrorText());
    }
    co_return std::nullopt;
}

// The parameter is a reference into the caller's frame. That holds because the caller awaits this
// coroutine at once and keeps the settings until it is done; it must not be started without
// awaiting it.
QCoro::Task<void> AppInitializer::restoreNewerDatabaseOnLaunch(const SettingsModel &startupSettings)
{
    if (startupSettings.storageLocation() != settings::StorageLocation::iCloudDrive)
        co_return;
    try {
        // The service gets a drive object even when none is registered, namely the one without a
        // folder.
        backups::ICloudBackupService backups(cloudDrive(), m_preferences, registry());
        if (co_await backups.restoreFromiCloudIfNewer())
            logging::getLogger().info(
                QStringLiteral("Database restored from iCloud backup on launch"));
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error checking for iCloud restore"),
                                   currentErrorText());
    }
}

// Does not pass the error on: success returns inside the try, and either handler records exactly
// one failure before the common log line. That is why taking the last entry there is valid.
QCoro::Task<void> AppInitializer::openDatabase(std::shared_ptr<database::TavroloDatabase> database)
{
    try {
        co_await database->openAndCheck();
        logging::getLogger().info(QStringLiteral("SQLite database initialized"));
        co_return;
    } catch (const database::DatabaseUnavailableError &error) {
        // This error type brings its own reason and path. Any other exception carries no path, so
        // the handler below uses the database's standard file path.
        m_storeFailures.push_back({FailedStore::trainingDatabase, error.reason(), error.path()});
    } catch (...) {
        m_storeFailures.push_back({FailedStore::trainingDatabase,
                                   currentErrorText(),
                                   database::TavroloDatabase::databaseFilePath()});
    }
    // Every later call of this database fails with the same error, so nothing writes to the file.
    logging::getLogger().error(QStringLiteral("SQLite database could not be opened"),
                               describeStoreFailures({m_storeFailures.back()}));
}

void AppInitializer::recordSampleStoreFailure(const QString &reason)
{
    // Worked out once, so that the registered failure and the one reported to the window name the
    // same file.
    const QString path = config::sampleStoreFilePath();
    registry().put<samplestore::SampleStoreFailure>(
        std::make_shared<samplestore::SampleStoreFailure>(
            samplestore::SampleStoreFailure{reason, path}));
    m_storeFailures.push_back({FailedStore::sampleStore, reason, path});
}

// Has three outcomes: an initialised store is registered; a store that reports itself
// uninitialised is dropped; an exception is recorded as a failure.
QCoro::Task<void> AppInitializer::initializeSampleStore()
{
    try {
        auto store = m_steps.createSampleStore();
        co_await store->initialize();
        // Returning normally without being initialised counts as an unsupported platform, not as
        // an error: no failure is recorded, so the window has nothing to report. Later code sees
        // only that no store is registered.
        if (!store->isInitialized()) {
            logging::getLogger().warning(QStringLiteral(
                "DuckDB not initialized (platform not supported) - skipping service registration"));
            co_return;
        }
        registry().put<samplestore::AbstractDuckDbService>(store);
        logging::getLogger().info(
            QStringLiteral("DuckDB initialized successfully - isInitialized: true"));
    } catch (...) {
        logging::getLogger().error(
            QStringLiteral("Error initializing DuckDB - service will not be registered"),
            currentErrorText());
        // Has to run inside the handler, because std::current_exception is empty once the handler
        // has been left.
        recordSampleStoreFailure(runtime::describeError(std::current_exception()).message);
    }
}

void AppInitializer::startWorkerPool()
{
    // The window's turns, on which the metric queries hand out their rows one caller a turn.
    registry().put<runtime::TurnQueue>(std::make_shared<runtime::TurnQueue>());
    // Only the pool is optional. The turn queue above is registered outside the try, so it is
    // there even when the pool could not be created.
    try {
        registry().put<runtime::WorkerPool>(m_steps.createWorkerPool());
        logging::getLogger().info(QStringLiteral("Worker pool running with %1 workers")
                                      .arg(runtime::WorkerPool::workerCount));
    } catch (...) {
        logging::getLogger().error(
            QStringLiteral("Background worker pool is off; decoding runs inline instead"),
            currentErrorText());
    }
}

QCoro::Task<std::shared_ptr<AuthNotifier>> AppInitializer::initializeAuthentication()
{
    try {
        // The repository lookup is inside the try as well, so an error from it is treated like a
        // failed login set-up and does not end the start-up.
        auto notifier =
            m_steps.createAuthNotifier(registry().find<authentication::AuthRepository>());
        co_await notifier->initialize();
        // Replaces an earlier notifier only after the new one has initialised, so a
        // half-initialised one is never registered.
        registry().remove<AuthNotifier>();
        registry().put<AuthNotifier>(notifier);
        logging::getLogger().info(QStringLiteral("Authentication initialized successfully"));
        co_return notifier;
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error initializing authentication"),
                                   currentErrorText());
    }
    // An empty pointer is the sign of failure that initializeNormally tests for.
    co_return std::shared_ptr<AuthNotifier>();
}

// Not guarded: an error while loading goes up to initializeApp, and the default data then uses a
// notifier with an empty theme list.
QCoro::Task<std::shared_ptr<TavroloThemeNotifier>> AppInitializer::loadThemeNotifier()
{
    auto notifier = co_await user_themes::loadTavroloThemeNotifier(m_preferences);
    registerThemeNotifier(notifier);
    co_return notifier;
}

QCoro::Task<void> AppInitializer::storeOnboardingCompletion(bool athleteShowsCompletion)
{
    // Stored once, so that the first screen no longer depends on the athlete settings.
    const auto store = registerOnboardingCompletionStore();
    // The store is registered before this check, so the first-run screen finds it in every case.
    // Writing happens only when the flag is not yet set and the athlete settings show completion:
    // not set with true is written, set with true or not set with false is not.
    if (store->isCompleted() || !athleteShowsCompletion)
        co_return;
    try {
        co_await store->setCompleted();
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Could not save onboarding completion"),
                                   runtime::errorMessage());
    }
}

std::shared_ptr<onboarding::OnboardingCompletionStore>
AppInitializer::registerOnboardingCompletionStore()
{
    // One instance, so that the start-up and the first-run screen share its published flag.
    auto store = std::make_shared<onboarding::OnboardingCompletionStore>(m_preferences);
    registry().remove<onboarding::OnboardingCompletionStore>();
    registry().put<onboarding::OnboardingCompletionStore>(store);
    return store;
}

// Builds a usable set of data without opening a store or logging in. The authentication and tags
// notifiers stay null. It reuses what the failed run left behind where it can: the preferences,
// the settings repository and the custom metric store.
AppInitializationData AppInitializer::defaultData()
{
    // Still empty only when the failed run could not get its preferences. This second attempt is
    // unguarded, and everything below relies on it.
    if (!m_preferences)
        m_preferences = preferences();
    auto repository = registry().tryFind<settings::AbstractSettingsRepository>();
    if (!repository) {
        repository = std::make_shared<settings::FileSettingsRepository>(
            m_preferences, internal::secureStore(registry()));
        registry().put<settings::AbstractSettingsRepository>(repository);
    }
    AppInitializationData data;
    data.usesDefaults = true;
    // Carries over what was noted before the exception. If the database did not open and the
    // dependencies then threw, usesDefaults is true and the list still holds the database's entry.
    data.storeFailures = m_storeFailures;
    data.settingsUnreadable = m_settingsUnreadable;
    data.stagedRowsSetAside = m_stagedRowsSetAside;
    data.settingsNotifier =
        std::make_shared<SettingsNotifier>(SettingsModel::defaults(), repository, &registry());
    data.themeNotifier = std::make_shared<TavroloThemeNotifier>(
        std::vector<user_themes::TavroloTheme>(), std::nullopt, m_preferences);
    registerThemeNotifier(data.themeNotifier);
    data.customMetricsNotifier = registerCustomMetricsNotifier(customMetricStore(m_preferences));
    data.athleteSettingsNotifier = AthleteSettingsNotifier::withDefaults();
    dropCachedMetricsOnChange(*data.athleteSettingsNotifier);
    shareAthleteSettings(data.athleteSettingsNotifier);
    data.localeProvider = createLocaleProvider();
    registerOnboardingCompletionStore()->isCompleted();
    // May throw, and the error then leaves initializeApp. It runs before the disposers are added,
    // so in that case none are registered for this data.
    m_steps.prepareDefaults(registry());
    registerInitDataDisposers(data);
    return data;
}

// Requires the preferences to be set, which both callers do first.
std::shared_ptr<settings::LocaleProvider> AppInitializer::createLocaleProvider()
{
    auto provider = std::make_shared<settings::LocaleProvider>(m_preferences);
    registry().remove<settings::LocaleProvider>();
    registry().put<settings::LocaleProvider>(provider);
    return provider;
}

// Skips absent members. A normal run with every part present adds seven disposers; the default
// data adds five, as it has no authentication and no tags notifier.
void registerInitDataDisposers(const AppInitializationData &data)
{
    auto &disposables = AppRuntimeDisposables::instance();
    // Each lambda holds its own share of the object, which keeps it alive until the disposer
    // itself is discarded, even if the start-up data is gone by then.
    if (data.settingsNotifier)
        disposables.addSync([notifier = data.settingsNotifier] { notifier->dispose(); });
    if (data.themeNotifier)
        disposables.addSync([notifier = data.themeNotifier] { notifier->dispose(); });
    if (data.customMetricsNotifier)
        disposables.addSync([notifier = data.customMetricsNotifier] { notifier->dispose(); });
    if (data.athleteSettingsNotifier)
        disposables.addSync([notifier = data.athleteSettingsNotifier] { notifier->dispose(); });
    if (data.authNotifier)
        disposables.addSync([notifier = data.authNotifier] { notifier->dispose(); });
    if (data.localeProvider)
        disposables.addSync([provider = data.localeProvider] { provider->dispose(); });
    if (data.tagsNotifier)
        disposables.addSync([notifier = data.tagsNotifier] { notifier->dispose(); });
}

} // namespace tavrolo::shell
