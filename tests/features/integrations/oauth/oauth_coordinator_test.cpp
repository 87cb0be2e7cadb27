/*
 * Runs OAuth flows of a coordinator from start to end against a fake HTTP server, a recorded
 * browser launch and a manual clock. Every flow is a coroutine whose result or exception lands in
 * a FlowOutcome. A test starts it, lets the event loop carry it to the browser launch, and then
 * delivers a link, advances the clock or cancels. Links enter through the channel and the bridge
 * to the handler, and the intake gives them to the waiting flow. The tests compare what the caller
 * receives with the state that the coordinator publishes.
 */
#include "features/integrations/oauth/oauth_coordinator.h"

#include "authentication/backend_client.h"
#include "config/tavrolo_config.h"
#include "features/integrations/oauth/deep_link_handler.h"
#include "features/integrations/oauth/oauth_callback_intake.h"
#include "features/integrations/oauth/oauth_deep_link_bridge.h"
#include "http/request_log_provider.h"
#include "platform/deep_link_channel.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fake_http_server.h"
#include "support/fake_url_launcher.h"
#include "support/log_capture.h"
#include "tests/authentication/fake_auth_repository.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <gtest/gtest.h>

namespace tavrolo::integrations {
namespace {

using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::RecordedRequest;
using tavrolo::testing::ScriptedResponse;

// Filled by runInto, which sets either result or error before done turns true. It must outlive the
// flow, because the coroutine holds a plain pointer to it.
struct FlowOutcome
{
    std::optional<OAuthResult> result;
    std::exception_ptr error;
    bool done = false;

    // Rethrows the stored exception so that the catch clause does the type match, which also
    // accepts classes derived from E. Null means that there was no error or that it had another
    // type.
    template<typename E>
    [[nodiscard]] const E *errorAs() const
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const E &caught) {
            // The copy lives in static per-thread storage, so the returned pointer outlives the
            // catch block. There is one slot for each E, shared by all outcomes: the next match
            // for the same type replaces the copy, so use the pointer before asking again.
            static thread_local std::optional<E> kept;
            kept.emplace(caught);
            return &*kept;
        } catch (...) {
        }
        return nullptr;
    }

    // Empty when no error is stored, so it can be streamed into an assertion message whether or
    // not the flow failed.
    [[nodiscard]] QString errorText() const
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const std::exception &caught) {
            return QString::fromUtf8(caught.what());
        }
        return {};
    }
};

ScriptedResponse droppedConnection()
{
    ScriptedResponse response;
    response.dropConnection = true;
    return response;
}

// Catches inside the coroutine, so a failing flow becomes data that the test can inspect after the
// event loop returns. done is set last on both paths; a loop that polls it therefore finds the
// result or the error already in place.
QCoro::Task<void> runInto(QCoro::Task<OAuthResult> flow, FlowOutcome *outcome)
{
    try {
        outcome->result = co_await std::move(flow);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

// Joins a real backend client, handler, intake and bridge to fakes at the edges: server,
// repository, clock and browser. With the default answers, a polar flow completes when a polar
// callback arrives with a code and state=b.
class OAuthCoordinatorTest : public ::testing::Test
{
protected:
    OAuthCoordinatorTest()
    {
        // Both are initialized before a test body can deliver a link.
        intake->initialize();
        bridge.initialize();
        repository->session = authentication::testing::sessionWithToken(QStringLiteral("token"));
        // The answers are read when a request arrives, so a test can change connectAnswer or
        // exchangeAnswer between flows without installing a new handler. A request for any path
        // other than connect gets the exchange answer.
        server.setHandler([this](const RecordedRequest &request) {
            if (request.path().endsWith(QStringLiteral("/oauth2/connect")))
                return ScriptedResponse::json(200, connectAnswer);
            return exchangeAnswer;
        });
    }

    // Called while the coordinator member is being initialized. The lambda keeps only this and
    // reads linkDuringLaunch and launchSucceeds at launch time, so tests may set them after
    // construction.
    OAuthCoordinator::Options options()
    {
        return OAuthCoordinator::Options{
            .httpClient = backend,
            .callbackIntake = intake,
            .launchExternalUrl =
                [this](const QUrl &url) {
                    launched.push_back(url);
                    // Hands the link over before the launcher has returned, and directly to the
                    // handler instead of through the channel. The callback thus arrives while the
                    // flow is still inside its launch step.
                    if (linkDuringLaunch)
                        handler.handleUri(QUrl(*linkDuringLaunch));
                    return launchSucceeds;
                },
            .webFlowStarter = {},
        };
    }

    /// Starts the flow and runs the event loop until it waits for its callback or ends.
    void start(const QString &service, FlowOutcome &outcome, bool web = false)
    {
        // Taken before the flow begins, so a launch shows as a change in the count even when
        // earlier flows have already opened the browser.
        const std::size_t launches = launched.size();
        // The fixture keeps the task, because several flows can be pending at once and each
        // outlasts this call.
        runners.push_back(runInto(coordinator.startOAuthFlow(service, web), &outcome));
        // WaitForMoreEvents blocks while the queue is empty. The ticker wakes the loop every 10 ms
        // so that its conditions, including the ten-second limit, are checked again.
        QTimer ticker;
        ticker.start(std::chrono::milliseconds(10));
        QElapsedTimer elapsed;
        elapsed.start();
        // A web flow does not add to launched, so it leaves this loop by finishing or by the time
        // limit.
        while (!outcome.done && launched.size() == launches && elapsed.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // The launch is recorded before the launcher returns, so the flow still has steps to run.
        // Settling lets it reach its wait for the callback before the test acts.
        tavrolo::testing::settleEvents();
    }

    void finish(FlowOutcome &outcome)
    {
        tavrolo::testing::detail::spinUntil(outcome.done, std::chrono::seconds(20));
    }

    /// A link as a second instance forwards it.
    void callback(const QString &link) { channel.deliver(link); }

    // Holds after a success, a cancel or an opened web page. A failed flow is different: it leaves
    // its service and error code published.
    void expectIdle()
    {
        EXPECT_FALSE(coordinator.isConnecting()());
        EXPECT_EQ(coordinator.activeService()(), std::nullopt);
        EXPECT_EQ(coordinator.errorCode()(), std::nullopt);
        EXPECT_FALSE(coordinator.isWaitingForCallback()());
        EXPECT_EQ(coordinator.errorMessage()(), std::nullopt);
    }

    // Declared first, so it exists before the other members are built and is destroyed after them.
    tavrolo::testing::LogCapture log;
    FakeHttpServer server;
    std::shared_ptr<authentication::testing::FakeAuthRepository> repository =
        std::make_shared<authentication::testing::FakeAuthRepository>();
    std::shared_ptr<http::HttpClient> backend = authentication::createTavroloBackendClient(
        std::make_shared<http::RequestLogProvider>(), repository, server.baseUrl(), nullptr);
    // Shared with the intake, so a test reaches the callback timeout by advancing this clock and
    // not by waiting.
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    DeepLinkHandler handler;
    std::shared_ptr<OAuthCallbackIntake> intake =
        std::make_shared<OAuthCallbackIntake>(&handler, OAuthCallbackIntake::Options{clock});
    platform::DeepLinkChannel channel;
    OAuthDeepLinkBridge bridge{&handler, &channel};
    // The state in this URL, b, is the value that a callback has to bring back.
    QByteArray connectAnswer =
        R"({"url":"https://flow.polar.com/oauth2/authorization?client_id=c&state=b"})";
    ScriptedResponse exchangeAnswer = ScriptedResponse::json(200, "{}");
    std::optional<QString> linkDuringLaunch;
    bool launchSucceeds = true;
    std::vector<QUrl> launched;
    // options() copies backend and intake, so both must be declared above this member. Destruction
    // runs in reverse: runners go first, then the coordinator, then the objects that both use.
    OAuthCoordinator coordinator{options()};
    std::vector<QCoro::Task<void>> runners;
};

TEST_F(OAuthCoordinatorTest, ACallbackWithTheFlowsStateCompletesItThroughTheBackend)
{
    FlowOutcome outcome;
    start(QStringLiteral("polar"), outcome);
    ASSERT_FALSE(outcome.done) << outcome.errorText().toStdString();
    EXPECT_TRUE(coordinator.isConnecting()());
    EXPECT_TRUE(coordinator.isWaitingForCallback()()) << "the browser started";
    EXPECT_EQ(coordinator.activeService()(), QStringLiteral("polar"));
    // Planted links are dropped and the flow keeps waiting.
    callback(QStringLiteral("tavrolo://oauth/callback/polar?code=evil&state=x"));
    // The state is right here but the path has an extra segment, so a matching state alone does
    // not make a link acceptable.
    callback(QStringLiteral("tavrolo://oauth/callback/polar/extra?code=evil&state=b"));
    // Gives the two links time to be handled. Without this step the next check could pass before a
    // wrongly accepted link had ended the flow.
    tavrolo::testing::settleEvents();
    EXPECT_FALSE(outcome.done);
    // CODE and code differ only in case. The exchange below sends a and not z, so the lookup
    // respects case, while the log must redact both spellings.
    callback(QStringLiteral("tavrolo://oauth/callback/polar?CODE=z&code=a&state=b"));
    finish(outcome);
    ASSERT_TRUE(outcome.result) << outcome.errorText().toStdString();
    EXPECT_EQ(*outcome.result, (OAuthResult{true, std::nullopt}));
    expectIdle();

    // One connect and one exchange: the dropped links caused no request of their own.
    ASSERT_EQ(server.requests().size(), 2U);
    EXPECT_EQ(server.requests()[0].path(), QStringLiteral("/api/polar/oauth2/connect"));
    EXPECT_EQ(QJsonDocument::fromJson(server.requests()[0].body).object(),
              (QJsonObject{{"redirectUri", "tavrolo://oauth/callback/polar"}}));
    EXPECT_EQ(server.requests()[1].path(), QStringLiteral("/api/polar/oauth2/callback"));
    EXPECT_EQ(QJsonDocument::fromJson(server.requests()[1].body).object(),
              (QJsonObject{{"code", "a"}, {"state", "b"}}));
    EXPECT_EQ(server.requests()[1].header("authorization"), QByteArray("Bearer token"));

    const QString lines = log.messages().join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("[OAuthCoordinator] Opening provider URL: "
                       "https://flow.polar.com/oauth2/authorization?client_id=c&state=redacted")));
    EXPECT_TRUE(lines.contains(QStringLiteral("CODE=redacted&code=redacted&state=redacted")))
        << lines.toStdString();
    // A redacted value starts with r, so code=a could only come from the real code. The second
    // check covers the codes of the dropped links.
    EXPECT_FALSE(lines.contains(QStringLiteral("code=a"))
                 || lines.contains(QStringLiteral("=evil")))
        << lines.toStdString();
}

// The link comes before the flow has begun to wait, so it has to be kept for that wait. If it were
// lost, the flow would stay pending, since nothing here advances the clock.
TEST_F(OAuthCoordinatorTest, ACallbackDuringTheBrowserLaunchAnswersTheWaitAtOnce)
{
    linkDuringLaunch = QStringLiteral("tavrolo://oauth/callback/polar?code=a&state=b");
    FlowOutcome outcome;
    start(QStringLiteral("polar"), outcome);
    finish(outcome);
    EXPECT_TRUE(outcome.result && outcome.result->success) << outcome.errorText().toStdString();
}

TEST_F(OAuthCoordinatorTest, FailedExchangesAndMalformedCallbacksRaiseAndPublishTheirCodes)
{
    // An error body supplies both code and message, whether the status is 400 or 502. Without a
    // body or an answer the code is NETWORK_ERROR. The last row has the right state but no code
    // and fails although the exchange would answer 200.
    const struct
    {
        const char *name;
        ScriptedResponse exchange;
        const char *link;
        const char *code;
        const char *message; // null: any non-empty text
    } cases[] = {
        {"502 with an error body",
         ScriptedResponse::json(502, R"({"errorCode":"X","message":"Y"})"),
         "tavrolo://oauth/callback/polar?code=a&state=b",
         "X",
         "Y"},
        {"400 with an error body",
         ScriptedResponse::json(400, R"({"errorCode":"INVALID_GRANT","message":"Expired"})"),
         "tavrolo://oauth/callback/polar?code=a&state=b",
         "INVALID_GRANT",
         "Expired"},
        {"400 without a body",
         ScriptedResponse::text(400, ""),
         "tavrolo://oauth/callback/polar?code=a&state=b",
         "NETWORK_ERROR",
         "Network error occurred"},
        {"no answer",
         droppedConnection(),
         "tavrolo://oauth/callback/polar?code=a&state=b",
         "NETWORK_ERROR",
         nullptr},
        {"no code",
         ScriptedResponse::json(200, "{}"),
         "tavrolo://oauth/callback/polar?error=denied&state=b",
         "MISSING_PARAMETERS",
         "Missing code or state in callback"},
    };

    // All rows run on one coordinator, so each later row also shows that a published error does
    // not block the next flow.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exchangeAnswer = c.exchange;
        FlowOutcome outcome;
        start(QStringLiteral("polar"), outcome);
        callback(QString::fromLatin1(c.link));
        finish(outcome);
        const auto *error = outcome.errorAs<OAuthStateException>();
        ASSERT_NE(error, nullptr) << outcome.errorText().toStdString();
        EXPECT_EQ(error->code(), QString::fromLatin1(c.code));
        if (c.message)
            EXPECT_EQ(error->message(), QString::fromLatin1(c.message));
        else
            EXPECT_FALSE(error->message().isEmpty());
        // Compared with the caught exception and not with the table, which also covers the row
        // that has no fixed message.
        EXPECT_EQ(coordinator.errorCode()(), error->code());
        EXPECT_EQ(coordinator.errorMessage()(), error->message());
        EXPECT_EQ(coordinator.activeService()(), QStringLiteral("polar"));
        EXPECT_FALSE(coordinator.isConnecting()());
    }
    EXPECT_EQ(OAuthStateException(QStringLiteral("X"), QStringLiteral("Y")).what(),
              std::string("OAuthStateException: Y (code: X)"));
}

TEST_F(OAuthCoordinatorTest, AProviderUrlThatIsNotHttpsWithAStateOrCannotOpenEndsTheFlow)
{
    // launches is what the launcher would return, not whether it is called. Rows with true are
    // rejected before the launch: a URL that is empty, not https or without state gives
    // INVALID_RESPONSE, while a url that is missing or not a string gives UNEXPECTED_ERROR. Only
    // the last row reaches the launcher.
    const struct
    {
        const char *answer;
        bool launches;
        const char *code;
    } cases[] = {
        {R"({"url":""})", true, "INVALID_RESPONSE"},
        {R"({"url":"http://flow.polar.com/auth?state=b"})", true, "INVALID_RESPONSE"},
        {R"({"url":"https://flow.polar.com/auth?client_id=c"})", true, "INVALID_RESPONSE"},
        {R"({"url":"tavrolo://oauth/callback/polar?code=a&state=b"})", true, "INVALID_RESPONSE"},
        {R"({"url":42})", true, "UNEXPECTED_ERROR"},
        {R"({"errorCode":"UNAUTHORIZED"})", true, "UNEXPECTED_ERROR"},
        {R"({"url":"https://flow.polar.com/auth?state=b"})", false, "LAUNCH_FAILED"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        connectAnswer = c.answer;
        launchSucceeds = c.launches;
        const std::size_t launches = launched.size();
        FlowOutcome outcome;
        start(QStringLiteral("polar"), outcome);
        finish(outcome);
        EXPECT_EQ(coordinator.errorCode()(), QString::fromLatin1(c.code));
        EXPECT_EQ(launched.size() - launches, c.launches ? 0U : 1U) << "opened only when valid";
        // UNEXPECTED_ERROR is published too, but the caller then gets an exception that is not an
        // OAuthStateException. The QByteArray makes this a comparison of text; two plain char
        // pointers would compare addresses.
        EXPECT_EQ(outcome.errorAs<OAuthStateException>() != nullptr,
                  QByteArray(c.code) != "UNEXPECTED_ERROR");
    }
    // Depends on the LAUNCH_FAILED row being last, because the coordinator still publishes the
    // message of the latest flow.
    EXPECT_EQ(coordinator.errorMessage()(),
              QStringLiteral("Could not open your browser. Open this address in a browser to "
                             "connect: ")
                  + config::TavroloConfig::production().websiteUrl
                  + QStringLiteral("/oauth-start/polar"));
    EXPECT_FALSE(coordinator.isWaitingForCallback()()) << "a browser that did not start";
}

TEST_F(OAuthCoordinatorTest, TimeOutAndCancelEndTheWaitAndOnlyTheNewestFlowWritesTheState)
{
    FlowOutcome timedOut;
    start(QStringLiteral("garmin"), timedOut);
    clock->advance(std::chrono::seconds(300));
    finish(timedOut);
    EXPECT_NE(timedOut.errorAs<OAuthTimeoutException>(), nullptr)
        << timedOut.errorText().toStdString();
    EXPECT_EQ(coordinator.errorCode()(), QStringLiteral("TIMEOUT"));
    EXPECT_EQ(coordinator.errorMessage()(),
              QStringLiteral("Connection timed out. Please try again or use web fallback."));
    // A timeout keeps the service beside its error, whereas the cancel below clears both.
    EXPECT_EQ(coordinator.activeService()(), QStringLiteral("garmin"));

    FlowOutcome cancelled;
    start(QStringLiteral("oura"), cancelled);
    coordinator.cancelPendingOAuthFlow();
    finish(cancelled);
    // The caller still gets an exception for a cancelled flow, although no error is published.
    EXPECT_NE(cancelled.errorAs<OAuthFlowCancelledException>(), nullptr);
    expectIdle();
    coordinator.cancelPendingOAuthFlow(); // nothing waits: nothing happens

    // Flow A waits, flow B succeeds, then A times out: A's caller learns it, the state stays B's.
    FlowOutcome flowA, flowB;
    start(QStringLiteral("garmin"), flowA);
    // A has waited 100 seconds when B starts. The later 200 seconds bring A to 300, the same span
    // that ended the first flow.
    clock->advance(std::chrono::seconds(100));
    start(QStringLiteral("polar"), flowB);
    // Both flows received the same connect answer and so wait with state b. The link names polar,
    // and A must stay pending after it.
    callback(QStringLiteral("tavrolo://oauth/callback/polar?code=a&state=b"));
    finish(flowB);
    ASSERT_TRUE(flowB.result && flowB.result->success) << flowB.errorText().toStdString();
    clock->advance(std::chrono::seconds(200));
    finish(flowA);
    EXPECT_NE(flowA.errorAs<OAuthTimeoutException>(), nullptr);
    // B has already left the state idle, so A's late timeout must not publish TIMEOUT or garmin
    // over it.
    expectIdle();
}

TEST_F(OAuthCoordinatorTest, TheWebFallbackOpensTheWebConnectPageAndSendsNoRequest)
{
    auto launcher = std::make_shared<tavrolo::testing::FakeUrlLauncher>();
    runtime::ServiceRegistry::instance().put<platform::UrlLauncher>(launcher);
    FlowOutcome outcome;
    start(QStringLiteral("oura"), outcome, true);
    finish(outcome);
    // The registry is shared by the whole process. The launcher is removed before the assertions,
    // because a failing ASSERT returns at once and would leave it registered for later tests.
    runtime::ServiceRegistry::instance().remove<platform::UrlLauncher>();
    ASSERT_TRUE(outcome.result) << outcome.errorText().toStdString();
    // success is false although nothing went wrong: the flow ends as soon as the page is open,
    // before the connection itself is complete.
    EXPECT_EQ(*outcome.result,
              (OAuthResult{false, QStringLiteral("Waiting for web flow completion")}));
    ASSERT_EQ(launcher->launched.size(), 1U);
    EXPECT_EQ(
        launcher->launched[0],
        QUrl(config::TavroloConfig::production().websiteUrl + QStringLiteral("/oauth-start/oura")));
    EXPECT_TRUE(server.requests().empty());
    // launched is filled only by the launcher passed in options(), so an empty list shows that the
    // web path used the registered one.
    EXPECT_TRUE(launched.empty());
    expectIdle();

    // A browser that does not start fails the flow with the address to open by hand.
    launcher->launchFails = true;
    runtime::ServiceRegistry::instance().put<platform::UrlLauncher>(launcher);
    FlowOutcome failed;
    start(QStringLiteral("oura"), failed, true);
    finish(failed);
    runtime::ServiceRegistry::instance().remove<platform::UrlLauncher>();
    const auto *error = failed.errorAs<OAuthStateException>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), QStringLiteral("LAUNCH_FAILED"));
    EXPECT_TRUE(error->message().endsWith(QStringLiteral("/oauth-start/oura")));
    EXPECT_FALSE(coordinator.isConnecting()());
}

} // namespace
} // namespace tavrolo::integrations
