// Journeys in which the application tells what really happened: an import of files that hold no
// activity, a duplicate or damage; a browser that does not start; the only dashboard; a machine
// without a keychain; a build without a sign-in server.
#include "authentication/auth_notifier.h"
#include "config/app_directory.h"
#include "config/tavrolo_config.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/sample_store_lookup.h"
#include "data/samplestore/training/staged_rows_file.h"
#include "features/home/home_page_controller.h"
#include "features/integrations/integrations_page_controller.h"
#include "features/training/usecases/manual_import_training_session.h"
#include "logging/log_manager.h"
#include "platform/in_memory_secure_store.h"
#include "platform/secure_store.h"
#include "platform/url_launcher.h"
#include "runtime/service_registry.h"
#include "shell/welcome_dialog.h"
#include "support/await_task.h"
#include "support/fake_url_launcher.h"
#include "support/file_dialogs.h"
#include "support/fixtures.h"
#include "support/loopback_sign_in.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"
#include "tests/e2e/recorded_files.h"

#include <QAbstractButton>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavrolo::e2e {
namespace {

const QString rideToImportTwice =
    QStringLiteral("python-fitparse/Edge810-Vector-2013-08-16-15-35-10.fit");
const QString workoutPlan = QStringLiteral("python-fitparse/WorkoutIndividualSteps.fit");

class TruthfulNotices : public ::testing::Test
{
protected:
    void SetUp() override { (void)RunningApp::instance(); }

    void TearDown() override
    {
        dismissOverlays();
        closeDetailWindows();
    }
};

/// A file of the home folder with these bytes; its path, empty when it could not be written.
QString writtenFile(const QString &name, const QByteArray &bytes)
{
    const QString path = homeFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

/// The text of every label below the widget, joined.
QString labelTexts(QWidget *root)
{
    QStringList texts;
    for (const QLabel *label : root ? root->findChildren<QLabel *>() : QList<QLabel *>{})
        texts << label->text();
    return texts.join(u' ');
}

/// Opens the Integrations page and the page of one provider from its card.
QWidget *openIntegrationPage(const QString &key)
{
    // Through the sidebar as it shows: a window that has just started may not show it yet.
    if (!openSidebarPage(QStringLiteral("Integrations")))
        return nullptr;
    // A wide page has a button on each card; a narrow one opens the page from its tile.
    QWidget *card = nullptr;
    waitUntil(
        [&] {
            card = visibleWidget(QStringLiteral("integration_card_button_") + key);
            if (!card)
                card = visibleWidget(QStringLiteral("integration_tile_") + key);
            return card != nullptr;
        },
        10s);
    if (!card)
        return nullptr;
    click(card);
    const QString pageName = key == QLatin1String("intervals")
                                 ? QStringLiteral("intervals-integration-page")
                                 : QStringLiteral("integration_info_page");
    return waitForWidget(pageName, 10s);
}

void leaveIntegrationPage()
{
    if (const auto screen = runtime::ServiceRegistry::instance()
                                .tryFind<integrations::IntegrationsPageController>())
        screen->setSelectedIntegration(std::nullopt);
    dismissOverlays();
}

// Four files, four notices: a file with nothing in it, a workout plan, a session stored already
// and a file that is not a readable FIT file (its decoder's words behind "Details").
TEST_F(TruthfulNotices, EveryImportedFileEndsInANoticeThatSaysWhatHappened)
{
    TAVROLO_REQUIRE_FIXTURE(rideToImportTwice);
    TAVROLO_REQUIRE_FIXTURE(workoutPlan);
    const NoticeRecorder notices;
    const auto expectNotice = [&notices](const QString &text) {
        EXPECT_TRUE(notices.waitFor(text, 20s)) << notices.notices().join(u'\n').toStdString();
        dismissOverlays();
    };

    const QString empty = writtenFile(QStringLiteral("empty.fit"), QByteArray());
    ASSERT_FALSE(empty.isEmpty());
    ASSERT_TRUE(importFileFromThePalette(empty));
    expectNotice(QString::fromLatin1(training::emptyFileNotice) + QStringLiteral(" (empty.fit)"));

    ASSERT_TRUE(importFileFromThePalette(testing::fixturePath(workoutPlan)));
    expectNotice(QString::fromLatin1(training::noActivityNotice)
                 + QStringLiteral(" (WorkoutIndividualSteps.fit)"));

    // A ride on a day of its own, whatever journeys before stored: the first import stores it,
    // the second finds it stored.
    const QString ride =
        recordedFitMovedTo(rideToImportTwice,
                           dayWithNoStoredSession(QDate::currentDate().addDays(-400)),
                           homeFolder() + QStringLiteral("/twice.fit"));
    ASSERT_FALSE(ride.isEmpty());
    ASSERT_TRUE(importFileFromThePalette(ride));
    expectNotice(QString::fromLatin1(training::importedNotice));
    ASSERT_TRUE(importFileFromThePalette(ride));
    expectNotice(QString::fromLatin1(training::alreadyImportedNotice));

    const QString damaged = writtenFile(QStringLiteral("damaged.fit"),
                                        QByteArray("This is not what a watch writes.").repeated(8));
    ASSERT_FALSE(damaged.isEmpty());
    ASSERT_TRUE(importFileFromThePalette(damaged));
    const QString damagedText =
        QString::fromLatin1(training::damagedFileNotice) + QStringLiteral(" (damaged.fit)");
    ASSERT_TRUE(notices.waitFor(damagedText, 20s)) << notices.notices().join(u'\n').toStdString();
    QWidget *details = waitForWidget(QStringLiteral("toast-action"), 5s);
    ASSERT_NE(details, nullptr) << describeVisible();
    EXPECT_EQ(qobject_cast<QAbstractButton *>(details)->text(), QStringLiteral("Details"));
    click(details);
    QWidget *detail = waitForWidget(QStringLiteral("import-notice-details"), 5s);
    ASSERT_NE(detail, nullptr) << describeVisible();
    EXPECT_FALSE(qobject_cast<QLabel *>(detail)->text().isEmpty());
    shoot(QStringLiteral("60-import-damaged-details"));
}

// A browser that does not start is told with the address to open by hand, and the connect
// button does not go on waiting for it.
TEST_F(TruthfulNotices, ABrowserThatDoesNotStartIsToldWithTheAddressToOpen)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto launcher = std::make_shared<testing::FakeUrlLauncher>();
    launcher->launchFails = true;
    const auto previous = registry.tryFind<platform::UrlLauncher>();
    registry.remove<platform::UrlLauncher>();
    registry.put<platform::UrlLauncher>(launcher);
    const auto restore = qScopeGuard([&] {
        registry.remove<platform::UrlLauncher>();
        if (previous)
            registry.put<platform::UrlLauncher>(previous);
        leaveIntegrationPage();
    });
    const NoticeRecorder notices;

    QWidget *page = openIntegrationPage(QStringLiteral("garmin"));
    ASSERT_NE(page, nullptr) << describeVisible();
    // The backend is out of reach here: the native flow fails and the web flow is offered.
    QWidget *connect = waitForWidget(QStringLiteral("integration_connect"), 5s);
    ASSERT_NE(connect, nullptr) << describeVisible();
    click(connect);
    QWidget *web = waitForWidget(QStringLiteral("integration_web_fallback"), 30s);
    ASSERT_NE(web, nullptr) << describeVisible();
    click(web);
    const QString failed =
        QStringLiteral("Connection Failed: Could not open your browser. Open this address in a "
                       "browser to connect: ")
        + config::TavroloConfig::production().websiteUrl + QStringLiteral("/oauth-start/garmin");
    EXPECT_TRUE(notices.waitFor(failed, 10s)) << notices.notices().join(u'\n').toStdString();
    EXPECT_FALSE(
        notices.notices().contains(QStringLiteral("Continue in Browser: The Garmin Connect web "
                                                  "connection flow was opened in your browser.")));
    auto *button =
        qobject_cast<QAbstractButton *>(visibleWidget(QStringLiteral("integration_connect")));
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->text(), QStringLiteral("Waiting for browser callback..."));
    EXPECT_TRUE(button->isEnabled());
    shoot(QStringLiteral("61-browser-did-not-start"));
}

// With one dashboard left, "Delete dashboard" asks nothing and says why it cannot.
TEST_F(TruthfulNotices, TheOnlyDashboardIsNotDeletedAndTheReasonIsShown)
{
    const auto home = runtime::ServiceRegistry::instance().find<home::HomePageController>();
    click(sidebarEntry(QStringLiteral("Home")));
    ASSERT_NE(waitForWidget(QStringLiteral("homeDashboardContent"), 10s), nullptr);
    // A window that has just started may show the home before it has read its dashboards.
    ASSERT_TRUE(waitUntil([&home] { return !home->dashboardNames.value().empty(); }));

    // Other journeys may have added dashboards: they are set aside and brought back after.
    struct SetAside
    {
        QString name;
        std::vector<widget_spec::TavroloWidgetSpecV2> widgets;
        dashboard::DashboardLayoutType layout;
    };

    std::vector<SetAside> setAside;
    while (home->dashboardNames.value().size() > 1) {
        const QString name = home->dashboardNames.value().back();
        testing::awaitTask(home->switchToDashboard(name));
        setAside.push_back({name,
                            home->currentDashboardWidgets(),
                            home->selectedDashboard.value()
                                ? home->selectedDashboard.value()->layoutType
                                : dashboard::DashboardLayoutType::Grid});
        testing::awaitTask(home->removeDashboard(name));
    }
    const auto restore = qScopeGuard([&] {
        for (auto it = setAside.rbegin(); it != setAside.rend(); ++it)
            testing::awaitTask(home->addDashboard(it->name, it->widgets, it->layout));
    });
    ASSERT_EQ(home->dashboardNames.value().size(), 1U);
    const QString only = home->dashboardNames.value().front();
    const NoticeRecorder notices;

    if (!visibleWidget(QStringLiteral("more-dashboard-options")))
        clickWhenShown(QStringLiteral("edit-dashboard"));
    QWidget *more = waitForWidget(QStringLiteral("more-dashboard-options"), 5s);
    ASSERT_NE(more, nullptr) << describeVisible();
    click(more);
    QWidget *remove = visibleMenuEntry(QStringLiteral("Delete dashboard"));
    ASSERT_NE(remove, nullptr) << visibleMenuEntries().join(u',').toStdString();
    click(remove);
    const QString reason = QStringLiteral("Cannot delete dashboard: \"") + only
                           + QStringLiteral("\" is your only dashboard. Create another dashboard "
                                            "before deleting this one.");
    EXPECT_TRUE(notices.waitFor(reason, 10s)) << notices.notices().join(u'\n').toStdString();
    EXPECT_FALSE(showsText(RunningApp::instance().window(),
                           QStringLiteral("Are you sure you want to delete this dashboard? This "
                                          "action cannot be undone.")))
        << "no confirmation for what will not happen";
    EXPECT_EQ(home->dashboardNames.value(), std::vector<QString>{only});
    shoot(QStringLiteral("62-only-dashboard"));
    if (visibleWidget(QStringLiteral("save-dashboard")))
        clickWhenShown(QStringLiteral("save-dashboard"));
}

// The file of samples waiting to be stored, damaged while the application was closed, is set
// aside at the next start: every other sample is there, and one notice says where the file went.
TEST_F(TruthfulNotices, ADamagedFileOfStagedSamplesIsSetAsideAndTheWindowSaysSo)
{
    RunningApp::shutDown();
    const QString side = samplestore::StagedRowsFile::pathBeside(config::sampleStoreFilePath());
    QFile::remove(side + QStringLiteral("-wal"));
    QFile::remove(side + QStringLiteral("-shm"));
    {
        QFile file(side);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(8192, 'x'));
    }
    const NoticeRecorder notices;
    (void)RunningApp::instance();
    const QString saying = QStringLiteral(
        "The file of training samples waiting to be stored could not be read. It was set aside as "
        "tavrolo-duckdb.staged.sqlite.damaged-");
    const auto told = [&notices, &saying] {
        const QStringList shown = notices.notices();
        return std::ranges::count_if(
            shown, [&saying](const QString &notice) { return notice.startsWith(saying); });
    };
    EXPECT_TRUE(waitUntil([&told] { return told() > 0; }, 30s))
        << notices.notices().join(u'\n').toStdString();
    shoot(QStringLiteral("63-staged-samples-set-aside"));
    EXPECT_EQ(told(), 1) << "one notice";
    const QFileInfo folder(side);
    EXPECT_EQ(folder.absoluteDir()
                  .entryList({folder.fileName() + QStringLiteral(".damaged-*")}, QDir::Files)
                  .size(),
              1);
    const auto store = samplestore::registeredSampleStore(runtime::ServiceRegistry::instance());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->isInitialized());
}

// Offline: "Check for updates" says that it could not check and why. In the log the start-up's
// check is a warning of the missing connection, not an error, and the missing keychain is
// told once.
TEST_F(TruthfulNotices, AnUpdateCheckWithoutAConnectionSaysSoAndTheLogHasNoErrorForIt)
{
    // A restart: the log's lines from here on hold one start-up, with its check 5 s in. They
    // are told by their time: the log file after the restart need not be the one before (a
    // journey before may have moved the application to a new home folder), so no offset in it
    // marks where this start begins.
    const QDateTime restartedAt =
        QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch()).toLocalTime();
    RunningApp::restart();
    const auto logText = [restartedAt]() -> QString {
        QFile file(logging::LogManager::instance().logFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        QStringList since;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const QDateTime written =
                QDateTime::fromString(line.left(23), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            if (written.isValid() && written >= restartedAt)
                since << line;
        }
        return since.join(u'\n');
    };
    ASSERT_TRUE(waitUntil(
        [&] { return logText().contains(QStringLiteral("Could not check for updates")); }, 20s))
        << logText().toStdString();

    const NoticeRecorder notices;
    click(waitForWidget(QStringLiteral("desktop_nav_settings_button")));
    ASSERT_NE(waitForWidget(QStringLiteral("settings_dialog"), 10s), nullptr) << describeVisible();
    ASSERT_TRUE(clickWhenShown(QStringLiteral("settingsCheckUpdates")));
    EXPECT_TRUE(notices.waitFor(QStringLiteral("Couldn't check for updates: no connection"), 20s))
        << notices.notices().join(u'\n').toStdString();
    shoot(QStringLiteral("60-update-check-offline"));

    QStringList updateLines;
    QStringList keychainLines;
    for (const QString &line : logText().split(u'\n')) {
        if (line.contains(QStringLiteral("updates")))
            updateLines << line;
        if (line.contains(QStringLiteral("No keychain service is available")))
            keychainLines << line;
    }
    EXPECT_FALSE(updateLines.isEmpty());
    for (const QString &line : updateLines)
        EXPECT_FALSE(line.contains(QStringLiteral("ERROR"))) << line.toStdString();
    EXPECT_LE(keychainLines.size(), 1) << keychainLines.join(u'\n').toStdString();
}

// Where no keychain keeps secrets, the pages that store one say the connection lasts only
// until the application closes.
TEST_F(TruthfulNotices, WithoutAKeychainThePagesThatStoreASecretSaySo)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto store = registry.find<platform::SecureStore>();
    // A machine with a keychain service is made one without, for this journey.
    std::shared_ptr<platform::SecureStore> previous;
    if (!store->keepsSecretsOnlyUntilExit()) {
        previous = store;
        registry.remove<platform::SecureStore>();
        registry.put<platform::SecureStore>(std::make_shared<platform::InMemorySecureStore>());
    }
    const auto restore = qScopeGuard([&] {
        if (previous) {
            registry.remove<platform::SecureStore>();
            registry.put<platform::SecureStore>(previous, {}, true);
        }
        leaveIntegrationPage();
    });
    const QString note = QStringLiteral("No keychain service is running on this computer, so "
                                        "this connection is kept only until Tavrolo closes.");

    ASSERT_NE(openIntegrationPage(QStringLiteral("intervals")), nullptr) << describeVisible();
    QWidget *intervals = waitForWidget(QStringLiteral("intervals-secret-until-exit"), 5s);
    ASSERT_NE(intervals, nullptr) << describeVisible();
    EXPECT_EQ(labelTexts(intervals), note);
    shoot(QStringLiteral("63-no-keychain-intervals"));
    leaveIntegrationPage();

    // A build that names its sign-in server, as the footer reads it at a start: a journey
    // before may have run without one, and its footer was built then.
    config::setHostedAuthUrlOverride(QString::fromLatin1(testing::loopbackSignInServer));
    emit registry.find<authentication::AuthNotifier>()->changed();
    waitForStillScreen();
    // The sidebar's sign-in shows while it is expanded.
    QWidget *expand = visibleWidget(QStringLiteral("desktop_nav_expand_button"));
    if (expand)
        click(expand);
    // The sidebar is left as the journey found it.
    const auto collapseAgain = qScopeGuard([expand] {
        dismissOverlays();
        if (QWidget *collapse =
                expand ? visibleWidget(QStringLiteral("desktop_nav_collapse_button")) : nullptr)
            click(collapse);
    });
    QWidget *signIn = waitForWidget(QStringLiteral("desktop_nav_sign_in_button"), 5s);
    ASSERT_NE(signIn, nullptr) << describeVisible();
    click(signIn);
    QWidget *session = waitForWidget(QStringLiteral("sign_in_secret_until_exit"), 5s);
    ASSERT_NE(session, nullptr) << describeVisible();
    EXPECT_EQ(labelTexts(session), note);
}

// A build that names no sign-in server offers no sign-in and no connection through an account,
// and the Garmin, Polar and Oura pages say why.
TEST_F(TruthfulNotices, WithoutASignInServerNothingOffersToSignInAndTheProviderPagesSayWhy)
{
    const testing::WithoutSignInServer noServer;
    const auto notifier = runtime::ServiceRegistry::instance().find<authentication::AuthNotifier>();
    // As at a start of such a build: the footer reads the sign-in state again.
    const auto announce = [&notifier] {
        emit notifier->changed();
        waitForStillScreen();
    };
    announce();
    const auto restore = qScopeGuard([&] {
        leaveIntegrationPage();
        config::setHostedAuthUrlOverride(QString::fromLatin1(testing::loopbackSignInServer));
        announce();
    });

    EXPECT_EQ(visibleWidget(QStringLiteral("desktop_nav_sign_in_button")), nullptr)
        << describeVisible();
    EXPECT_TRUE(paletteRows(QStringLiteral("Sign in")).filter(QStringLiteral("Sign in")).isEmpty());
    shell::showWelcomeDialog(RunningApp::instance().window(), false);
    ASSERT_NE(waitForWidget(QStringLiteral("welcomeDialog"), 5s), nullptr) << describeVisible();
    EXPECT_EQ(visibleWidget(QStringLiteral("welcomeAccount")), nullptr);
    dismissOverlays();

    // The list was built before: a page opened and closed builds it again, as a start would.
    ASSERT_NE(openIntegrationPage(QStringLiteral("intervals")), nullptr) << describeVisible();
    leaveIntegrationPage();
    for (const char *key : {"garmin", "polar", "oura"}) {
        SCOPED_TRACE(key);
        // A wide page's card offers to open the page, not to connect (a narrow one has tiles).
        click(sidebarEntry(QStringLiteral("Integrations")));
        ASSERT_TRUE(waitUntil([key] {
            return visibleWidget(QStringLiteral("integration_card_button_")
                                 + QString::fromLatin1(key))
                   || visibleWidget(QStringLiteral("integration_tile_") + QString::fromLatin1(key));
        })) << describeVisible();
        if (auto *card = qobject_cast<QAbstractButton *>(visibleWidget(
                QStringLiteral("integration_card_button_") + QString::fromLatin1(key)))) {
            EXPECT_EQ(card->text(), QStringLiteral("Open"));
        }
        QWidget *page = openIntegrationPage(QString::fromLatin1(key));
        ASSERT_NE(page, nullptr) << describeVisible();
        QWidget *reason = waitForWidget(QStringLiteral("integration_connect_unavailable"), 5s);
        ASSERT_NE(reason, nullptr) << describeVisible();
        EXPECT_TRUE(labelTexts(reason).contains(
            QStringLiteral(" needs a Tavrolo account, and this build of Tavrolo has no sign-in "
                           "server configured, so the connection is not offered.")))
            << labelTexts(reason).toStdString();
        for (const char *control : {"integration_connect", "integration_web_fallback"})
            EXPECT_EQ(visibleWidget(QString::fromLatin1(control)), nullptr) << control;
        shoot(QStringLiteral("64-no-sign-in-server-") + QString::fromLatin1(key));
        leaveIntegrationPage();
    }
}

} // namespace
} // namespace tavrolo::e2e
