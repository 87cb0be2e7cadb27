/*
 * Runs an AppUpdateService against a fake HTTP server, with presenter, installer, clock and
 * preferences replaced by objects the tests hold. The fixture wires them together before each
 * test; a test then scripts the server, starts a check or a download, and reads what the fakes
 * recorded. Timers move only when a test advances the manual clock, while requests run in real
 * time and have to be awaited or polled. Tests that let an installer start also remove the
 * downloaded file and its folder.
 */
#include "app_update/app_update_service.h"

#include "app_update/app_update_preferences.h"
#include "app_update/update_installer.h"
#include "app_update/update_presenter.h"
#include "http/http_client.h"
#include "platform/preferences_store.h"
#include "runtime/clock.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace tavrolo::app_update {
namespace {

using tavrolo::testing::awaitTask;
using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::ScriptedResponse;

struct FakePresenter final : UpdatePresenter
{
    // Keeps the callbacks instead of running them, so a test plays the user by calling onUpdateNow
    // or onLater after the check has ended.
    void showUpdateAvailable(const QString &version,
                             std::function<void()> updateNow,
                             std::function<void()> later) override
    {
        offered << version;
        onUpdateNow = std::move(updateNow);
        onLater = std::move(later);
    }

    void dismissNotifications() override { ++dismissals; }

    // The hook runs inside the service's own call, which lets a test look at the service at the
    // very moment progress is first requested.
    void showProgress(AppUpdateService &service) override
    {
        ++progressShown;
        if (onProgressShown)
            onProgressShown(service);
    }

    void closeDialog() override { ++dialogsClosed; }

    void showInstallerRunning() override { ++readyShown; }

    // Joins both parts so that one comparison covers them: "Update Error" and "Download
    // cancelled." become "Update Error: Download cancelled."
    void showError(const QString &title, const QString &message) override
    {
        errors << title + QStringLiteral(": ") + message;
    }

    // Gains one entry per offer, so an empty list proves that nothing was offered.
    QStringList offered;
    std::function<void()> onUpdateNow;
    std::function<void()> onLater;
    std::function<void(AppUpdateService &)> onProgressShown;
    int dismissals = 0;
    int progressShown = 0;
    int dialogsClosed = 0;
    // Counts the calls of showInstallerRunning.
    int readyShown = 0;
    QStringList errors;
};

struct FakeInstaller final : UpdateInstaller
{
    // Reads the bytes during the call because the file may be gone later; after a refusal the
    // tests expect it to be deleted. A file that can't be opened leaves verifiedBytes empty, but
    // the verdict follows the trusted flag alone.
    Verdict verify(const QString &path) override
    {
        verifiedPath = path;
        QFile file(path);
        verifiedBytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return {trusted, trusted ? QString() : QStringLiteral("bad signature")};
    }

    // Launches nothing and reports success, so an empty startedPath means that the service never
    // got as far as starting the installer.
    bool start(const QString &path, const QStringList &arguments) override
    {
        startedPath = path;
        startedArguments = arguments;
        return true;
    }

    // Set to false before a download to make verify refuse the file.
    bool trusted = true;
    QString verifiedPath;
    QByteArray verifiedBytes;
    QString startedPath;
    QStringList startedArguments;
};

class AppUpdateServiceTest : public ::testing::Test
{
protected:
    AppUpdateServiceTest()
    {
        http::HttpClientOptions options;
        options.baseUrl = server.baseUrl();
        // Lets a 404 through the client's status check, so rejecting it is left to the code that
        // receives the response. AnErrorAnswerIsNoInstaller depends on this.
        options.validateStatus = [](int status) { return status < 500; };
        client = std::make_shared<http::HttpClient>(options);
        // Pins the running version to 2026.2.0, the value that every version served by these tests
        // is compared with.
        service = std::make_unique<AppUpdateService>(
            client, AppUpdateService::Options{preferences, installer, clock, [] {
                                                  return QStringLiteral("2026.2.0");
                                              }});
        service->setPresenter(presenter);
    }

    // Any path other than the version endpoint answers with the 18 installer bytes, so one handler
    // serves both a check and the download that follows it. The handler outlives this call and
    // therefore holds its own copy of json.
    void answerVersion(const QByteArray &json)
    {
        server.setHandler([json](const tavrolo::testing::RecordedRequest &request) {
            if (request.path() == QStringLiteral("/latest-app-versions"))
                return ScriptedResponse::json(200, json);
            return ScriptedResponse::text(200, "MZ installer bytes");
        });
    }

    QUrl installerUrl() const
    {
        return QUrl(server.baseUrl().toString() + QStringLiteral("/dl/update.exe"));
    }

    // Members are destroyed in reverse order: the service, declared last, goes first, and the
    // server it talks to goes last.
    FakeHttpServer server;
    tavrolo::testing::LogCapture logs;
    std::shared_ptr<http::HttpClient> client;
    std::shared_ptr<platform::InMemoryPreferencesStore> preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    std::shared_ptr<FakeInstaller> installer = std::make_shared<FakeInstaller>();
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<FakePresenter> presenter = std::make_shared<FakePresenter>();
    std::unique_ptr<AppUpdateService> service;
};

TEST_F(AppUpdateServiceTest, ANewerVersionIsOfferedAndLaterStopsEveryFurtherCheck)
{
    // As text, "2026.10.0" would sort before "2026.2.0"; the offer shows that 10 and 2 are
    // compared as numbers.
    answerVersion(R"({"version":"2026.10.0","downloadUrlWindows":"/dl/update.exe"})");

    awaitTask(service->checkForUpdates());
    ASSERT_EQ(presenter->offered, QStringList{QStringLiteral("2026.10.0")});
    EXPECT_FALSE(service->isChecking());

    presenter->onLater();
    EXPECT_EQ(presenter->dismissals, 1);
    // After Later, a check must end without asking the server, so the request count stays at 1.
    awaitTask(service->checkForUpdates());
    EXPECT_EQ(server.requestsTo(QStringLiteral("/latest-app-versions")).size(), 1U);
}

TEST_F(AppUpdateServiceTest, EqualVersionsAndBrokenDocumentsShowNothing)
{
    struct Case
    {
        QByteArray body;
        bool logged;
    };

    // The flag separates documents that merely offer nothing from unusable ones. 2026.2 equals the
    // running 2026.2.0 and a missing version is tolerated, both silently; a malformed version, a
    // number instead of a string, an array and a download address on another host each log one
    // error.
    const Case cases[] = {
        {R"({"version":"2026.2","downloadUrlWindows":"/x"})", false},
        {R"({"downloadUrlWindows":"/x"})", false},
        {R"({"version":"1.2.3-beta"})", true},
        {R"({"version":7})", true},
        {R"([1,2])", true},
        {R"({"version":"2027.1.0","downloadUrlWindows":"//other.host/x"})", true},
    };
    for (const Case &c : cases) {
        answerVersion(c.body);
        // The capture keeps the messages of earlier cases, so only the difference belongs to this
        // one.
        const auto before = logs.messages(logging::LogLevel::Error).size();
        awaitTask(service->checkForUpdates());
        EXPECT_TRUE(presenter->offered.isEmpty()) << c.body.constData();
        EXPECT_EQ(logs.messages(logging::LogLevel::Error).size() - before, c.logged ? 1 : 0)
            << c.body.constData();
        EXPECT_FALSE(service->isChecking());
    }
    EXPECT_TRUE(logs.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("Error checking for updates")));
}

TEST_F(AppUpdateServiceTest, ChecksRunFiveSecondsAfterStartThenHourlyWhileSwitchedOn)
{
    answerVersion(R"({"version":"2026.2.0"})");
    // Stored before init, so that the service starts with the switch already off and schedules no
    // timer.
    AppUpdatePreferences::setAutoCheckEnabled(*preferences, false);
    service->init();
    EXPECT_EQ(clock->pendingTimers(), 0);
    EXPECT_FALSE(service->hasHourlyTimer());

    service->setAutoCheckEnabled(true);
    EXPECT_TRUE(AppUpdatePreferences::isAutoCheckEnabled(*preferences));
    // The manual clock doesn't drive the request itself, so this sleeps on the shared clock until
    // the check is over, for at most 250 × 20 ms = 5 s. Without it the next advance could fire a
    // timer while a check is still running.
    const auto settle = [this] {
        for (int i = 0; i < 250 && service->isChecking(); ++i)
            awaitTask(runtime::Clock::shared()->sleep(runtime::Milliseconds(20)));
    };
    // Stops one millisecond short of the five seconds to show that nothing is sent early; the next
    // step of 1 ms reaches them.
    clock->advance(runtime::Milliseconds(4999));
    EXPECT_TRUE(server.requests().empty());
    clock->advance(runtime::Milliseconds(1));
    ASSERT_TRUE(server.waitForRequests(1));
    settle();
    // The hour counts from switching on, not from the first check. 5,000 ms have passed already,
    // so 3,595,000 ms more complete it.
    clock->advance(runtime::Milliseconds(3600 * 1000 - 5000));
    ASSERT_TRUE(server.waitForRequests(2));
    settle();
    clock->advance(runtime::Milliseconds(3600 * 1000));
    ASSERT_TRUE(server.waitForRequests(3));
    settle();

    service->setAutoCheckEnabled(false);
    EXPECT_FALSE(service->hasHourlyTimer());
    EXPECT_EQ(clock->pendingTimers(), 0);
    EXPECT_TRUE(logs.messages(logging::LogLevel::Debug)
                    .contains(QStringLiteral("Auto-update checking disabled, timer cancelled")));
}

TEST_F(AppUpdateServiceTest, ATrustedInstallerStartsWithItsArgumentsFromAPrivateFolder)
{
    // In pieces of 6 bytes the 18-byte body takes three chunks, so the download isn't delivered in
    // one go.
    server.setHandler([](const tavrolo::testing::RecordedRequest &) {
        ScriptedResponse response = ScriptedResponse::text(200, "MZ installer bytes");
        response.chunkSize = 6;
        return response;
    });
    QStringList statuses;
    // The status is empty again once the download ends, so the steps in between can be seen only
    // by recording each change.
    QObject::connect(&service->downloadStatus, &runtime::RxNotifier::changed, [&statuses, this] {
        statuses << service->downloadStatus();
    });
    awaitTask(service->downloadAndInstall(installerUrl()));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Downloading: 18 B / 18 B")))
        << statuses.join(QLatin1Char('|')).toStdString();
    // Compares just the tail, because the number of "Downloading" entries before it depends on how
    // the data arrives.
    EXPECT_EQ(statuses.mid(statuses.size() - 3),
              (QStringList{QStringLiteral("Preparing installation..."),
                           QStringLiteral("Starting Windows installer..."),
                           QString()}));

    EXPECT_EQ(installer->verifiedBytes, QByteArray("MZ installer bytes"));
    EXPECT_EQ(installer->startedPath, installer->verifiedPath);
    EXPECT_TRUE(installer->startedPath.endsWith(QStringLiteral("/update.exe")));
    // Looks at the folder that holds the installer. An empty mask result means that neither group
    // nor others may read or write there.
    EXPECT_EQ(QFileInfo(QFileInfo(installer->startedPath).path()).permissions()
                  & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(installer->startedArguments,
              (QStringList{QStringLiteral("/SILENT"),
                           QStringLiteral("/CLOSEAPPLICATIONS"),
                           QStringLiteral("/RESTARTAPPLICATIONS")}));
    EXPECT_EQ(presenter->readyShown, 1);
    EXPECT_TRUE(presenter->errors.isEmpty());
    EXPECT_FALSE(service->isDownloading());
    EXPECT_EQ(service->downloadStatus(), QString());
    // The installer is still in place after a successful start. The file has to go first, since
    // rmdir removes only an empty folder.
    QFile::remove(installer->startedPath);
    QDir().rmdir(QFileInfo(installer->startedPath).path());
}

TEST_F(AppUpdateServiceTest, ARefusedSignatureStartsNothing)
{
    answerVersion("{}");
    installer->trusted = false;
    awaitTask(service->downloadAndInstall(installerUrl()));

    // A recorded verifiedPath shows that the download itself succeeded and that the refusal came
    // from the verification step.
    EXPECT_FALSE(installer->verifiedPath.isEmpty());
    EXPECT_TRUE(installer->startedPath.isEmpty());
    EXPECT_FALSE(QFile::exists(installer->verifiedPath));
    // The user gets the general text; the verdict's reason, "bad signature", must not appear in
    // it.
    EXPECT_EQ(presenter->errors,
              QStringList{QStringLiteral(
                  "Update Error: Failed to download update. Please try again later.")});
    EXPECT_TRUE(logs.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("Error downloading update")));
    EXPECT_EQ(presenter->readyShown, 0);
}

TEST_F(AppUpdateServiceTest, AnErrorAnswerIsNoInstaller)
{
    server.setHandler([](const tavrolo::testing::RecordedRequest &) {
        return ScriptedResponse::text(404, "not found");
    });
    awaitTask(service->downloadAndInstall(installerUrl()));

    // No path was verified, so the body of the 404 was never treated as an installer.
    EXPECT_TRUE(installer->verifiedPath.isEmpty());
    EXPECT_EQ(presenter->errors.size(), 1);
}

TEST_F(AppUpdateServiceTest, CancelEndsInDownloadCancelled)
{
    server.setHandler([](const tavrolo::testing::RecordedRequest &) {
        ScriptedResponse response = ScriptedResponse::text(200, "bytes");
        // Holds the answer back long enough for the cancellation to arrive while the request is
        // still open.
        response.delay = std::chrono::milliseconds(200);
        return response;
    });
    presenter->onProgressShown = [](AppUpdateService &service) {
        EXPECT_EQ(service.downloadStatus(), QStringLiteral("Starting download..."));
    };
    auto task = service->downloadAndInstall(installerUrl());
    // Makes sure that the request is under way, so that cancelDownload interrupts a real transfer
    // and not one still to be sent.
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(service->isDownloading());
    service->cancelDownload();
    // The flag drops inside cancelDownload, before the task has finished; the error is checked
    // only after awaiting the task.
    EXPECT_FALSE(service->isDownloading());
    awaitTask(std::move(task));

    EXPECT_TRUE(installer->verifiedPath.isEmpty());
    EXPECT_EQ(presenter->errors, QStringList{QStringLiteral("Update Error: Download cancelled.")});
}

TEST_F(AppUpdateServiceTest, ProgressWithoutATotalShowsTheReceivedSizeOnly)
{
    // A total of -1 stands for an unknown size: the fraction stays 0 and only 1536 / 1024 = 1.5 KB
    // is shown. With a total of 3072 the fraction becomes 0.5.
    service->reportProgress(1536, -1);
    EXPECT_EQ(service->downloadStatus(), QStringLiteral("Downloading: 1.5 KB"));
    EXPECT_EQ(service->downloadProgress(), 0.0);
    service->reportProgress(1536, 3072);
    EXPECT_EQ(service->downloadStatus(), QStringLiteral("Downloading: 1.5 KB / 3.0 KB"));
    EXPECT_DOUBLE_EQ(service->downloadProgress(), 0.5);
}

TEST_F(AppUpdateServiceTest, UpdateNowDownloadsTheOfferedInstaller)
{
    answerVersion(R"({"version":"2026.10.0","downloadUrlWindows":"/dl/update.exe"})");
    awaitTask(service->checkForUpdates());
    ASSERT_TRUE(presenter->onUpdateNow);
    presenter->onUpdateNow();
    // The version check was the first request, so the second is the download that the callback
    // started.
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(server.requests().back().path(), QStringLiteral("/dl/update.exe"));
    // The callback returns no task to await, so this polls for at most 100 × 20 ms = 2 s.
    for (int i = 0; i < 100 && service->isDownloading(); ++i)
        awaitTask(runtime::Clock::shared()->sleep(runtime::Milliseconds(20)));
    EXPECT_EQ(installer->startedArguments.size(), 3);
    QFile::remove(installer->startedPath);
    QDir().rmdir(QFileInfo(installer->startedPath).path());
}

} // namespace
} // namespace tavrolo::app_update
