#pragma once

#include "data/database/database_fwd.h"
#include "runtime/runtime_fwd.h"
#include "shell/store_failure.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::authentication {
class AuthNotifier;
class AuthRepository;
} // namespace tavrolo::authentication

namespace tavrolo::custom_metrics {
class CustomMetricsNotifier;
}

namespace tavrolo::onboarding {
class OnboardingCompletionStore;
}

namespace tavrolo::platform {
class PreferencesStore;
}

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::settings {
class AthleteSettingsNotifier;
class LocaleProvider;
class SettingsModel;
class SettingsNotifier;
struct HttpServerSettings;
} // namespace tavrolo::settings

namespace tavrolo::user_themes {
class TavroloThemeNotifier;
}

namespace tavrolo::tags {
class TagsNotifier;
}

namespace tavrolo::shell {

/// What the start-up hands to the view tree. It owns nothing: disposal of what it holds is
/// registered with AppRuntimeDisposables.
struct AppInitializationData
{
    std::shared_ptr<settings::SettingsNotifier> settingsNotifier;
    /// The user colour themes; without any when they could not be loaded.
    std::shared_ptr<user_themes::TavroloThemeNotifier> themeNotifier;
    /// Absent when authentication could not be initialised: the application then runs in
    /// local-only mode.
    std::shared_ptr<authentication::AuthNotifier> authNotifier;
    std::shared_ptr<settings::AthleteSettingsNotifier> athleteSettingsNotifier;
    /// The user's choice of interface language.
    std::shared_ptr<settings::LocaleProvider> localeProvider;
    /// The user's custom metrics, loaded on their first read.
    std::shared_ptr<custom_metrics::CustomMetricsNotifier> customMetricsNotifier;
    /// The tag catalogue the screens listen to; absent without a tag repository.
    std::shared_ptr<tags::TagsNotifier> tagsNotifier;
    /// Whether start-up failed and the data was built from defaults.
    bool usesDefaults = false;
    /// The stores that did not open; the home shows a notice for each.
    std::vector<StoreFailure> storeFailures;
    /// The stored settings document could not be read: this run uses the defaults, the
    /// document is kept aside, and the window says so.
    bool settingsUnreadable = false;
    /// The sample store's side file of staged rows was damaged and set aside: the window says
    /// where it went and how many sessions are missing their samples.
    std::optional<StagedRowsSetAside> stagedRowsSetAside;
};

/// The pieces of the start-up that tests replace; an unset member is the real one.
struct StartupSteps
{
    /// The preferences of this window's start-up (the settings, the onboarding flag).
    std::function<std::shared_ptr<platform::PreferencesStore>()> createPreferences;
    std::function<std::shared_ptr<database::TavroloDatabase>()> createDatabase;
    /// A sample store that is not yet initialised.
    std::function<std::shared_ptr<samplestore::AbstractDuckDbService>()> createSampleStore;
    std::function<std::shared_ptr<runtime::WorkerPool>()> createWorkerPool;
    std::function<QCoro::Task<void>(runtime::ServiceRegistry &)> initializeDependencies;
    std::function<std::shared_ptr<authentication::AuthNotifier>(
        std::shared_ptr<authentication::AuthRepository>)>
        createAuthNotifier;
    /// Registers what the default data needs when start-up failed; may throw.
    std::function<void(runtime::ServiceRegistry &)> prepareDefaults;
};

/// The asynchronous start-up of one window: the two stores, the worker pool, every
/// registration, authentication. Guarded steps log and go on; any other failure switches to
/// data built from defaults, so that the user interface still starts.
class AppInitializer final
{
public:
    /// `windowId` is set in a secondary window, which skips the launch restore.
    explicit AppInitializer(StartupSteps steps = {}, std::optional<QString> windowId = {});

    /// Fails only when building the default data after a failure fails as well.
    QCoro::Task<AppInitializationData> initializeApp();

private:
    QCoro::Task<AppInitializationData> initializeNormally();
    /// The registered preferences, else new ones, registered.
    std::shared_ptr<platform::PreferencesStore> preferences();
    void recoverInterruptedRestore();
    QCoro::Task<std::optional<settings::SettingsModel>> loadStartupSettings();
    QCoro::Task<void> restoreNewerDatabaseOnLaunch(const settings::SettingsModel &startupSettings);
    QCoro::Task<void> storeOnboardingCompletion(bool athleteShowsCompletion);
    std::shared_ptr<onboarding::OnboardingCompletionStore> registerOnboardingCompletionStore();
    /// Opens the relational store and records it as failed when it cannot be opened.
    QCoro::Task<void> openDatabase(std::shared_ptr<database::TavroloDatabase> database);
    QCoro::Task<void> initializeSampleStore();
    /// Registers the failure in the sample store's place and records it.
    void recordSampleStoreFailure(const QString &reason);
    /// The "completed with errors" line naming each store that did not open.
    void logStoreFailures() const;
    void startWorkerPool();
    QCoro::Task<std::shared_ptr<authentication::AuthNotifier>> initializeAuthentication();
    /// The assistant's tool registry with its tools and the tool progress channel.
    void startHttpApi(const settings::HttpServerSettings &settings);
    void initializeMCP();
    /// The stored user colour themes, registered.
    QCoro::Task<std::shared_ptr<user_themes::TavroloThemeNotifier>> loadThemeNotifier();
    [[nodiscard]] AppInitializationData defaultData();
    /// Over the preferences, registered in place of an earlier one.
    [[nodiscard]] std::shared_ptr<settings::LocaleProvider> createLocaleProvider();

    StartupSteps m_steps;
    std::optional<QString> m_windowId;
    std::shared_ptr<platform::PreferencesStore> m_preferences;
    std::vector<StoreFailure> m_storeFailures;
    bool m_settingsUnreadable = false;
    std::optional<StagedRowsSetAside> m_stagedRowsSetAside;
};

/// Adds the disposal of what the data holds to AppRuntimeDisposables.
void registerInitDataDisposers(const AppInitializationData &data);

} // namespace tavrolo::shell
