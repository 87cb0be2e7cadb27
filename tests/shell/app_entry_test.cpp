/*
 * Starts the application in the test process and checks what is in place when startApplication()
 * returns and what follows once the event loop runs: window arguments, logs, forwarded links, the
 * application folder, the first frame and the registered services. The fixture first puts
 * in-memory preferences, a secure store and a recording link into the shared registry, where the
 * start-up finds them. A main window's start-up goes on in the event loop and works on that
 * registry, so tests that open one wait for it to finish before they end. Teardown then clears the
 * process-wide state.
 */
#include "shell/app_entry.h"

#include "app_update/app_update_preferences.h"
#include "app_update/app_update_service.h"
#include "authentication/hosted_auth_repository.h"
#include "config/app_directory.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "logging/log_manager.h"
#include "platform/deep_link_channel.h"
#include "platform/in_memory_secure_store.h"
#include "platform/instance_link.h"
#include "platform/preferences_store.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "shell/app_runtime_disposables.h"
#include "shell/main_window.h"
#include "shell/tavrolo_app.h"
#include "shell/window_arguments.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QDir>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

namespace tavrolo::shell {
namespace {

// `windowArgs` is compared with the compact dump of the parsed JSON, so the expected text has no
// spaces and keeps the order of the keys.
struct WindowArgumentsCase
{
    const char *name;
    QStringList arguments;
    bool secondary;
    std::optional<QString> windowId;
    const char *windowArgs;
};

class WindowArgumentsTest : public ::testing::TestWithParam<WindowArgumentsCase>
{};

TEST_P(WindowArgumentsTest, ParsesTheKindAndIdOfTheWindow)
{
    const WindowArgumentsCase &c = GetParam();
    const WindowArguments parsed = parseWindowArguments(c.arguments);
    EXPECT_EQ(parsed.isSecondaryWindow, c.secondary);
    EXPECT_EQ(parsed.windowId, c.windowId);
    EXPECT_EQ(parsed.windowArgs.dump(), c.windowArgs);
}

// The leading argument that marks a secondary window, even when nothing follows it, as in the
// "short" case.
const QString mw = QStringLiteral("multi_window");

// The id comes from "id", or from "header" when "id" is absent or null: {"header":"Run"} gives
// "Run", and adding "id":"w7" gives "w7". Text that is missing, empty, broken or not an object
// leaves no id and empty arguments, but the window still counts as secondary.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    WindowArgumentsTest,
    ::testing::Values(
        WindowArgumentsCase{"main", {}, false, std::nullopt, "{}"},
        WindowArgumentsCase{
            "header", {mw, "1", R"({"header":"Run"})"}, true, "Run", R"({"header":"Run"})"},
        WindowArgumentsCase{"idWins",
                            {mw, "1", R"({"header":"Run","id":"w7"})"},
                            true,
                            "w7",
                            R"({"header":"Run","id":"w7"})"},
        WindowArgumentsCase{"nullId",
                            {mw, "1", R"({"id":null,"header":"H"})"},
                            true,
                            "H",
                            R"({"id":null,"header":"H"})"},
        WindowArgumentsCase{"empty", {mw, "1", ""}, true, std::nullopt, "{}"},
        WindowArgumentsCase{"short", {mw}, true, std::nullopt, "{}"},
        WindowArgumentsCase{"notObject", {mw, "1", "[1,2]"}, true, std::nullopt, "{}"},
        WindowArgumentsCase{"broken", {mw, "1", "{\"id\":"}, true, std::nullopt, "{}"},
        // Beyond the caps of outside JSON: refused as a whole, so the window has no id.
        WindowArgumentsCase{"tooDeep",
                            {mw,
                             "1",
                             QStringLiteral(R"({"id":"w7","x":)") + QString(200'000, u'[')
                                 + QString(200'000, u']') + u'}'},
                            true,
                            std::nullopt,
                            "{}"}),
    [](const auto &info) { return std::string(info.param.name); });

/// The instances' link of a test: it never touches the user's runtime folder.
class RecordingInstanceLink final : public platform::InstanceLink
{
public:
    // Reports that no other instance took the message.
    bool forward(const QByteArray &) override { return false; }

    bool listen(Receiver receiver) override
    {
        // The parameter hides the member of the same name, hence the explicit `this`.
        this->receiver = std::move(receiver);
        return true;
    }

    // True once listen() has stored a receiver, which is how a test sees whether the start-up
    // asked for links.
    [[nodiscard]] bool isListening() const override { return bool(receiver); }

    // Public, so a test can call it in the place of a second instance.
    Receiver receiver;
};

class AppEntryTest : public ::testing::Test
{
protected:
    // The start-up takes registered preferences over the user's preferences file, and the
    // registered secure store and instances' link over the system's.
    AppEntryTest()
    {
        // The real backend client is in use here: no update check may reach it.
        app_update::AppUpdatePreferences::setAutoCheckEnabled(*preferences, false);
        auto &registry = runtime::ServiceRegistry::instance();
        registry.put<platform::PreferencesStore>(preferences);
        registry.put<platform::SecureStore>(std::make_shared<platform::InMemorySecureStore>());
        registry.put<platform::InstanceLink>(link);
    }

    void TearDown() override
    {
        // The error handler, the log manager, the registry and the disposables belong to the
        // process, not to the test. The handler is taken out first, since it writes to the log
        // that is reset next.
        runtime::setUncaughtErrorHandler({});
        logging::LogManager::instance().reset();
        runtime::ServiceRegistry::instance().deleteAll();
        AppRuntimeDisposables::instance().clear();
    }

    // The start-up must not reach into the next test's registry.
    static void finishStartUp(MainWindow &window)
    {
        // A failed ASSERT returns from this helper only; the calling test goes on.
        auto *app = window.findChild<TavroloApp *>();
        ASSERT_NE(app, nullptr);
        // Up to 30 s: a loaded machine's start-up under the sanitizers can take several.
        for (int i = 0; i < 3000 && !app->hasStarted(); ++i)
            tavrolo::testing::awaitTask(runtime::Clock::shared()->sleep(runtime::Milliseconds(10)));
        EXPECT_TRUE(app->hasStarted());
    }

    // Shared with the registry but kept under its concrete type, so a test can store settings
    // before it starts the application.
    std::shared_ptr<platform::InMemoryPreferencesStore> preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    std::shared_ptr<RecordingInstanceLink> link = std::make_shared<RecordingInstanceLink>();
    // Its path is the application folder unless the stored settings name another one.
    tavrolo::testing::TempAppFolder folder;
};

TEST_F(AppEntryTest, SecondaryWindowTakesItsIdAndWritesNoLogFile)
{
    // Writable arrays, because argv holds plain char pointers. The closing null ends the list as
    // in a real argv and is not part of the count of 4.
    char program[] = "/usr/bin/tavrolo";
    char multi[] = "multi_window";
    char one[] = "1";
    char args[] = R"({"id":"w7"})";
    char *argv[] = {program, multi, one, args, nullptr};
    auto window = startApplication(entryArguments(4, argv));
    auto *app = window->findChild<TavroloApp *>();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->windowId(), QStringLiteral("w7"));
    // Logged before the check, so that a log file, if this window wrote one, would have had a
    // reason to exist by now.
    logging::getLogger().info(QStringLiteral("hello"));
    EXPECT_FALSE(QDir(folder.filePath(QStringLiteral("logs"))).exists());
    // Secondary windows never receive forwarded links.
    EXPECT_FALSE(link->isListening());
}

TEST_F(AppEntryTest, TheMainWindowReceivesForwardedLinksOnItsChannel)
{
    auto window = startApplication({});
    ASSERT_TRUE(link->isListening());
    const auto channel = runtime::ServiceRegistry::instance().find<platform::DeepLinkChannel>();
    // Plays the part of a second instance that passes a link on. The event loop has not run since
    // the start, so the link must still be waiting in the channel's queue.
    EXPECT_TRUE(link->receiver(QStringLiteral("tavrolo://oauth/callback/garmin?code=c&state=s")));
    EXPECT_EQ(channel->queued(),
              QStringList{QStringLiteral("tavrolo://oauth/callback/garmin?code=c&state=s")});
    finishStartUp(*window);
}

TEST_F(AppEntryTest, AnUnreadableDocumentLeavesTheApplicationFolderAsItWas)
{
    // Cut-off JSON: the settings cannot be read, and the start-up has to go on with the default
    // folder.
    preferences->setValue(QStringLiteral("app_settings"), QStringLiteral("{broken"));
    auto window = startApplication({});
    EXPECT_EQ(config::tavroloAppDirectory(), folder.path());
    finishStartUp(*window);
}

TEST_F(AppEntryTest, TheStoredCustomFolderHoldsTheLogs)
{
    const QString chosen = folder.filePath(QStringLiteral("chosen"));
    const QString document =
        QStringLiteral(R"({"storageLocation":"custom","customDirectoryPath":")") + chosen
        + QStringLiteral("\"}");
    // Stored before the start, because the folder is already in force when startApplication()
    // returns.
    preferences->setValue(QStringLiteral("app_settings"), document);
    auto window = startApplication({});
    // The chosen folder is not used directly: a "tavrolo" folder below it holds the data, and the
    // logs lie under that.
    EXPECT_EQ(config::tavroloAppDirectory(), chosen + QStringLiteral("/tavrolo"));
    logging::getLogger().info(QStringLiteral("hello"));
    EXPECT_TRUE(logging::LogManager::instance().logFilePath().startsWith(
        chosen + QStringLiteral("/tavrolo/logs/")));
    finishStartUp(*window);
}

TEST_F(AppEntryTest, MainWindowShowsLoadingAndSetsUpItsGeometryOnTheFirstFrame)
{
    auto window = startApplication({});
    window->show();
    // The start-up begins once the event loop runs: the first frame is the placeholder.
    auto *loading = window->findChild<QLabel *>(QStringLiteral("loadingText"));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->text(), QStringLiteral("Loading..."));
    // Gives the event loop time to run, since the title and the minimum size are set after the
    // first frame and not when the window is made.
    tavrolo::testing::awaitTask(runtime::Clock::shared()->sleep(runtime::Milliseconds(20)));
    EXPECT_TRUE(window->isWindowSetUp());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tavrolo"));
    EXPECT_GE(window->minimumWidth(), 1000);
    EXPECT_GE(window->minimumHeight(), 800);
    // The window's surfaces open in the host it made over its content.
    auto *host = window->findChild<kit::OverlayHost *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(kit::OverlayHost::of(loading), host);
    EXPECT_EQ(host->geometry(), window->rect());
    finishStartUp(*window);
    // Switched off: the update service schedules nothing.
    const auto updates = runtime::ServiceRegistry::instance().find<app_update::AppUpdateService>();
    EXPECT_FALSE(updates->hasHourlyTimer());
}

TEST_F(AppEntryTest, RegistersTheRequestLogTheHostedRepositoryAndTheBackendClientEarly)
{
    // Nothing is awaited before the checks, so these entries must be registered by the time
    // startApplication() returns.
    auto window = startApplication({mw, QStringLiteral("1"), QString()});
    auto &registry = runtime::ServiceRegistry::instance();

    EXPECT_TRUE(registry.isRegistered<http::RequestLogProvider>());
    EXPECT_NE(std::dynamic_pointer_cast<authentication::HostedAuthRepository>(
                  registry.find<authentication::AuthRepository>()),
              nullptr);
    const auto client = registry.find<http::HttpClient>();
    EXPECT_EQ(client->options().connectTimeout, std::chrono::seconds(20));
    // A 404 is accepted as an answer for the caller to handle, while a 503 counts as a failed
    // request.
    EXPECT_TRUE(client->options().validateStatus(404));
    EXPECT_FALSE(client->options().validateStatus(503));
}

// The short sleep moves the throw into the event loop. Without it the exception would arise while
// the task is still being started.
QCoro::Task<void> failLater()
{
    co_await runtime::Clock::shared()->sleep(runtime::Milliseconds(1));
    throw std::logic_error("late failure");
}

TEST_F(AppEntryTest, ATaskThatThrowsIsLoggedAsUncaughtAndTheWindowStaysOpen)
{
    auto window = startApplication({});
    window->show();
    // No caller awaits this task, so its exception can only end up in the process-wide handler.
    // The 30 ms below leave room for the 1 ms sleep and for the handler to write its line.
    runtime::fireAndForget(failLater(), QStringLiteral("test"));
    tavrolo::testing::awaitTask(runtime::Clock::shared()->sleep(runtime::Milliseconds(30)));
    EXPECT_TRUE(window->isVisible());
    // Read back from the file, so this covers the whole way from the handler to the disk,
    // including the exception's type name.
    QFile log(logging::LogManager::instance().logFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(
        "ERROR [E] Uncaught zone error: type=std::logic_error, message=late failure"));
    finishStartUp(*window);
}

} // namespace
} // namespace tavrolo::shell
