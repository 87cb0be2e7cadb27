/*
 * Tests the integration page from its widgets down to the HTTP requests it sends, with a fake
 * server, a manual clock and recorded browser launches in place of the outside world. The fixture
 * wires a backend client, a callback intake and a Garmin controller together, while the OAuth
 * coordinator is registered by the tests that want one, since the page behaves differently without
 * it. A test sets state, shows a page, clicks or changes observable values, lets events settle and
 * then reads widgets by object name, the recorded notices or the requests. A derived fixture adds
 * a provider sync that can be held open for the manual sync dialog. The last test checks the
 * default date range without any page.
 */
#include "authentication/backend_client.h"
#include "features/integrations/historical_import.h"
#include "features/integrations/integration_info_controller.h"
#include "features/integrations/oauth/deep_link_handler.h"
#include "features/integrations/oauth/oauth_callback_intake.h"
#include "features/integrations/oauth/oauth_coordinator.h"
#include "features/integrations/sync_entry.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "navigation/integration_refresh.h"
#include "runtime/clock.h"
#include "screens/integrations/ui/base_integration_info_page.h"
#include "screens/integrations/ui/garmin_integration_info.h"
#include "screens/integrations/ui/manual_sync_rotating_icon.h"
#include "screens/integrations/ui/oura_integration_info.h"
#include "screens/integrations/ui/polar_integration_info.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fake_http_server.h"
#include "support/fake_url_launcher.h"
#include "support/label_texts.h"
#include "support/loopback_sign_in.h"
#include "support/widget_clicks.h"
#include "tests/authentication/fake_auth_repository.h"
#include "tests/features/integrations/integration_fixture.h"
#include "tests/screens/integrations/ui/integration_page_fixture.h"
#include "tests/screens/integrations/ui/page_waits.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/time_range/tavrolo_time_range_picker.h"
#include "ui_kit/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace tavrolo::integrations {
namespace {

using tavrolo::testing::RecordedRequest;
using tavrolo::testing::ScriptedResponse;
using tavrolo::testing::settleEvents;

using testing::waitFor;

using testing::shownButtonText;
using testing::shownOnPage;

/// The help box's text, or "<none>".
QString helpText(QWidget *root)
{
    // Labels are joined with a bar, so text split over several labels would not equal the single
    // strings the tests expect. The marker stands for a box that is not shown.
    QWidget *box = shownOnPage(root, QStringLiteral("integration_help_box"));
    if (!box)
        return QStringLiteral("<none>");
    return tavrolo::testing::labelTextsOf(box, tavrolo::testing::LabelsRead::all).join(u'|');
}

/// A page over Garmin's frame controller in a window of its own, with the connect flow over a
/// fake backend, the sync progress and a window that records its notices.
class IntegrationPageTest : public testing::IntegrationPageFixture
{
protected:
    // The intake is initialized and a session with a token is in place before any page exists, so
    // a connect request can be made as a signed-in user and its callback awaited.
    void SetUp() override
    {
        IntegrationPageFixture::SetUp();
        auto &registry = runtime::ServiceRegistry::instance();
        m_intake->initialize();
        m_repository->session = authentication::testing::sessionWithToken(QStringLiteral("token"));
        // Keeps each request for the tests to look at. A connect request gets a provider address;
        // anything else gets m_disconnectStatus, which is read when the request arrives, so a test
        // can change the answer between two clicks.
        m_server.setHandler([this](const RecordedRequest &request) {
            m_requests.push_back(request);
            if (request.path().endsWith(QStringLiteral("/oauth2/connect")))
                return ScriptedResponse::json(
                    200, R"({"url":"https://connect.garmin.com/oauth?state=s"})");
            return ScriptedResponse::json(m_disconnectStatus, "");
        });
        registry.put<http::HttpClient>(m_backend);
    }

    void TearDown() override
    {
        // The page goes with its window, before the base empties the registry that the page was
        // built on. Deleting null is harmless for a test that showed no page.
        delete m_window;
        IntegrationPageFixture::TearDown();
    }

    // Left out of SetUp on purpose of the tests that cover a page without a coordinator. Tests
    // that need one call this before showPage, so the page finds it when it is built.
    std::shared_ptr<OAuthCoordinator> registerCoordinator()
    {
        auto coordinator = std::make_shared<OAuthCoordinator>(OAuthCoordinator::Options{
            .httpClient = m_backend,
            .callbackIntake = m_intake,
            .launchExternalUrl =
                [this](const QUrl &url) {
                    // No browser is started: the address is recorded and m_launchSucceeds decides
                    // whether the launch counts as done. The flag is read at launch time.
                    m_launched.push_back(url);
                    return m_launchSucceeds;
                },
            .webFlowStarter =
                [this](const QString &service) {
                    m_webFlows << service;
                    return true;
                },
        });
        runtime::ServiceRegistry::instance().put(coordinator);
        return coordinator;
    }

    /// The page at `paneWidth` inside a window `windowWidth` wide.
    BaseIntegrationInfoPage *
    showPage(IntegrationInfoConfig config, int paneWidth = 1000, int windowWidth = 1000)
    {
        // Replacing the window deletes the page of an earlier call too, so a test must go on with
        // the pointer returned here and drop older ones.
        delete m_window;
        m_window = new QWidget;
        m_window->resize(windowWidth, 800);
        auto *row = new QHBoxLayout(m_window);
        row->setContentsMargins(0, 0, 0, 0);
        auto *page =
            new BaseIntegrationInfoPage(m_controller, std::move(config), [this] { ++m_closes; });
        // The fixed width and the stretch after it let the pane be narrower than its window, as in
        // 700 of 1280, which the narrow form tests need.
        page->setFixedWidth(paneWidth);
        row->addWidget(page);
        row->addStretch(1);
        m_window->show();
        settleEvents(10);
        return page;
    }

    // Short fixed texts, so that expected help strings can be put together by hand. No history
    // import is set, and the fallback visibility is the one part that tests vary.
    static IntegrationInfoConfig
    garminConfig(FallbackButtonVisibility visibility = FallbackButtonVisibility::afterTrouble)
    {
        IntegrationInfoConfig config{.title = QStringLiteral("Garmin Connect"),
                                     .integrationKey = QStringLiteral("garmin")};
        config.connectionInfo.helpText = QStringLiteral("Sign in with your Garmin account.");
        config.connectionInfo.webHelpText = QStringLiteral("The browser finishes it.");
        config.connectionInfo.webFallbackVisibility = visibility;
        return config;
    }

    // Members are initialized in the order they are declared, and some need earlier ones: the
    // backend client takes the repository and the server's address, and the intake takes the
    // handler and the clock. Keep those above their users when adding or moving members.
    tavrolo::testing::FakeHttpServer m_server;
    std::vector<RecordedRequest> m_requests;
    int m_disconnectStatus = 204;
    std::shared_ptr<authentication::testing::FakeAuthRepository> m_repository =
        std::make_shared<authentication::testing::FakeAuthRepository>();
    std::shared_ptr<http::HttpClient> m_backend = authentication::createTavroloBackendClient(
        std::make_shared<http::RequestLogProvider>(), m_repository, m_server.baseUrl(), nullptr);
    // Time stands still for the intake until a test advances it, so a timeout can be reached
    // without waiting for it.
    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
    DeepLinkHandler m_handler;
    std::shared_ptr<OAuthCallbackIntake> m_intake =
        std::make_shared<OAuthCallbackIntake>(&m_handler, OAuthCallbackIntake::Options{m_clock});
    std::shared_ptr<FrameIntegrationInfoController> m_controller =
        std::make_shared<FrameIntegrationInfoController>(*catalogueEntry(QStringLiteral("garmin")),
                                                         runtime::ServiceRegistry::instance());
    QStringList m_webFlows;
    std::vector<QUrl> m_launched;
    bool m_launchSucceeds = true;
    // Owned by the fixture through a plain pointer: showPage and TearDown delete it, and a test
    // that builds its own window stores it here to have it deleted as well.
    QWidget *m_window = nullptr;
    int m_closes = 0;
};

TEST_F(IntegrationPageTest, TheConnectionSectionFollowsTheFlowOfItsOwnService)
{
    const auto coordinator = registerCoordinator();
    const QString connect = QStringLiteral("Connect with Garmin Connect Account");
    const QString help = QStringLiteral("Sign in with your Garmin account.");
    const QString retryHint =
        QStringLiteral("\n\nYou can retry the native flow or continue with the web flow instead.");

    // The fields up to the error are the input, set on the coordinator or the configuration; the
    // rest is what the page must show for it.
    struct Case
    {
        const char *what;
        FallbackButtonVisibility visibility;
        std::optional<QString> service;
        bool connecting;
        bool waiting;
        std::optional<QString> error;
        QString connectLabel;
        bool connectEnabled;
        bool waitButtons;
        bool webFallback;
        QString help;
    };

    // The page reacts to the flow only if the active service is its own. With "polar" active,
    // connecting and waiting, the Garmin page still expects its idle label, an enabled button and
    // no wait buttons. In the failed row the help is built in order from the base text, the error,
    // the retry hint and the web help.
    const std::vector<Case> cases{
        {"idle",
         FallbackButtonVisibility::afterTrouble,
         {},
         false,
         false,
         {},
         connect,
         true,
         false,
         false,
         help},
        {"idle, fallback always",
         FallbackButtonVisibility::always,
         {},
         false,
         false,
         {},
         connect,
         true,
         false,
         true,
         help + QStringLiteral("\n\nThe browser finishes it.")},
        {"asking for the provider's page: the browser is not open yet",
         FallbackButtonVisibility::afterTrouble,
         QStringLiteral("garmin"),
         true,
         false,
         {},
         QStringLiteral("Connecting..."),
         false,
         true,
         true,
         help + QStringLiteral("\n\nThe browser finishes it.")},
        {"waiting for the browser",
         FallbackButtonVisibility::afterTrouble,
         QStringLiteral("garmin"),
         true,
         true,
         {},
         QStringLiteral("Waiting for browser callback..."),
         false,
         true,
         true,
         help + QStringLiteral("\n\nThe browser finishes it.")},
        {"another service waits",
         FallbackButtonVisibility::afterTrouble,
         QStringLiteral("polar"),
         true,
         true,
         {},
         connect,
         true,
         false,
         false,
         help},
        {"failed",
         FallbackButtonVisibility::afterTrouble,
         QStringLiteral("garmin"),
         false,
         false,
         QStringLiteral("Connection timed out."),
         connect,
         true,
         false,
         true,
         help + QStringLiteral("\n\nConnection timed out.") + retryHint
             + QStringLiteral("\n\nThe browser finishes it.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The state is set before the page is made, so these rows check what a new page reads at
        // the start. The part after the loop covers changes to a page that is already shown.
        coordinator->activeService().set(c.service);
        coordinator->isConnecting().set(c.connecting);
        coordinator->isWaitingForCallback().set(c.waiting);
        coordinator->errorMessage().set(c.error);
        BaseIntegrationInfoPage *page = showPage(garminConfig(c.visibility));

        EXPECT_EQ(shownButtonText(page, QStringLiteral("integration_connect")), c.connectLabel);
        // Stops the test before the next check would use a null button.
        ASSERT_NE(shownOnPage(page, QStringLiteral("integration_connect")), nullptr);
        EXPECT_EQ(shownOnPage(page, QStringLiteral("integration_connect"))->isEnabled(),
                  c.connectEnabled);
        EXPECT_EQ(shownButtonText(page, QStringLiteral("integration_connect_cancel")),
                  c.waitButtons ? QStringLiteral("Cancel") : QStringLiteral("<none>"));
        EXPECT_EQ(shownButtonText(page, QStringLiteral("integration_connect_retry")),
                  c.waitButtons ? QStringLiteral("Try again") : QStringLiteral("<none>"));
        EXPECT_EQ(shownButtonText(page, QStringLiteral("integration_web_fallback")),
                  c.webFallback ? QStringLiteral("Use Web Flow Instead")
                                : QStringLiteral("<none>"));
        EXPECT_EQ(helpText(page), c.help);
        // The controller is not connected in any row, so the controls of a connected page must
        // stay away whatever the flow does.
        EXPECT_EQ(shownOnPage(page, QStringLiteral("integration_disconnect")), nullptr);
        EXPECT_EQ(shownOnPage(page, QStringLiteral("integration_manual_sync")), nullptr);
    }

    // The page follows the flow as it runs, without being made again.
    coordinator->activeService().set(std::nullopt);
    coordinator->isConnecting().set(false);
    coordinator->isWaitingForCallback().set(false);
    coordinator->errorMessage().set(std::nullopt);
    BaseIntegrationInfoPage *page = showPage(garminConfig());
    // Set after the page is shown and without another showPage, so the new label can come only
    // from the page observing the coordinator.
    coordinator->activeService().set(QStringLiteral("garmin"));
    coordinator->isConnecting().set(true);
    settleEvents();
    EXPECT_EQ(shownButtonText(page, QStringLiteral("integration_connect")),
              QStringLiteral("Connecting..."));
    coordinator->isWaitingForCallback().set(true);
    settleEvents();
    EXPECT_EQ(shownButtonText(page, QStringLiteral("integration_connect")),
              QStringLiteral("Waiting for browser callback..."));
}

// The providers that connect through the user's account offer no connection in a build without
// a sign-in server, and say why; the page's other parts stay.
TEST_F(IntegrationPageTest, WithoutASignInServerTheAccountConnectionsSayWhyInsteadOfOffering)
{
    // With a coordinator present, its absence cannot be the cause of the missing connect controls.
    registerCoordinator();
    // A named object, so that it lives until the test ends; it must exist before the
    // configurations and pages below are made.
    const tavrolo::testing::WithoutSignInServer noServer;
    // Taken by value because the elements of a braced list are const, and the loop moves its
    // configuration into the page.
    for (IntegrationInfoConfig config : {garminIntegrationInfoConfig(),
                                         polarIntegrationInfoConfig(),
                                         ouraIntegrationInfoConfig()}) {
        SCOPED_TRACE(config.title.toStdString());
        // Copied first, since the configuration is moved away on the next line and the title is
        // needed for the expected sentence.
        const QString title = config.title;
        BaseIntegrationInfoPage *page = showPage(std::move(config));
        for (const char *control : {"integration_connect",
                                    "integration_web_fallback",
                                    "integration_connect_cancel",
                                    "integration_connect_retry"})
            EXPECT_EQ(shownOnPage(page, QString::fromLatin1(control)), nullptr) << control;
        QWidget *reason = shownOnPage(page, QStringLiteral("integration_connect_unavailable"));
        ASSERT_NE(reason, nullptr);
        QStringList texts;
        for (const QLabel *label : reason->findChildren<QLabel *>())
            texts << label->text();
        EXPECT_TRUE(texts.join(u' ').contains(
            QStringLiteral("Connecting ") + title
            + QStringLiteral(" needs a Tavrolo account, and this build of Tavrolo has no sign-in "
                             "server configured")))
            << texts.join(u' ').toStdString();
        EXPECT_NE(shownOnPage(page, QStringLiteral("integration_metrics_section")), nullptr);
    }
}

TEST_F(IntegrationPageTest, WithoutACoordinatorTheWebFlowStandsInAndTheHelpSaysWhy)
{
    // No coordinator was registered. The fallback button shows although the configuration asks for
    // it only after trouble, and the help places the reason between the base text and the web
    // help.
    BaseIntegrationInfoPage *page = showPage(garminConfig());

    EXPECT_EQ(shownButtonText(page, QStringLiteral("integration_web_fallback")),
              QStringLiteral("Use Web Flow Instead"));
    EXPECT_EQ(helpText(page),
              QStringLiteral("Sign in with your Garmin account.\n\nNative connection is not "
                             "available on this platform yet. Use the web flow below.\n\nThe "
                             "browser finishes it."));
}

TEST_F(IntegrationPageTest, ATimedOutNativeFlowSuggestsTheWebFlow)
{
    registerCoordinator();
    BaseIntegrationInfoPage *page = showPage(garminConfig());
    tavrolo::testing::clickCentre(shownOnPage(page, QStringLiteral("integration_connect")));
    // A disabled connect button is the sign that the native flow has started; only then does
    // moving the clock make sense.
    ASSERT_TRUE(waitFor(
        [&] {
            // Between two builds of the section its new button shows a turn later.
            QWidget *connect = shownOnPage(page, QStringLiteral("integration_connect"));
            return connect && !connect->isEnabled();
        },
        std::chrono::seconds(10)));

    // Advanced until the wait for the callback has begun and run out.
    ASSERT_TRUE(waitFor(
        [&] {
            // Repeated on each poll because one jump could come before the wait has set its
            // deadline, and would then not count towards it. Later jumps of 300 seconds carry the
            // clock past it.
            m_clock->advance(std::chrono::seconds(300));
            return !m_notices->shown.isEmpty();
        },
        std::chrono::seconds(10)));

    EXPECT_EQ(m_notices->shown,
              QStringList{QStringLiteral(
                  "info: Connection Timed Out: Native connection did not complete in time. You "
                  "can use the web flow instead.")});
    EXPECT_FALSE(m_controller->isConnected());
}

TEST_F(IntegrationPageTest, AConnectedPageSyncsByHandAndDisconnectsOnlyOnAnAcceptedAnswer)
{
    auto &registry = runtime::ServiceRegistry::instance();
    // Registered before the page is made, because a connected page without a provider sync offers
    // no manual sync button, as the next test shows.
    registerProviderSync(
        registry, QStringLiteral("garmin"), [](SyncRange) -> QCoro::Task<SyncOutcome> {
            co_return SyncOutcome::success();
        });
    m_controller->isConnected.set(true);
    BaseIntegrationInfoPage *page = showPage(garminConfig());

    EXPECT_EQ(shownButtonText(page, QStringLiteral("integration_connect")),
              QStringLiteral("<none>"));
    EXPECT_EQ(shownButtonText(page, QStringLiteral("integration_web_fallback")),
              QStringLiteral("<none>"));
    EXPECT_EQ(helpText(page), QStringLiteral("<none>"));
    EXPECT_EQ(shownButtonText(page, QStringLiteral("integration_disconnect")),
              QStringLiteral("Disconnect"));
    EXPECT_EQ(shownButtonText(page, QStringLiteral("integration_manual_sync")),
              QStringLiteral("Manual Sync"));

    // While Garmin syncs elsewhere the button turns and cannot be pressed.
    const auto garmin = *catalogueEntry(QStringLiteral("garmin"));
    // The page gets this same progress object from the registry, so starting a sync on it looks
    // like one begun somewhere else in the application.
    m_loading->startSync(garmin);
    settleEvents();
    EXPECT_EQ(shownButtonText(page, QStringLiteral("integration_manual_sync")),
              QStringLiteral("Syncing Garmin Connect"));
    EXPECT_FALSE(shownOnPage(page, QStringLiteral("integration_manual_sync"))->isEnabled());
    auto *icon = qobject_cast<ManualSyncRotatingIcon *>(
        shownOnPage(page, QStringLiteral("manual_sync_rotating_icon")));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isTurning());
    m_loading->finishSync(garmin);
    settleEvents();
    EXPECT_EQ(shownButtonText(page, QStringLiteral("integration_manual_sync")),
              QStringLiteral("Manual Sync"));

    // A refused DELETE leaves the page connected and shows nothing; an accepted one disconnects.
    m_disconnectStatus = 404;
    tavrolo::testing::clickCentre(shownOnPage(page, QStringLiteral("integration_disconnect")));
    // Waits for the request to arrive, then lets events run so that the refusal can be handled
    // before the page is checked for not having changed.
    ASSERT_TRUE(waitFor([&] { return !m_requests.empty(); }, std::chrono::seconds(10)));
    settleEvents(10);
    EXPECT_EQ(m_requests.back().method, "DELETE");
    EXPECT_TRUE(m_controller->isConnected());
    EXPECT_TRUE(m_notices->shown.isEmpty());
    m_disconnectStatus = 204;
    tavrolo::testing::clickCentre(shownOnPage(page, QStringLiteral("integration_disconnect")));
    // The list of requests already holds the refused one, so waiting for it to be filled would end
    // at once. The change of the connection state is what marks the second answer.
    ASSERT_TRUE(waitFor([&] { return !m_controller->isConnected(); }, std::chrono::seconds(10)));
    settleEvents();
    EXPECT_EQ(shownButtonText(page, QStringLiteral("integration_connect")),
              QStringLiteral("Connect with Garmin Connect Account"));
    EXPECT_EQ(shownOnPage(page, QStringLiteral("integration_disconnect")), nullptr);
}

TEST_F(IntegrationPageTest, WithoutTheProvidersSyncTheConnectedPageOffersNoManualSync)
{
    // The counterpart of the test above: connected in the same way, but with no provider sync
    // registered.
    m_controller->isConnected.set(true);
    BaseIntegrationInfoPage *page = showPage(garminConfig());
    EXPECT_EQ(shownOnPage(page, QStringLiteral("integration_manual_sync")), nullptr);
    EXPECT_NE(shownOnPage(page, QStringLiteral("integration_disconnect")), nullptr);
}

TEST_F(IntegrationPageTest, ThePaneNotTheWindowDecidesTheNarrowForm)
{
    m_controller->isConnected.set(false);

    struct Case
    {
        int pane, window;
        bool header;
    };

    // The first two rows share a window of 1280 and differ only in the pane, so the pane must make
    // the difference. A pane of 849 is still narrow even when it fills its window, and one of 1000
    // is wide.
    for (const Case c : {Case{700, 1280, false}, Case{1000, 1280, true}, Case{849, 849, false}}) {
        SCOPED_TRACE(c.pane);
        BaseIntegrationInfoPage *page = showPage(garminConfig(), c.pane, c.window);
        EXPECT_EQ(page->isNarrow(), !c.header);
        EXPECT_EQ(shownOnPage(page, QStringLiteral("integration_page_header")) != nullptr,
                  c.header);
        QWidget *connect = shownOnPage(page, QStringLiteral("integration_connect"));
        QWidget *section = shownOnPage(page, QStringLiteral("integration_connection_section"));
        ASSERT_NE(connect, nullptr);
        // Narrow: the buttons take the section's width.
        EXPECT_EQ(connect->width() == section->width(), !c.header);
    }
    showPage(garminConfig(), 1000, 1280);
    tavrolo::testing::clickCentre(shownOnPage(m_window, QStringLiteral("integration_page_close")));
    // The page does not close itself here; it calls the function given to it, and the fixture
    // counts the calls.
    EXPECT_EQ(m_closes, 1);
}

TEST_F(IntegrationPageTest, TheWebFlowOpensInTheBrowserWithOrWithoutTheCoordinator)
{
    const auto launcher = std::make_shared<tavrolo::testing::FakeUrlLauncher>();
    // Stored under the interface type, the key by which the page's code can find it without
    // knowing the fake.
    runtime::ServiceRegistry::instance().put<platform::UrlLauncher>(launcher);
    const QString opened = QStringLiteral(
        "info: Continue in Browser: The Garmin Connect web connection flow was opened in your "
        "browser.");

    // Without a coordinator the connect button itself opens the web connection page.
    BaseIntegrationInfoPage *page = showPage(garminConfig());
    tavrolo::testing::clickCentre(shownOnPage(page, QStringLiteral("integration_connect")));
    ASSERT_TRUE(waitFor([&] { return !m_notices->shown.isEmpty(); }, std::chrono::seconds(5)));
    // An ASSERT, because the next check reads the first element.
    ASSERT_EQ(launcher->launched.size(), 1U);
    EXPECT_TRUE(launcher->launched[0].path().endsWith(QStringLiteral("/oauth-start/garmin")))
        << launcher->launched[0].toString().toStdString();
    EXPECT_EQ(m_notices->shown, QStringList{opened});

    // With one, the web fallback goes through its flow.
    registerCoordinator();
    // Without this the wait below would end at once on the notice from the first half.
    m_notices->shown.clear();
    page = showPage(garminConfig(FallbackButtonVisibility::always));
    tavrolo::testing::clickCentre(shownOnPage(page, QStringLiteral("integration_web_fallback")));
    ASSERT_TRUE(waitFor([&] { return !m_notices->shown.isEmpty(); }, std::chrono::seconds(5)));
    // The coordinator's own starter records the service, which shows that the fallback took that
    // path and not the plain launcher.
    EXPECT_EQ(m_webFlows, QStringList{QStringLiteral("garmin")});
    EXPECT_EQ(m_notices->shown, QStringList{opened});
}

// A browser that does not start is told, with the address to open by hand; the button stops
// waiting at once.
TEST_F(IntegrationPageTest, ABrowserThatDidNotStartIsToldWithTheAddressToOpen)
{
    const auto launcher = std::make_shared<tavrolo::testing::FakeUrlLauncher>();
    launcher->launchFails = true;
    runtime::ServiceRegistry::instance().put<platform::UrlLauncher>(launcher);
    // Built with the same helper that gives the web connection page, so both halves of the test
    // expect one address, whichever flow failed.
    const QString failed =
        QStringLiteral("error: Connection Failed: Could not open your browser. Open this address "
                       "in a browser to connect: ")
        + OAuthHelper::webConnectUrl(QStringLiteral("garmin")).toString();

    BaseIntegrationInfoPage *page = showPage(garminConfig());
    tavrolo::testing::clickCentre(shownOnPage(page, QStringLiteral("integration_connect")));
    ASSERT_TRUE(waitFor([&] { return !m_notices->shown.isEmpty(); }, std::chrono::seconds(5)));
    EXPECT_EQ(m_notices->shown, QStringList{failed}) << "no coordinator: the web page";

    // From here the failure comes from the coordinator's launch function instead of the registered
    // launcher.
    m_launchSucceeds = false;
    registerCoordinator();
    m_notices->shown.clear();
    page = showPage(garminConfig());
    tavrolo::testing::clickCentre(shownOnPage(page, QStringLiteral("integration_connect")));
    ASSERT_TRUE(waitFor([&] { return !m_notices->shown.isEmpty(); }, std::chrono::seconds(5)));
    EXPECT_EQ(m_notices->shown, QStringList{failed}) << "the native flow";
    // The failed flow must also let go of the page: the idle label is back, the button can be
    // pressed, and the help still carries the address after the notice.
    settleEvents();
    EXPECT_EQ(shownButtonText(page, QStringLiteral("integration_connect")),
              QStringLiteral("Connect with Garmin Connect Account"));
    ASSERT_NE(shownOnPage(page, QStringLiteral("integration_connect")), nullptr);
    EXPECT_TRUE(shownOnPage(page, QStringLiteral("integration_connect"))->isEnabled());
    EXPECT_TRUE(
        helpText(page).contains(OAuthHelper::webConnectUrl(QStringLiteral("garmin")).toString()));
}

/// A page controller that holds a history import, as the Garmin and Polar ones do.
class ImportingController final : public IntegrationInfoController
{
public:
    // The provider is left empty, as these tests never run an import and set its state by hand.
    // The type selections are created here, so that the page finds them when it is built.
    ImportingController()
        : IntegrationInfoController(runtime::ServiceRegistry::instance())
        , import(garminHistoricalImportConfiguration(),
                 HistoricalImportProvider{},
                 runtime::ServiceRegistry::instance())
    {
        import.initializeDataTypeSelections();
    }

    [[nodiscard]] AvailableIntegration integration() const override
    {
        return *catalogueEntry(QStringLiteral("garmin"));
    }

    // Points into this object, so the result is valid only as long as the controller lives.
    HistoricalImport *historicalImport() override { return &import; }

    // Public so that a test can drive the progress values directly.
    HistoricalImport import;
};

TEST_F(IntegrationPageTest, TheHistoryImportSectionLinksItsInstructionsAndFollowsTheImport)
{
    const auto launcher = std::make_shared<tavrolo::testing::FakeUrlLauncher>();
    runtime::ServiceRegistry::instance().put<platform::UrlLauncher>(launcher);
    const auto controller = std::make_shared<ImportingController>();
    IntegrationInfoConfig config = garminConfig();
    config.historicalImport = HistoricalImportConfig{
        .title = QStringLiteral("Import history"),
        .description = QStringLiteral("Older data from the export."),
        .instructionsUrl = QStringLiteral("https://support.example.com/export"),
        .instructionsLinkText = QStringLiteral("Export <guide>"),
        .importButtonLabel = QStringLiteral("Import export file"),
        .importNotes = {QStringLiteral("Large exports take a while.")}};
    // Built by hand because showPage uses the fixture's controller, which is not the one under
    // test here. Storing the window in m_window leaves its deletion to TearDown.
    delete m_window;
    m_window = new QWidget;
    m_window->resize(1000, 800);
    auto *row = new QHBoxLayout(m_window);
    auto *page = new BaseIntegrationInfoPage(controller, config, [] {});
    row->addWidget(page);
    m_window->show();
    settleEvents(10);

    QWidget *section = shownOnPage(page, QStringLiteral("integration_history_import"));
    ASSERT_NE(section, nullptr);
    auto *instructions = qobject_cast<QLabel *>(
        shownOnPage(section, QStringLiteral("integration_history_instructions")));
    ASSERT_NE(instructions, nullptr);
    // The link text is escaped inside the sentence, never read as markup.
    EXPECT_TRUE(instructions->text().contains(QStringLiteral("Export &lt;guide&gt;")));
    EXPECT_TRUE(instructions->text().startsWith(
        QStringLiteral("See instructions how to get the export file from Garmin Connect here: ")));
    // The signal stands in for a click on the link. Its argument is not an address, so the
    // launched address has to come from the configuration.
    emit instructions->linkActivated(QStringLiteral("link"));
    EXPECT_EQ(launcher->launched,
              std::vector<QUrl>{QUrl(QStringLiteral("https://support.example.com/export"))});
    EXPECT_EQ(shownButtonText(section, QStringLiteral("integration_history_import_button")),
              QStringLiteral("Import export file"));

    // The progress block shows only while an import runs, with its status and share.
    EXPECT_EQ(shownOnPage(section, QStringLiteral("integration_history_progress")), nullptr);
    controller->import.isImporting.set(true);
    controller->import.importStatusText.set(QStringLiteral("Preparing import..."));
    controller->import.importProgress.set(0.25);
    settleEvents();
    QWidget *progress = shownOnPage(section, QStringLiteral("integration_history_progress"));
    ASSERT_NE(progress, nullptr);
    // The bar counts in thousandths: a share of 0.25 reads 250.
    EXPECT_EQ(progress->findChild<QProgressBar *>()->value(), 250);
    EXPECT_EQ(progress->findChild<QLabel *>()->text(), QStringLiteral("Preparing import..."));
    // Only the running flag changes; the share of 0.25 and the status stay set. The section hides
    // its block all the same, unlike the dialog's rule, which shows an idle import at 0.4.
    controller->import.isImporting.set(false);
    settleEvents();
    EXPECT_EQ(shownOnPage(section, QStringLiteral("integration_history_progress")), nullptr);
}

// Adds what the manual sync button needs to the page fixture: a registered sync function, a Garmin
// provider that records the ranges it is asked for, and a connected controller. Tests can hold the
// provider open to look at the page while a sync runs.
class ManualSyncDialogTest : public IntegrationPageTest
{
protected:
    void SetUp() override
    {
        IntegrationPageTest::SetUp();
        auto &registry = runtime::ServiceRegistry::instance();
        registry.put(std::make_shared<SyncFunction>(statefulBaseSync(registry)),
                     QString::fromLatin1(SyncFunction::tag));
        // The lambda is no coroutine itself. It hands over to a member coroutine, whose frame
        // keeps the fixture pointer and its own copy of the range, so a suspended sync does not
        // depend on the lambda's captures.
        registerProviderSync(registry, QStringLiteral("garmin"), [this](SyncRange range) {
            return providerSync(range);
        });
        m_controller->isConnected.set(true);
    }

    QCoro::Task<SyncOutcome> providerSync(SyncRange range)
    {
        // Recorded before the hold, so a test can see that a sync has started while it is still
        // running.
        m_synced.push_back(range);
        // Checks the flag again every 5 milliseconds. A test that sets it has to clear it, or the
        // sync never finishes.
        while (m_holdSync)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        co_return SyncOutcome::success();
    }

    /// Opens the dialog from the page's button; its body, or null.
    QWidget *openDialog(BaseIntegrationInfoPage *page)
    {
        tavrolo::testing::clickCentre(shownOnPage(page, QStringLiteral("integration_manual_sync")));
        settleEvents(10);
        // Searched from the window, because the dialog lies over the page and not inside it.
        return shownOnPage(m_window, QStringLiteral("manual_sync_body"));
    }

    std::vector<SyncRange> m_synced;
    bool m_holdSync = false;
};

TEST_F(ManualSyncDialogTest, TheDialogKeepsEveryChoiceAndOnlyStartSyncSyncs)
{
    // Read before the dialog opens, to tell the later choice from the default.
    const SyncRange initial = m_controller->manualSyncRange();
    BaseIntegrationInfoPage *page = showPage(garminConfig());
    QWidget *body = openDialog(page);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(waitFor(
        [&] {
            for (const QLabel *label : m_window->findChildren<QLabel *>())
                if (label->isVisible() && label->text() == QStringLiteral("Manual sync range"))
                    return true;
            return false;
        },
        std::chrono::seconds(2)));
    auto *picker = body->findChild<kit::TavroloWidgetTimeRangePickerWithSettings *>();
    ASSERT_NE(picker, nullptr);
    // The wide dialog closes through its actions, not body buttons.
    EXPECT_EQ(shownOnPage(body, QStringLiteral("manual_sync_start")), nullptr);

    // A choice lands in the controller at once.
    picker->picker()->applyQuickSelection(kit::TavroloTimeRangePicker::Selection::AllTime);
    const SyncRange chosen = m_controller->manualSyncRange();
    EXPECT_NE(chosen, initial);
    // Closes without confirming. The chosen range must survive and nothing may sync, so the choice
    // is kept apart from the decision to start.
    kit::OverlayHost::finish(body, false);
    settleEvents(10);
    EXPECT_TRUE(m_synced.empty());
    EXPECT_EQ(m_controller->manualSyncRange(), chosen);

    // The earlier body belongs to a closed dialog, so the pointer is fetched anew.
    body = openDialog(page);
    ASSERT_NE(body, nullptr);
    kit::OverlayHost::finish(body, true);
    ASSERT_TRUE(waitFor([&] { return !m_synced.empty(); }, std::chrono::seconds(10)));
    // Exactly one sync, with the range chosen in the first dialog, so reopening did not reset it.
    EXPECT_EQ(m_synced, std::vector<SyncRange>{chosen});
}

TEST_F(ManualSyncDialogTest, ConfirmingWhileTheIntegrationSyncsStartsNothingNew)
{
    BaseIntegrationInfoPage *page = showPage(garminConfig());
    QWidget *body = openDialog(page);
    ASSERT_NE(body, nullptr);
    // A sync started elsewhere while the dialog is open.
    m_holdSync = true;
    auto &registry = runtime::ServiceRegistry::instance();
    // The same function that SetUp registered, found by its tag, so this sync shares the running
    // state that the dialog's confirmation has to respect.
    const auto entry = registry.find<SyncFunction>(QString::fromLatin1(SyncFunction::tag));
    // Declared before the task because it writes its result, its error and the finished flag into
    // them; they must outlive it.
    bool elsewhereDone = false;
    std::exception_ptr error;
    std::optional<SyncOutcome> outcome;
    auto elsewhere = tavrolo::testing::detail::capture(
        entry->run(Integration::garmin(), m_controller->manualSyncRange()),
        outcome,
        error,
        elsewhereDone);
    ASSERT_TRUE(waitFor([&] { return m_synced.size() == 1; }, std::chrono::seconds(10)));

    kit::OverlayHost::finish(body, true);
    // Gives a second sync the chance to start. The count of one afterwards means that the
    // confirmation was dropped while the first was held.
    settleEvents(20);
    EXPECT_EQ(m_synced.size(), 1U);
    m_holdSync = false;
    // Lets the held sync end inside the test, while the locals and the fixture it writes to still
    // exist. The count is checked once more in case the confirmation had merely been queued.
    tavrolo::testing::detail::spinUntil(elsewhereDone, std::chrono::seconds(10));
    EXPECT_EQ(m_synced.size(), 1U);
}

TEST_F(ManualSyncDialogTest, ANarrowPaneAsksWithTheBodysOwnButtons)
{
    BaseIntegrationInfoPage *page = showPage(garminConfig(), 700, 1280);
    QWidget *body = openDialog(page);
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->findChild<QWidget *>(QStringLiteral("manual_sync_section")), nullptr);
    // The window is wide at 1280, but the pane of 700 decides: the dialog has no confirm action of
    // its own, and the start button sits in the body. The wide form above is the reverse.
    EXPECT_EQ(shownOnPage(m_window, QStringLiteral("dialog-confirm")), nullptr);
    tavrolo::testing::clickCentre(shownOnPage(body, QStringLiteral("manual_sync_start")));
    ASSERT_TRUE(waitFor([&] { return !m_synced.empty(); }, std::chrono::seconds(10)));
}

TEST(ManualSyncRangeRule, AMissingStartIsTwentyEightDaysBeforeNowAndAMissingEndIsNow)
{
    const common::DateTime now =
        common::DateTime::fromMicrosecondsSinceEpoch(1'718'000'000'000'000);
    const common::DateTime other =
        common::DateTime::fromMicrosecondsSinceEpoch(1'700'000'000'000'000);
    // 28 days are 28 × 86,400 = 2,419,200 seconds, taken off in microseconds:
    // 1,718,000,000,000,000 becomes 1,715,580,800,000,000. The LL suffix keeps the product in 64
    // bits, as it would overflow a 32-bit int.
    const common::DateTime monthBefore = common::DateTime::fromMicrosecondsSinceEpoch(
        now.microsecondsSinceEpoch() - 2'419'200LL * 1'000'000);

    struct Case
    {
        std::optional<common::DateTime> start, end;
        SyncRange range;
    };

    // Each end is filled in on its own. In the third row the missing start counts back from now
    // and not from the given end, which gives a start later than the end. The last row is reversed
    // as well and comes back unchanged, so the rule neither sorts nor rejects.
    for (const Case &c : {Case{{}, {}, {monthBefore, now}},
                          Case{other, {}, {other, now}},
                          Case{{}, other, {monthBefore, other}},
                          Case{now, other, {now, other}}}) {
        EXPECT_EQ(navigation::manualSyncRange({.start = c.start, .end = c.end}, now), c.range);
    }
}

} // namespace
} // namespace tavrolo::integrations
