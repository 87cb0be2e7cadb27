/*
 * Runs a SettingsNotifier through updates, saves, update checks and loading, and compares what the
 * user would see, what is stored and which signals are sent. Each test builds a Fixture, which
 * joins in-memory stores, a repository and a registry. Notices end up as text lines in the
 * recording context and restore offers as locations in a list, so the checks work on plain values.
 * awaitTask() finishes a coroutine, while work put off to a later turn shows only after
 * settleEvents(). A test that swaps a dependency does so before it asks the fixture for a
 * notifier.
 */
#include "features/settings/settings_notifier.h"

#include "app_update/app_update_preferences.h"
#include "app_update/app_update_service.h"
#include "common/navigation_context.h"
#include "features/settings/settings_repository.h"
#include "features/settings/tavrolo_directories.h"
#include "http/http_client.h"
#include "platform/in_memory_secure_store.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/read_only_folder.h"
#include "support/temp_app_folder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tavrolo::settings {
namespace {

using testing::awaitTask;

// Records each snackbar as "kind: title: message", as the kit's formatter joins them.
class RecordingContext final : public common::NavigationContext
{
public:
    [[nodiscard]] bool isMounted() const override { return true; }

    [[nodiscard]] double logicalWidth() const override { return 1200; }

    // QCoro tasks start running at the call, so the line is recorded at once even if the caller
    // awaits the task later.
    QCoro::Task<void> showErrorSnackbar(QString title, QString message) override
    {
        record(QStringLiteral("error"), title, message);
        co_return;
    }

    QCoro::Task<void> showSuccessSnackbar(QString title, QString message) override
    {
        record(QStringLiteral("success"), title, message);
        co_return;
    }

    QCoro::Task<void> showInfoSnackbar(QString title, QString message) override
    {
        record(QStringLiteral("info"), title, message);
        co_return;
    }

    QStringList shown;

private:
    void record(const QString &kind, const QString &title, const QString &message)
    {
        // The second colon is added only if there is a message: Update Check with a text gives
        // three parts, while a stored save has an empty message and gives "success: Settings saved
        // successfully".
        shown << kind + QStringLiteral(": ") + title
                     + (message.isEmpty() ? QString() : QStringLiteral(": ") + message);
    }
};

// Turns every save down with a fixed text, which a test can then look for at the end of the
// notice.
class RefusingRepository final : public AbstractSettingsRepository
{
public:
    QCoro::Task<SettingsModel> loadSettings() override { co_return SettingsModel::defaults(); }

    QCoro::Task<common::Result<void, QString>> saveSettings(SettingsModel) override
    {
        co_return common::Failure{QStringLiteral("disk full")};
    }

    [[nodiscard]] std::optional<SettingsModel> cachedSettings() const override
    {
        return std::nullopt;
    }
};

// The notifier gets a plain pointer to the registry and the restore callback captures this, so the
// fixture has to outlive its notifiers and must stay at one address, neither copied nor moved.
struct Fixture
{
    Fixture()
    {
        // Registered under the interface type, since lookups go by type. The default repository
        // writes to the same object, so a preference changed through the registry can be read back
        // from the member.
        registry.put<platform::PreferencesStore>(preferences);
        registry.put<RestoreBackupOffer>(std::make_shared<RestoreBackupOffer>(RestoreBackupOffer{
            .show = [this](BackupLocation location,
                           std::shared_ptr<common::NavigationContext>) -> QCoro::Task<void> {
                // The location is noted before the task is returned. The lambda is a plain
                // function and noop() is the coroutine, so no suspended frame depends on the
                // lambda's captures.
                offered.push_back(location);
                return noop();
            }}));
    }

    static QCoro::Task<void> noop() { co_return; }

    // Hands over the repository the fixture holds at this moment. Replacing the member later does
    // not reach a notifier already made.
    std::shared_ptr<SettingsNotifier> notifier(SettingsModel settings = SettingsModel::defaults())
    {
        return std::make_shared<SettingsNotifier>(std::move(settings), repository, &registry);
    }

    testing::TempAppFolder appFolder;
    runtime::ServiceRegistry registry;
    std::shared_ptr<platform::InMemoryPreferencesStore> preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    std::shared_ptr<AbstractSettingsRepository> repository =
        std::make_shared<FileSettingsRepository>(preferences,
                                                 std::make_shared<platform::InMemorySecureStore>());
    std::shared_ptr<RecordingContext> context = std::make_shared<RecordingContext>();
    std::vector<BackupLocation> offered;
};

SettingsModel withStorage(StorageLocation storage, BackupLocation backup)
{
    return SettingsModel::defaults().copyWith(
        {.storageLocation = storage, .backupLocation = backup});
}

TEST(SettingsNotifierTest, UpdateSettingsHoldsTheNormalisedModelAndSkipsAnEqualOne)
{
    Fixture fixture;
    const auto notifier = fixture.notifier();
    int changes = 0;
    QObject::connect(notifier.get(), &SettingsNotifier::changed, [&] { ++changes; });

    notifier->updateSettings(withStorage(StorageLocation::iCloudDrive, BackupLocation::none));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(notifier->settings().backupLocation(), BackupLocation::iCloud);

    // The same input differs from the held model, none against iCloud, until it is normalised. The
    // count stays at 1 only if the comparison comes after the normalising.
    notifier->updateSettings(withStorage(StorageLocation::iCloudDrive, BackupLocation::none));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(
        fixture.preferences->getString(settingsPreferenceKey()).value_or(QString()).isEmpty())
        << "an update stores nothing";
}

TEST(SettingsNotifierTest, OnlyASaveThatSwitchesToTheCloudDriveOffersARestoreAfterTheNextFrame)
{
    struct Case
    {
        const char *name;
        SettingsModel before;
        SettingsModel saved;
        bool offered;
    };

    // Only the first row goes from another location to the cloud drive. The second saves the cloud
    // drive over itself, the third leaves it, and the last changes a switch and no location.
    const Case cases[] = {
        {"to the cloud drive",
         SettingsModel::defaults(),
         withStorage(StorageLocation::iCloudDrive, BackupLocation::none),
         true},
        {"kept on the cloud drive",
         withStorage(StorageLocation::iCloudDrive, BackupLocation::iCloud),
         withStorage(StorageLocation::iCloudDrive, BackupLocation::iCloud),
         false},
        {"back to none",
         withStorage(StorageLocation::iCloudDrive, BackupLocation::iCloud),
         withStorage(StorageLocation::defaultLocation, BackupLocation::none),
         false},
        {"other change",
         SettingsModel::defaults(),
         SettingsModel::defaults().copyWith({.aiFeaturesEnabled = false}),
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture;
        const auto notifier = fixture.notifier(c.before);
        awaitTask(notifier->saveSettings(c.saved, fixture.context));
        EXPECT_TRUE(fixture.offered.empty()) << "offered before the next frame";
        testing::settleEvents();
        EXPECT_EQ(fixture.offered.size(), c.offered ? 1U : 0U);
        EXPECT_EQ(fixture.context->shown,
                  QStringList{QStringLiteral("success: Settings saved successfully")});
        EXPECT_EQ(notifier->settings(), c.saved.normalizedCloudLocationSettings());
    }
}

TEST(SettingsNotifierTest, ARefusedStoreShowsTheFailureAndKeepsTheCurrentSettings)
{
    Fixture fixture;
    fixture.repository = std::make_shared<RefusingRepository>();
    const auto notifier = fixture.notifier();
    int changes = 0;
    QObject::connect(notifier.get(), &SettingsNotifier::changed, [&] { ++changes; });

    // This switch would bring a restore offer if it were stored, so the empty list at the end
    // shows that a failed save stops the offer as well.
    awaitTask(notifier->saveSettings(
        withStorage(StorageLocation::iCloudDrive, BackupLocation::none), fixture.context));
    testing::settleEvents();

    EXPECT_EQ(fixture.context->shown,
              QStringList{QStringLiteral("error: Failed to save settings: disk full")});
    EXPECT_EQ(notifier->settings(), SettingsModel::defaults());
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(fixture.offered.empty());
}

// The preferences file in a folder that takes no write: the save says it failed, with the
// screens' failure notice, and the settings read are the stored ones, in this run and the next.
TEST(SettingsNotifierTest, ASaveToAPreferencesFileThatCannotBeWrittenShowsTheFailure)
{
    Fixture fixture;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("preferences.ini"));
    const auto preferences = std::make_shared<platform::SettingsPreferencesStore>(path);
    fixture.repository = std::make_shared<FileSettingsRepository>(
        preferences, std::make_shared<platform::InMemorySecureStore>());
    // Loaded while the folder still takes writes, since a first load stores the defaults. The file
    // then holds a document that the failed save must leave as it is.
    const SettingsModel stored = awaitTask(fixture.repository->loadSettings());
    const auto notifier = fixture.notifier(stored);
    const SettingsModel changed = stored.copyWith({.aiFeaturesEnabled = false});
    {
        testing::ReadOnlyFolder readOnly(folder.path());
        // Some accounts, such as root on Unix, write despite the permission bits. The skip leaves
        // the whole test, not just this block.
        if (!readOnly.isReadOnly())
            GTEST_SKIP() << "the folder cannot be made read-only here";
        awaitTask(notifier->saveSettings(changed, fixture.context));
        testing::settleEvents();
        EXPECT_EQ(fixture.context->shown,
                  QStringList{QStringLiteral("error: Failed to save settings: the preferences "
                                             "file could not be written")});
        EXPECT_EQ(notifier->settings(), stored);
        // The repository's cache must not run ahead of the file, or this run would show settings
        // that the next start does not find.
        EXPECT_EQ(fixture.repository->cachedSettings(), stored);
    }
    FileSettingsRepository nextStart(std::make_shared<platform::SettingsPreferencesStore>(path),
                                     std::make_shared<platform::InMemorySecureStore>());
    EXPECT_EQ(awaitTask(nextStart.loadSettings()), stored);

    // Once the file takes writes again, the same save is stored and says so.
    fixture.context->shown.clear();
    awaitTask(notifier->saveSettings(changed, fixture.context));
    EXPECT_EQ(fixture.context->shown,
              QStringList{QStringLiteral("success: Settings saved successfully")});
    EXPECT_FALSE(platform::SettingsPreferencesStore(path)
                     .getString(settingsPreferenceKey())
                     .value_or(QString())
                     .isEmpty());
}

TEST(SettingsNotifierTest, BothFoldersAreWhereTheStoreKeepsTheDatabase)
{
    Fixture fixture;
    QTemporaryDir chosen;
    ASSERT_TRUE(chosen.isValid());
    const auto notifier = fixture.notifier();
    awaitTask(notifier->saveSettings(
        SettingsModel::defaults().copyWith(
            {.storageLocation = StorageLocation::custom, .customDirectoryPath = chosen.path()}),
        fixture.context));

    const QString expected = QDir(chosen.path()).filePath(QStringLiteral("tavrolo"));
    EXPECT_EQ(notifier->appDirectory().value_or(QString()), expected);
    EXPECT_EQ(notifier->settingsDirectory().value_or(QString()), expected);
    // This one reads the stored document instead of the notifier's model, so it agrees only if the
    // save reached the preferences.
    EXPECT_EQ(getTavroloAppDirectory(*fixture.preferences), expected);

    // An update stores nothing, so the preferences still name the chosen folder. The notifier must
    // follow the model it holds and go back to the default.
    notifier->updateSettings(SettingsModel::defaults());
    EXPECT_EQ(notifier->appDirectory().value_or(QString()), fixture.appFolder.path());
}

TEST(SettingsNotifierTest, AutoUpdateOffWithoutAnUpdateServiceStoresThePreference)
{
    Fixture fixture;
    const auto notifier = fixture.notifier();
    notifier->loadAutoUpdatePreference();
    EXPECT_TRUE(notifier->autoCheckUpdatesEnabled()) << "on when never set";

    notifier->toggleAutoCheckUpdates(false, fixture.context);
    testing::settleEvents();

    EXPECT_FALSE(notifier->autoCheckUpdatesEnabled());
    EXPECT_FALSE(app_update::AppUpdatePreferences::isAutoCheckEnabled(*fixture.preferences));
    EXPECT_EQ(fixture.context->shown,
              QStringList{QStringLiteral(
                  "success: Auto-update Disabled: Automatic update checking is disabled")});
}

TEST(SettingsNotifierTest, ASecondUpdateCheckWhileOneRunsDoesNothing)
{
    Fixture fixture;
    testing::FakeHttpServer server;
    server.setHandler([](const testing::RecordedRequest &) {
        auto answer = testing::ScriptedResponse::json(200, R"({"version":"2026.1.0"})");
        // The delay keeps the first check open for at least 200 ms, so the second call falls
        // within it.
        answer.delay = std::chrono::milliseconds(200);
        return answer;
    });
    http::HttpClientOptions options;
    options.baseUrl = server.baseUrl();
    // The callback gives 2026.2.0 as the running version. The server names 2026.1.0, which is
    // older, so the check ends with the notice that this is the latest version.
    fixture.registry.put(std::make_shared<app_update::AppUpdateService>(
        std::make_shared<http::HttpClient>(options),
        app_update::AppUpdateService::Options{
            fixture.preferences, nullptr, nullptr, [] { return QStringLiteral("2026.2.0"); }}));
    const auto notifier = fixture.notifier();

    // The task runs up to its first wait at the call, so the flag is already set on the next line.
    // It is kept in a variable to be awaited after the second check.
    auto first = notifier->checkForUpdatesNow(fixture.context);
    EXPECT_TRUE(notifier->isCheckingForUpdates());
    awaitTask(notifier->checkForUpdatesNow(fixture.context));
    awaitTask(std::move(first));

    // One request and one notice for two calls: the second returned without asking the server and
    // without telling the user.
    EXPECT_EQ(server.requestsTo(QStringLiteral("/latest-app-versions")).size(), 1U);
    EXPECT_EQ(fixture.context->shown,
              QStringList{
                  QStringLiteral("success: Update Check: You have the latest version of Tavrolo")});
    EXPECT_FALSE(notifier->isCheckingForUpdates());

    awaitTask(notifier->checkForUpdatesNow(fixture.context));
    EXPECT_EQ(server.requestsTo(QStringLiteral("/latest-app-versions")).size(), 2U)
        << "a check after the first has ended runs";
}

// A check the user asks for ends in a notice that says what it found; an unreachable backend
// is told as such and logged as a warning, not as an error of the application.
TEST(SettingsNotifierTest, AnUpdateCheckTheUserAskedForSaysWhatItFound)
{
    struct Case
    {
        const char *name;
        std::optional<QByteArray> answer; ///< none: nothing listens at the backend's address
        const char *notice;
        bool loggedAsError;
    };

    // An object without a version counts as nothing newer. An array is valid JSON but not an
    // object, so the answer itself is at fault and an error is logged, which a missing connection
    // does not cause.
    const Case cases[] = {
        {"older version",
         R"({"version":"2026.1.0"})",
         "success: Update Check: You have the latest version of Tavrolo",
         false},
        {"no version",
         R"({})",
         "success: Update Check: You have the latest version of Tavrolo",
         false},
        {"not a document",
         R"([1,2])",
         "error: Couldn't check for updates: The latest version document is not a JSON object",
         true},
        {"offline", std::nullopt, "error: Couldn't check for updates: no connection", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const testing::LogCapture logs;
        Fixture fixture;
        auto server = std::make_unique<testing::FakeHttpServer>();
        const QByteArray body = c.answer.value_or(QByteArray());
        server->setHandler([body](const testing::RecordedRequest &) {
            return testing::ScriptedResponse::json(200, body);
        });
        http::HttpClientOptions options;
        // The address has to be read while the server lives. For the offline row the server is
        // then destroyed, so the client calls a port where nothing listens.
        options.baseUrl = server->baseUrl();
        if (!c.answer)
            server.reset();
        fixture.registry.put(std::make_shared<app_update::AppUpdateService>(
            std::make_shared<http::HttpClient>(options),
            app_update::AppUpdateService::Options{
                fixture.preferences, nullptr, nullptr, [] { return QStringLiteral("2026.2.0"); }}));

        // The temporary notifier lives until the end of the whole expression, so it is still there
        // while awaitTask() runs the check.
        awaitTask(fixture.notifier()->checkForUpdatesNow(fixture.context));

        EXPECT_EQ(fixture.context->shown, QStringList{QString::fromUtf8(c.notice)});
        // Compares two booleans: with loggedAsError false the error list must be empty, with true
        // it must hold at least one entry.
        EXPECT_EQ(logs.messages(logging::LogLevel::Error).isEmpty(), !c.loggedAsError)
            << logs.messages(logging::LogLevel::Error).join(u'|').toStdString();
        if (!c.answer) {
            EXPECT_EQ(logs.messages(logging::LogLevel::Warning)
                          .filter(QStringLiteral("Could not check for updates: no connection"))
                          .size(),
                      1)
                << logs.messages().join(u'|').toStdString();
        }
    }
}

TEST(SettingsNotifierTest, WithoutASignInStateAccountDeletionDoesNothing)
{
    Fixture fixture;
    const auto notifier = fixture.notifier();
    awaitTask(notifier->deleteAccount(fixture.context));
    EXPECT_TRUE(fixture.context->shown.isEmpty());
    EXPECT_FALSE(notifier->currentUser().has_value());
}

TEST(SettingsNotifierTest, LoadingRegistersTheNotifierWithItsFoldersAndUpdateSwitch)
{
    Fixture fixture;
    // loadSettingsNotifier() takes its repository from the registry by the abstract type, so it is
    // put there first. The switch is set before loading too, because the loaded notifier must
    // already show it as off.
    fixture.registry.put<AbstractSettingsRepository>(fixture.repository);
    app_update::AppUpdatePreferences::setAutoCheckEnabled(*fixture.preferences, false);

    const auto notifier = awaitTask(loadSettingsNotifier(fixture.registry));

    EXPECT_EQ(fixture.registry.tryFind<SettingsNotifier>(), notifier);
    EXPECT_EQ(notifier->appDirectory().value_or(QString()), fixture.appFolder.path());
    EXPECT_EQ(notifier->settingsDirectory(), notifier->appDirectory());
    EXPECT_FALSE(notifier->autoCheckUpdatesEnabled());
}

} // namespace
} // namespace tavrolo::settings
