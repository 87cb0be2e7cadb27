// The settings in the running application: opened from the sidebar's footer, the palette, the
// help sheet, the narrow layout's tab and the return after a restore, over stored data.
#include "app_driver.h"
#include "authentication/auth_notifier.h"
#include "authentication/backend_client.h"
#include "common/navigation_context.h"
#include "features/custom_metrics/custom_metric_repository.h"
#include "features/settings/athlete_settings_repository.h"
#include "features/settings/settings_notifier.h"
#include "features/tags/data/tag_repository.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "runtime/service_registry.h"
#include "shell/mobile_tab_bar.h"
#include "shell/welcome_dialog.h"
#include "shown_texts.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "tests/authentication/fake_auth_repository.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

using namespace std::chrono_literals;

// The reply the fake backend gives for the signed-in user. The first test compares the e-mail, the
// empty displayName and the doubled integration with what the General page shows, so a change to
// these values also changes what that test has to expect.
const QByteArray signedInRecord =
    R"({"user":{"id":"u-settings","email":"ilona@example.fi","displayName":"",)"
    R"("createdAt":"2024-05-01T10:00:00.000Z","updatedAt":"2024-06-01T10:00:00.000Z"},)"
    R"("integrations":["garmin","garmin"]})";

// Runs each journey in the one shared RunningApp, so whatever SetUp changes has to be undone.
// SetUp stores tags, a metric and an athlete profile, then swaps the registered HTTP client and
// auth notifier for ones that talk to m_backend. TearDown puts the client, the notifier and the
// athlete settings back from the members. The tags and the metric stay in the store for later
// journeys.
class SettingsNavigationJourney : public ::testing::Test
{
protected:
    // The data is stored before the sign-in, so both are in place when a test body opens the
    // settings. A fatal assertion inside signIn ends only signIn itself, but googletest then skips
    // the test body and still runs TearDown.
    void SetUp() override
    {
        (void)RunningApp::instance();
        // A reference is enough here because nothing in SetUp restarts the application. TearDown
        // fetches the instance again for itself, since one journey does restart it.
        auto &registry = runtime::ServiceRegistry::instance();
        storeData(registry);
        signIn(registry);
    }

    // Undoes SetUp through the saved members. Each one is tested first, because it is empty when
    // SetUp stopped before filling it or when the restart journey has cleared it.
    void TearDown() override
    {
        // Overlays and detail windows go first, so that they are closed while the services they
        // were opened with are still registered.
        dismissOverlays();
        closeDetailWindows();
        auto &registry = runtime::ServiceRegistry::instance();
        // The notifier goes back to both places signIn put its own: the registry entry and the
        // SettingsNotifier, which is handed its auth notifier separately. Restoring the registry
        // alone would leave the settings with the journey's session.
        if (m_previousNotifier) {
            registry.remove<authentication::AuthNotifier>();
            registry.put(m_previousNotifier);
            registry.find<settings::SettingsNotifier>()->setAuthNotifier(m_previousNotifier);
        }
        if (m_previousClient) {
            registry.remove<http::HttpClient>();
            registry.put(m_previousClient);
        }
        // Writes back the profile loaded before storeData changed it. The repository is looked up
        // now, so after a restart the save goes through the one in the current registry.
        if (m_athlete)
            (void)tavrolo::testing::awaitTask(
                registry.find<settings::AbstractAthleteSettingsRepository>()->saveSettings(
                    *m_athlete));
    }

    // Fills the repositories the settings pages read from. It runs before every test of the
    // fixture, so it meets its own tags and metric again from the second test on.
    void storeData(runtime::ServiceRegistry &registry)
    {
        const auto tags = registry.find<tags::AbstractTagRepository>();
        // The ids differ from the names on purpose: the Tags page is checked for the names
        // "Settings run" and "Settings ride", so showing an id would not satisfy the test.
        for (const auto &[id, name] : {std::pair{"custom_SettingsRun", "Settings run"},
                                       std::pair{"custom_SettingsRide", "Settings ride"}})
            (void)tavrolo::testing::awaitTask(
                tags->insertAbstractTag({QString::fromLatin1(id),
                                         QString::fromLatin1(name),
                                         QString::fromLatin1(name),
                                         QStringLiteral("tavrolo"),
                                         QStringLiteral("0xff4caf50")}));
        const auto metrics = registry.find<custom_metrics::AbstractCustomMetricRepository>();
        const auto stored = tavrolo::testing::awaitTask(metrics->getCustomMetrics());
        // The metric is saved only when no stored one has this name. The first run finds none and
        // saves it; the next SetUp finds it and leaves the store alone.
        if (std::ranges::none_of(stored, [](const auto &metric) {
                return metric.name == QStringLiteral("custom.settings_load");
            }))
            tavrolo::testing::awaitTask(
                metrics->saveCustomMetric({.name = QStringLiteral("custom.settings_load"),
                                           .expression = QStringLiteral("1 + 1")}));
        const auto athlete = registry.find<settings::AbstractAthleteSettingsRepository>();
        // The profile is kept before anything is changed, and the edits below are made on a copy.
        // Editing m_athlete itself would make TearDown save the test values as if they had been
        // there before.
        m_athlete = tavrolo::testing::awaitTask(athlete->loadAthleteSettings());
        settings::AthleteSettings profile = *m_athlete;
        profile.maxHeartRate = 185;
        // Three zones that share their borders, 90 to 140, 140 to 160 and 160 to 185, the last
        // ending at the maximum heart rate set above. On the page they are numbered 0 to 2, which
        // is why the first test expects no field for zone 3.
        profile.heartRateZones = {{QStringLiteral("Easy"), 90, 140},
                                  {QStringLiteral("Steady"), 140, 160},
                                  {QStringLiteral("Hard"), 160, 185}};
        (void)tavrolo::testing::awaitTask(athlete->saveSettings(profile));
    }

    // The hosted sign-in service is out of reach here: the session is the repository's, the
    // user's record the backend's on 127.0.0.1.
    void signIn(runtime::ServiceRegistry &registry)
    {
        // Only the user's record is answered; any other path gets a 404 with a JSON body, so a
        // request the journey did not plan for receives a definite error instead of someone's
        // data.
        m_backend.setHandler([](const tavrolo::testing::RecordedRequest &request) {
            if (request.path() == QLatin1String("/api/users/me"))
                return tavrolo::testing::ScriptedResponse::json(200, signedInRecord);
            return tavrolo::testing::ScriptedResponse::json(404, R"({"message":"not here"})");
        });
        const auto repository = std::make_shared<authentication::testing::FakeAuthRepository>();
        repository->session =
            authentication::testing::sessionWithToken(QStringLiteral("settings-token"));
        // Both current services are held here before they are removed. The shared pointers keep
        // them alive while they are out of the registry, and TearDown registers these same objects
        // again.
        m_previousClient = registry.find<http::HttpClient>();
        m_previousNotifier = registry.find<authentication::AuthNotifier>();
        registry.remove<http::HttpClient>();
        // The new client takes its session from the same fake repository as the notifier below and
        // its address from the local server, so both work on one session.
        registry.put<http::HttpClient>(authentication::createTavroloBackendClient(
            registry.find<http::RequestLogProvider>(), repository, m_backend.baseUrl(), nullptr));
        authentication::AuthNotifierOptions options;
        // The client is looked up when the notifier asks for it, not captured now. The notifier
        // thus gets whichever client is registered at that moment, and tryFind lets the lookup
        // come back empty.
        options.backendClient = [] {
            return runtime::ServiceRegistry::instance().tryFind<http::HttpClient>();
        };
        const auto notifier = std::make_shared<authentication::AuthNotifier>(repository, options);
        registry.remove<authentication::AuthNotifier>();
        registry.put(notifier);
        // The SettingsNotifier is given the new notifier before initialize runs, so it is already
        // connected when the session and the user's record arrive.
        registry.find<settings::SettingsNotifier>()->setAuthNotifier(notifier);
        tavrolo::testing::awaitTask(notifier->initialize());
        // The end of initialize is not taken as proof that the settings know the user. Waiting for
        // currentUser here spares the tests a page opened without an account.
        ASSERT_TRUE(waitUntil([&registry] {
            return registry.find<settings::SettingsNotifier>()->currentUser().has_value();
        }));
    }

    // Waits up to ten seconds for the dialog and returns it, or null after recording a failure. A
    // function that returns a value cannot use a fatal assertion, so callers have to check the
    // pointer before using it.
    static QWidget *openedSettings()
    {
        QWidget *dialog = waitForWidget(QStringLiteral("settings_dialog"), 10s);
        EXPECT_NE(dialog, nullptr) << describeVisible();
        return dialog;
    }

    // Waits until the dialog is gone, not just told to close. Without that, a following
    // openedSettings could find the old dialog and pass although nothing new was opened.
    static void closeSettings()
    {
        dismissOverlays();
        EXPECT_TRUE(
            waitUntil([] { return visibleWidget(QStringLiteral("settings_dialog")) == nullptr; }));
    }

    // The server is a member so that it outlives the test body: the journey's client points at its
    // address until TearDown replaces it.
    tavrolo::testing::FakeHttpServer m_backend;
    std::shared_ptr<http::HttpClient> m_previousClient;
    std::shared_ptr<authentication::AuthNotifier> m_previousNotifier;
    std::optional<settings::AthleteSettings> m_athlete;
};

TEST_F(SettingsNavigationJourney, TheSidebarFooterOpensEveryRailPageOverStoredData)
{
    QWidget *footer = waitForWidget(QStringLiteral("desktop_nav_settings_button"));
    ASSERT_NE(footer, nullptr) << describeVisible();
    click(footer);
    QWidget *dialog = openedSettings();
    // The pointer is used for text searches down to the end of the test, so the test stops here
    // when there is no dialog.
    ASSERT_NE(dialog, nullptr);
    // The AI page and the script editor's page are installed: their entries show.
    EXPECT_NE(visibleWidget(QStringLiteral("settings_rail_AI")), nullptr);
    EXPECT_NE(visibleWidget(QStringLiteral("settings_rail_Custom Scripts")), nullptr);

    // General: the account of the record and the athlete card with the stored maximum.
    QWidget *name = waitForWidget(QStringLiteral("userInfoName"));
    ASSERT_NE(name, nullptr) << describeVisible();
    // An empty display name: the e-mail stands in for it.
    EXPECT_EQ(qobject_cast<QLabel *>(name)->text(), QStringLiteral("ilona@example.fi"));
    // "garmin" twice in the record: one chip.
    EXPECT_TRUE(waitUntil([] {
        return visibleWidgets(QStringLiteral("userInfoIntegrationChip")).size() == 1;
    })) << visibleWidgets(QStringLiteral("userInfoIntegrationChip")).size();
    QWidget *maximum = waitForWidget(QStringLiteral("athlete-settings-max-heart-rate"));
    ASSERT_NE(maximum, nullptr) << describeVisible();
    EXPECT_TRUE(waitUntil(
        [maximum] { return maximum->findChild<QLineEdit *>()->text() == QStringLiteral("185"); }));
    // The stored custom zones, the first of them "Easy".
    EXPECT_TRUE(waitUntil([] {
        // The field is looked up afresh on every try, so a zone row that is not there yet counts
        // as "not yet" instead of ending in a null pointer.
        QWidget *zone = visibleWidget(QStringLiteral("athlete-settings-heart-rate-zone-0-name"));
        return zone && zone->findChild<QLineEdit *>()->text() == QStringLiteral("Easy");
    })) << describeVisible();
    EXPECT_EQ(visibleWidget(QStringLiteral("athlete-settings-heart-rate-zone-3-name")), nullptr);
    shoot(QStringLiteral("settings-general"));

    // The licences open over the settings, not beneath them.
    QWidget *licenses = visibleWidget(QStringLiteral("settingsLicensesButton"));
    ASSERT_NE(licenses, nullptr) << describeVisible();
    scrollToTop(licenses);
    click(licenses);
    QWidget *page = waitForWidget(QStringLiteral("licensesPage"), 10s);
    ASSERT_NE(page, nullptr) << describeVisible();
    waitForStillScreen();
    // What the user sees at the page's middle is the page, not the settings over it.
    QWidget *window = RunningApp::instance().window();
    // childAt gives the innermost widget at a point in window coordinates, hence the mapping from
    // the page. That is usually a label or another child of the page, so a descendant counts as
    // well as the page itself; null, when nothing lies there, fails the check.
    QWidget *seen = window->childAt(page->mapTo(window, page->rect().center()));
    EXPECT_TRUE(seen == page || page->isAncestorOf(seen))
        << (seen ? seen->objectName().toStdString() : std::string("nothing"));
    shoot(QStringLiteral("settings-licenses"));
    // Only the licences page is finished. dismissOverlays would not fit here, as closeSettings
    // uses it to close the settings too, and these must still be open below.
    kit::OverlayHost::finish(page);
    ASSERT_TRUE(waitUntil([] { return visibleWidget(QStringLiteral("licensesPage")) == nullptr; }));
    EXPECT_NE(visibleWidget(QStringLiteral("settings_dialog")), nullptr) << "back on the settings";

    clickWhenShown(QStringLiteral("settings_rail_Custom Metrics"));
    // The metric may be listed with or without its "custom." prefix; either form shows that the
    // stored one arrived.
    EXPECT_TRUE(waitUntil([dialog] {
        return showsText(dialog, QStringLiteral("custom.settings_load"))
               || showsText(dialog, QStringLiteral("settings_load"));
    })) << shownTexts(dialog).join(u'|').toStdString();
    clickWhenShown(QStringLiteral("settings_rail_Tags"));
    EXPECT_TRUE(waitUntil([dialog] {
        return showsText(dialog, QStringLiteral("Settings run"))
               && showsText(dialog, QStringLiteral("Settings ride"));
    })) << shownTexts(dialog).join(u'|').toStdString();
    shoot(QStringLiteral("settings-tags"));
    closeSettings();
}

TEST_F(SettingsNavigationJourney, ThePaletteAndTheHelpSheetOpenTheSettingsOnGeneral)
{
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Open settings"))) << describeVisible();
    ASSERT_NE(openedSettings(), nullptr);
    // The settings page is the one expected when no other was asked for, so the dialog alone is
    // not enough. The same check follows the help sheet's row below.
    EXPECT_NE(waitForWidget(QStringLiteral("settingsPage")), nullptr);
    closeSettings();

    shell::showWelcomeDialog(RunningApp::instance().window(), false);
    QWidget *row = waitForWidget(QStringLiteral("welcomeSettings"), 5s);
    ASSERT_NE(row, nullptr) << describeVisible();
    click(row);
    ASSERT_NE(openedSettings(), nullptr);
    EXPECT_NE(waitForWidget(QStringLiteral("settingsPage")), nullptr);
    closeSettings();
}

TEST_F(SettingsNavigationJourney, TheNarrowLayoutsTabShowsTheIndexAndItsAthleteRow)
{
    QWidget *window = RunningApp::instance().window();
    const QSize least = window->minimumSize();
    const QSize before = window->size();
    // The window's own minimum would stop the resize to 420 px, so it is lifted first; the guard
    // below sets it again.
    window->setMinimumSize(QSize(0, 0));
    // Runs when the test returns, also from a failed ASSERT, and before TearDown. Home is tapped
    // while the window is still narrow, because the tab bar belongs to that layout; only then does
    // the window get its old size and minimum back.
    const auto restore = qScopeGuard([&] {
        dismissOverlays();
        // Home again, as a user leaves the Settings tab: the journeys after this one start there.
        if (auto *bar =
                qobject_cast<shell::MobileTabBar *>(visibleWidget(QStringLiteral("mobileTabBar"))))
            bar->tap(0);
        waitForStillScreen();
        window->resize(before);
        window->setMinimumSize(least);
        waitForStillScreen();
    });
    // From Home, as a user starts: the window narrows no further than the page shown beside the
    // sidebar allows, and with the Planning page another journey left open it stays at about
    // 830 px, in the wide layout.
    ASSERT_TRUE(openSidebarPage(QStringLiteral("Home")));
    window->resize(420, 860);
    ASSERT_TRUE(waitUntil([] { return visibleWidget(QStringLiteral("mobileTabBar")) != nullptr; }))
        << "the narrow layout shows at " << window->width() << " px" << describeVisible();
    waitForStillScreen();
    ASSERT_TRUE(clickMobileTab(QStringLiteral("Settings")))
        << "the tab is shown once its page has a screen" << describeVisible();
    QWidget *index = waitForWidget(QStringLiteral("settingsPageMobile"), 10s);
    ASSERT_NE(index, nullptr) << describeVisible();
    // The AI page and the script editor's page are installed: their rows show.
    EXPECT_NE(visibleWidget(QStringLiteral("settings-index-ai")), nullptr);
    EXPECT_NE(visibleWidget(QStringLiteral("settings-index-custom-scripts")), nullptr);

    // Each row this build offers opens its page, and the back button returns to the index.
    struct Row
    {
        const char *row;
        const char *page;
    };

    // Pairs the object name of an index row with that of the page it must open. A new row needs a
    // page that shows a pageBackButton, since the loop leaves each page through it.
    for (const Row &row : {Row{"settings-index-general", "generalSettingsMobile"},
                           Row{"settings-index-custom-metrics", "settingsCustomMetricsPage"},
                           Row{"settings-index-tags", "settingsTagsPage"},
                           Row{"settings-index-custom-scripts", "settingsCustomScriptsPage"},
                           Row{"settings-index-licenses", "licensesPage"}}) {
        SCOPED_TRACE(row.row);
        QWidget *tile = visibleWidget(QString::fromLatin1(row.row));
        ASSERT_NE(tile, nullptr) << describeVisible();
        scrollToTop(tile);
        click(tile);
        ASSERT_TRUE(waitUntil([&row] {
            QWidget *shown = visibleWidget(QString::fromLatin1(row.page));
            return shown && shown->isVisible();
        })) << describeVisible();
        QWidget *back = nullptr;
        // Several back buttons can be visible at once; the loop keeps the last one listed.
        for (QWidget *candidate : visibleWidgets(QStringLiteral("pageBackButton")))
            back = candidate;
        ASSERT_NE(back, nullptr);
        click(back);
        // The page has to be gone before the next round, which looks up its tile without waiting.
        ASSERT_TRUE(
            waitUntil([&row] { return visibleWidget(QString::fromLatin1(row.page)) == nullptr; }));
    }

    QWidget *athlete = visibleWidget(QStringLiteral("settings-index-athlete"));
    ASSERT_NE(athlete, nullptr);
    click(athlete);
    EXPECT_NE(waitForWidget(QStringLiteral("athlete-settings-mobile"), 10s), nullptr)
        << describeVisible();
    shoot(QStringLiteral("settings-narrow-athlete"));
    // Back to the index, and the index itself left, as a user leaves the settings.
    goBackPages(2);
}

TEST_F(SettingsNavigationJourney, ARestartAfterABackupRestoreEndsWithTheSettingsOpen)
{
    // The shared pointer keeps the context alive through the restart, which replaces the registry
    // it was found in.
    const auto context = runtime::ServiceRegistry::instance().find<common::NavigationContext>();
    tavrolo::testing::awaitTask(context->softRestart(common::AppRestartReturnTo::SettingsBackup));
    // A non-fatal check, so that the resets below are reached even when the settings did not open.
    EXPECT_NE(openedSettings(), nullptr) << describeVisible();
    shoot(QStringLiteral("settings-after-restore"));
    // The restart built a new registry: this journey's sign-in is gone with it.
    m_previousNotifier.reset();
    // With both pointers empty, TearDown leaves the new registry's client and notifier alone and
    // restores only the athlete settings. Otherwise it would put services of the old registry into
    // the new one.
    m_previousClient.reset();
}

} // namespace
} // namespace tavrolo::e2e
