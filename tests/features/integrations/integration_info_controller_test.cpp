/*
 * Exercises the controllers behind the integration pages, from a single service's connection state
 * and sync to the page that lists all services. Everything meets in the process-wide
 * ServiceRegistry: a test puts a signed-in user, an HTTP backend, a navigation context or a sync
 * function there, and the controllers take their dependencies from it. Registration therefore has
 * to precede the call that needs the service, and the fixture empties the registry afterwards.
 * Coroutines are driven to completion with awaitTask, except where a test must look at the state
 * halfway. The last test needs no registry and checks the localized descriptions.
 */
#include "features/integrations/integration_info_controller.h"

#include "features/integrations/integration_descriptions.h"
#include "features/integrations/integrations_page_controller.h"
#include "http/http_client.h"
#include "l10n/app_localizations.h"
#include "support/event_turns.h"
#include "support/log_capture.h"
#include "tests/features/integrations/gated_connections.h"
#include "tests/features/integrations/integration_fixture.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace tavrolo::integrations {
namespace {

using tavrolo::testing::awaitTask;
using tavrolo::testing::RecordedRequest;
using tavrolo::testing::ScriptedResponse;

// A fixed instant that serves as the controllers' clock, so a range derived from "now" can be
// compared for exact equality.
const common::DateTime created =
    common::DateTime::fromMicrosecondsSinceEpoch(1'718'000'000'000'000, false);

// Builds a new controller on each call and does not register it. The clock is replaced through
// Options, so manualSyncRange ends exactly at `created`.
std::shared_ptr<FrameIntegrationInfoController> garminController()
{
    return std::make_shared<FrameIntegrationInfoController>(
        *catalogueEntry(QStringLiteral("garmin")),
        runtime::ServiceRegistry::instance(),
        IntegrationInfoController::Options{.now = [] { return created; }});
}

// Tests that touch the registry derive from this fixture, because whatever they put there outlives
// the test body.
class IntegrationInfoControllerTest : public ::testing::Test
{
protected:
    // The registry is one instance for the whole process. Without this, a navigation context put
    // by one test would still count as a shown window in the next and change what the status check
    // reads.
    ~IntegrationInfoControllerTest() override { runtime::ServiceRegistry::instance().deleteAll(); }

    // Capturing starts with the fixture, before the test body, so a test that compares the full
    // list of messages has to clear it first.
    tavrolo::testing::LogCapture m_logs;
};

TEST_F(IntegrationInfoControllerTest, TheRecordDecidesTheConnectionOnlyWithAShownPageOrWindow)
{
    // The account record names garmin as connected. The controller still starts out not connected,
    // because the record counts only once a check has read it.
    const testing::SignedInUser user({QStringLiteral("garmin")});
    const auto controller = garminController();

    // Neither a window nor a page: the record is not read.
    awaitTask(controller->checkWebIntegrationStatus());
    EXPECT_FALSE(controller->isConnected());
    // A shown page reads it.
    awaitTask(controller->checkWebIntegrationStatus(true));
    EXPECT_TRUE(controller->isConnected());

    // Polar's controller over the same record stays not connected, with a window shown.
    runtime::ServiceRegistry::instance().put<common::NavigationContext>(
        std::make_shared<testing::RecordingNavigationContext>());
    const auto polar = std::make_shared<FrameIntegrationInfoController>(
        *catalogueEntry(QStringLiteral("polar")), runtime::ServiceRegistry::instance());
    // Set to true beforehand, so that the false below can come only from the check itself and not
    // from the initial value.
    polar->isConnected.set(true);
    awaitTask(polar->checkWebIntegrationStatus());
    EXPECT_FALSE(polar->isConnected());
}

TEST_F(IntegrationInfoControllerTest, TheManualRangeStartsAYearBeforeCreation)
{
    const auto controller = garminController();
    EXPECT_EQ(controller->manualSyncRange().end, created);
    // The range is 365 days of 86,400 seconds, not a calendar year. The clock stands in June 2024,
    // so stepping back one calendar year would cross 29 February and give 366 days. The LL suffix
    // is needed because 31,536,000 times 1,000,000 does not fit in a 32-bit int.
    EXPECT_EQ(created.microsecondsSinceEpoch()
                  - controller->manualSyncRange().start.microsecondsSinceEpoch(),
              365LL * 86400 * 1'000'000);
}

TEST_F(IntegrationInfoControllerTest, ASyncGoesToTheOneEntryWithTheIntegrationAndTheRange)
{
    std::vector<std::pair<QString, SyncRange>> calls;
    // The function is registered under its tag, which is part of the lookup key; under another
    // name the controller's sync would not end up here.
    runtime::ServiceRegistry::instance().put(
        std::make_shared<SyncFunction>(SyncFunction{
            [&calls](Integration integration, SyncRange range) -> QCoro::Task<SyncOutcome> {
                // `calls` is captured by reference from inside a coroutine, so it must outlive the
                // task. It does, because awaitTask below returns only after the task has finished.
                calls.emplace_back(integration.name, range);
                // The entry answers with a failure on purpose: the single recorded call then also
                // shows that a refused sync is not tried again, and that startSync does not turn
                // it into an exception.
                co_return SyncOutcome::failure(QStringLiteral("refused"));
            }}),
        QString::fromLatin1(SyncFunction::tag));
    const auto controller = garminController();
    const SyncRange range{created, created};

    awaitTask(controller->startSync(range));

    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].first, QStringLiteral("garmin"));
    EXPECT_EQ(calls[0].second, range);
}

TEST_F(IntegrationInfoControllerTest, OnlyAnAcceptedDeleteDisconnectsAndOnlyAFailedOneIsLogged)
{
    // One server answer to the delete, with the connection state and the logging expected after
    // it.
    struct Case
    {
        int status;
        bool stillConnected;
        bool logged;
    };

    // The answers fall into three groups: 200 and 204 disconnect silently, 404 and 409 leave the
    // connection in place without an error in the log, and 503 leaves it in place and logs one
    // error. An error is thus logged for the server failure but not for the two refusals.
    for (const Case c : {Case{200, false, false},
                         Case{204, false, false},
                         Case{404, true, false},
                         Case{409, true, false},
                         Case{503, true, true}}) {
        SCOPED_TRACE(c.status);
        // Each round signs in anew with its own server, so the request count below starts from
        // zero.
        testing::SignedInUser user({QStringLiteral("garmin")});
        std::vector<RecordedRequest> requests;
        user.server.setHandler([&](const RecordedRequest &request) {
            requests.push_back(request);
            // A 204 answer carries no body in HTTP, hence the empty text for that status.
            return ScriptedResponse::json(c.status, c.status == 204 ? "" : "{}");
        });
        // Makes the user's backend the registered HTTP client, so the controller's DELETE reaches
        // the handler above.
        runtime::ServiceRegistry::instance().put<http::HttpClient>(user.backend);
        const auto controller = garminController();
        // Starts as connected, so that a false afterwards proves the delete changed it and a true
        // proves it was left alone.
        controller->isConnected.set(true);
        // The capture is shared by all rounds, and the check below compares the complete list of
        // errors, so earlier lines have to go.
        m_logs.clear();

        awaitTask(controller->disconnectOauth());

        ASSERT_EQ(requests.size(), 1U);
        EXPECT_EQ(requests[0].method, "DELETE");
        EXPECT_EQ(requests[0].path(), QStringLiteral("/api/garmin/connection-status"));
        EXPECT_EQ(controller->isConnected(), c.stillConnected);
        EXPECT_EQ(m_logs.messages(logging::LogLevel::Error),
                  c.logged ? QStringList{QStringLiteral(
                      "Error disconnecting from /api/garmin/connection-status")}
                           : QStringList{});
        // Drops this round's services before the user and its server go out of scope; the next
        // round then registers its own.
        runtime::ServiceRegistry::instance().deleteAll();
    }
}

TEST_F(IntegrationInfoControllerTest, AnUnregisteredIntegrationGetsOneFrameControllerThatLasts)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto garmin = *catalogueEntry(QStringLiteral("garmin"));
    // Nothing is registered for garmin yet, so this call has to create the controller and keep it
    // in the registry.
    const auto first = integrationInfoControllerFor(garmin, registry);
    // Serves as a marker: the next lookups must return the same object with this range still set,
    // which a freshly made controller would not have.
    first->manualSyncRange.set({created, created});
    EXPECT_EQ(integrationInfoControllerFor(garmin, registry), first);
    EXPECT_EQ(integrationInfoControllerFor(garmin, registry)->manualSyncRange().start, created);
    // A provider's registered controller wins.
    const auto provider = garminController();
    registry.remove<IntegrationInfoController>(QStringLiteral("polar"));
    // The registered name decides, not the controller's own integration: this one is built for
    // garmin but stored under "polar", and it is what the lookup for polar returns.
    registry.put<IntegrationInfoController>(provider, QStringLiteral("polar"));
    EXPECT_EQ(integrationInfoControllerFor(*catalogueEntry(QStringLiteral("polar")), registry),
              provider);
}

TEST(AppleHealthIntegrationInfoControllerTest, BothActionsFailAtOnceOnThisPlatform)
{
    // The calls below throw when awaited instead of returning a failed outcome, so a caller has to
    // be ready to catch. No service is registered for them.
    AppleHealthIntegrationInfoController controller{runtime::ServiceRegistry::instance()};
    EXPECT_THROW(awaitTask(controller.startImport()), std::runtime_error);
    EXPECT_THROW(awaitTask(controller.requestPermissionsAndCheck()), std::runtime_error);
    EXPECT_EQ(controller.integration().name, QStringLiteral("apple_health"));
}

using testing::GatedConnections;

// Adds a connection service whose answers a test can hold back, which makes the state between
// asking and answering observable.
class IntegrationsPageControllerTest : public IntegrationInfoControllerTest
{
protected:
    // Members are initialised before this body runs, so m_connections already exists here.
    // Registering in the constructor puts the service in place before any test body makes a
    // controller.
    IntegrationsPageControllerTest()
    {
        runtime::ServiceRegistry::instance().put<IntegrationConnections>(m_connections);
    }

    std::shared_ptr<GatedConnections> m_connections = std::make_shared<GatedConnections>();
};

TEST_F(IntegrationsPageControllerTest, StatusesArriveTogetherForEveryEntryButTheApplication)
{
    IntegrationsPageController controller{runtime::ServiceRegistry::instance()};
    m_connections->connected = {QStringLiteral("polar"), QStringLiteral("intervals")};
    // Closes the gate: checks are counted but do not answer until it opens again.
    m_connections->open = false;
    int assignments = 0;
    // Counts notifications of the whole map. Filling it entry by entry would notify up to four
    // times; a single assignment notifies once.
    QObject::connect(
        &controller.integrationStatuses, &runtime::RxNotifier::changed, [&] { ++assignments; });

    bool done = false;
    std::exception_ptr error;
    // Starts the load without waiting for it. The task must be kept in `running`, and `error` and
    // `done` must stay alive, since they are written when it ends.
    auto running =
        tavrolo::testing::detail::capture(controller.loadIntegrationStatuses(), error, done);
    tavrolo::testing::settleEvents();
    // Every check runs at once; nothing is shown until all have answered.
    EXPECT_EQ(m_connections->checks, 4);
    EXPECT_TRUE(controller.integrationStatuses().empty());
    EXPECT_FALSE(controller.isIntegrationActiveInList(QStringLiteral("polar")));
    // From here the held checks can answer; the wait ends when the load is done or after ten
    // seconds.
    m_connections->open = true;
    tavrolo::testing::detail::spinUntil(done, std::chrono::seconds(10));

    EXPECT_EQ(assignments, 1);
    EXPECT_EQ(controller.integrationStatuses(),
              (std::map<QString, bool>{{QStringLiteral("garmin"), false},
                                       {QStringLiteral("intervals"), true},
                                       {QStringLiteral("oura"), false},
                                       {QStringLiteral("polar"), true}}));
    EXPECT_TRUE(controller.isIntegrationActiveInList(QStringLiteral("polar")));
    // The application's own entry has no status in the map, and a missing status counts as not
    // active.
    EXPECT_FALSE(controller.isIntegrationActiveInList(QStringLiteral("tavrolo")));
}

TEST_F(IntegrationsPageControllerTest, TheConnectedListComesFromTheRecordOnlyWhileAWindowIsShown)
{
    const testing::SignedInUser user({QStringLiteral("oura")});
    IntegrationsPageController controller{runtime::ServiceRegistry::instance()};

    // No navigation context is registered yet, so the list stays empty although the record names
    // oura.
    awaitTask(controller.refreshConnectedIntegrations());
    EXPECT_TRUE(controller.activeIntegrations().empty());

    runtime::ServiceRegistry::instance().put<common::NavigationContext>(
        std::make_shared<testing::RecordingNavigationContext>());
    awaitTask(controller.refreshConnectedIntegrations());
    ASSERT_EQ(controller.activeIntegrations().size(), 1U);
    EXPECT_EQ(controller.activeIntegrations()[0].name, QStringLiteral("oura"));
}

TEST_F(IntegrationsPageControllerTest, MadeInTheRegistryItLoadsTheStatusesAfterOneTurn)
{
    auto &registry = runtime::ServiceRegistry::instance();
    // Being put into the registry is what starts the load. A controller that is merely
    // constructed, as in the test with the closed gate, runs only the one load that the test asks
    // for.
    registry.put(std::make_shared<IntegrationsPageController>(registry));
    const auto controller = registry.find<IntegrationsPageController>();
    EXPECT_TRUE(controller->integrationStatuses().empty());
    // The load begins a turn later and its checks need further turns, so several are run before
    // the count of four is expected.
    tavrolo::testing::settleEvents(20);
    EXPECT_EQ(controller->integrationStatuses().size(), 4U);
}

TEST(LocalizedIntegrationDescription, EachKeyInTheActiveLanguageAndOtherKeysTheirOwn)
{
    // The texts are UTF-8, since the Finnish ones contain letters outside ASCII; they have to be
    // converted with fromUtf8.
    struct Case
    {
        const char *key;
        const char *english;
        const char *finnish;
    };

    for (const Case c :
         {Case{"oura", "Sleep, readiness and activity", "Uni, valmius ja aktiivisuus"},
          Case{"polar",
               "Training sessions, sleep and 24/7 heart rate",
               "Harjoitukset, uni ja ympärivuorokautinen syke"},
          Case{"garmin",
               "Training, sleep, stress and daily activity",
               "Harjoittelu, uni, stressi ja päivittäinen aktiivisuus"},
          Case{"intervals",
               "Activities and wellness via API key",
               "Suoritukset ja hyvinvointitiedot API-avaimella"},
          Case{"apple_health",
               "Workouts, sleep, heart rate and activity from your iPhone",
               "Harjoitukset, uni, syke ja aktiivisuus iPhonesta"}}) {
        SCOPED_TRACE(c.key);
        // The entry's own description matches none of the expected texts, so a match shows that
        // the key selected the translation.
        const AvailableIntegration entry{
            QString::fromUtf8(c.key), QStringLiteral("Name"), {}, QStringLiteral("catalogue text")};
        EXPECT_EQ(localizedIntegrationDescription(entry, l10n::AppLocalizations::english()),
                  QString::fromUtf8(c.english));
        EXPECT_EQ(localizedIntegrationDescription(entry, l10n::AppLocalizations::finnish()),
                  QString::fromUtf8(c.finnish));
        // Before any language is installed: English.
        EXPECT_EQ(localizedIntegrationDescription(entry, std::nullopt),
                  QString::fromUtf8(c.english));
    }
    // This key has no translation, so the entry's own text is returned unchanged, even when
    // Finnish is active.
    const AvailableIntegration own{
        QStringLiteral("tavrolo"), QStringLiteral("Tavrolo"), {}, QStringLiteral("Your own data")};
    EXPECT_EQ(localizedIntegrationDescription(own, l10n::AppLocalizations::finnish()),
              QStringLiteral("Your own data"));
}

} // namespace
} // namespace tavrolo::integrations
