#include "shell/app_entry.h"

#include "app_update/app_update_preferences.h"
#include "app_update/app_update_service.h"
#include "authentication/hosted_auth_repository.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "logging/log_manager.h"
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
#include "tavrolo_ui_library/kit/overlay/overlay_host.h"

#include <QDir>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

namespace tavrolo::shell {
namespace {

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

const QString mw = QStringLiteral("multi_window");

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
        WindowArgumentsCase{"broken", {mw, "1", "{\"id\":"}, true, std::nullopt, "{}"}),
    [](const auto &info) { return std::string(info.param.name); });

class AppEntryTest : public ::testing::Test
{
protected:
    // The start-up takes registered preferences over the user's preferences file.
    AppEntryTest()
    {
        auto preferences = std::make_shared<platform::InMemoryPreferencesStore>();
        // The real backend client is in use here: no update check may reach it.
        app_update::AppUpdatePreferences::setAutoCheckEnabled(*preferences, false);
        runtime::ServiceRegistry::instance().put<platform::PreferencesStore>(preferences);
    }

    void TearDown() override
    {
        runtime::setUncaughtErrorHandler({});
        logging::LogManager::instance().reset();
        runtime::ServiceRegistry::instance().deleteAll();
        AppRuntimeDisposables::instance().clear();
    }

    // The start-up must not reach into the next test's registry.
    static void finishStartUp(MainWindow &window)
    {
        auto *app = window.findChild<TavroloApp *>();
        ASSERT_NE(app, nullptr);
        for (int i = 0; i < 500 && !app->hasStarted(); ++i)
            tavrolo::testing::awaitTask(runtime::Clock::shared()->sleep(runtime::Milliseconds(10)));
        EXPECT_TRUE(app->hasStarted());
    }

    tavrolo::testing::TempAppFolder folder;
};

TEST_F(AppEntryTest, SecondaryWindowTakesItsIdAndWritesNoLogFile)
{
    auto window = startApplication({QStringLiteral("tavrolo"), mw, R"({"header":"Run"})"});
    auto *app = window->findChild<TavroloApp *>();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->windowId(), QStringLiteral("Run"));
    logging::getLogger().info(QStringLiteral("hello"));
    EXPECT_FALSE(QDir(folder.filePath(QStringLiteral("logs"))).exists());
}

TEST_F(AppEntryTest, MainWindowShowsLoadingAndSetsUpItsGeometryOnTheFirstFrame)
{
    auto window = startApplication({QStringLiteral("tavrolo")});
    window->show();
    // The start-up begins once the event loop runs: the first frame is the placeholder.
    auto *loading = window->findChild<QLabel *>(QStringLiteral("loadingText"));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->text(), QStringLiteral("Loading..."));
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
    auto window = startApplication({QStringLiteral("tavrolo"), mw, QString()});
    auto &registry = runtime::ServiceRegistry::instance();

    EXPECT_TRUE(registry.isRegistered<http::RequestLogProvider>());
    EXPECT_NE(std::dynamic_pointer_cast<authentication::HostedAuthRepository>(
                  registry.find<authentication::AuthRepository>()),
              nullptr);
    const auto client = registry.find<http::HttpClient>();
    EXPECT_EQ(client->options().connectTimeout, std::chrono::seconds(20));
    EXPECT_TRUE(client->options().validateStatus(404));
    EXPECT_FALSE(client->options().validateStatus(503));
}

QCoro::Task<void> failLater()
{
    co_await runtime::Clock::shared()->sleep(runtime::Milliseconds(1));
    throw std::logic_error("late failure");
}

TEST_F(AppEntryTest, ATaskThatThrowsIsLoggedAsUncaughtAndTheWindowStaysOpen)
{
    auto window = startApplication({QStringLiteral("tavrolo")});
    window->show();
    runtime::fireAndForget(failLater(), QStringLiteral("test"));
    tavrolo::testing::awaitTask(runtime::Clock::shared()->sleep(runtime::Milliseconds(30)));
    EXPECT_TRUE(window->isVisible());
    QFile log(logging::LogManager::instance().logFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(
        "ERROR [E] Uncaught zone error: type=std::logic_error, message=late failure"));
    finishStartUp(*window);
}

} // namespace
} // namespace tavrolo::shell
