/*
 * Follows an OAuth callback link from its arrival to the flow that waits for it. A handler filters
 * links and publishes the accepted ones as a signal; the intake buffers those that match an open
 * expectation and hands them to waiting coroutines. Links come in as a startup argument or through
 * a channel that a bridge connects to the handler. The order matters: the intake has to subscribe
 * and a flow has to announce its service and state before the link is published. A manual clock
 * drives the time-outs, and log checks along the way make sure that codes and states stay out of
 * the messages.
 */
#include "features/integrations/oauth/deep_link_handler.h"
#include "features/integrations/oauth/oauth_callback_intake.h"
#include "features/integrations/oauth/oauth_deep_link_bridge.h"
#include "platform/deep_link_channel.h"
#include "runtime/clock.h"
#include "runtime/one_shot.h"
#include "support/event_turns.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::integrations {
namespace {

using runtime::Milliseconds;

// Feeds the links to the handler and collects what it publishes. The context object is destroyed
// on return and ends the connection with it, so the lambda cannot later write to the local vector
// it captured by reference.
std::vector<OAuthCallback> published(DeepLinkHandler &handler, const QStringList &links)
{
    std::vector<OAuthCallback> callbacks;
    QObject context;
    QObject::connect(
        &handler,
        &DeepLinkHandler::callbackPublished,
        &context,
        [&callbacks](const OAuthCallback &callback) { callbacks.push_back(callback); });
    for (const QString &link : links)
        handler.handleUri(QUrl(link));
    return callbacks;
}

TEST(DeepLinkHandlerTest, OnlyACallbackLinkOfAConnectServicePassesTheFilter)
{
    tavrolo::testing::LogCapture log;
    DeepLinkHandler handler;
    // Two of the eight links pass. The first shows that an extra parameter is ignored, the second
    // that an error answer without a code still gets through. The rest each break one condition: a
    // longer path, another host, another scheme, an unlisted service, an empty service and a code
    // of 4096 characters.
    const auto callbacks = published(
        handler,
        {QStringLiteral("tavrolo://oauth/callback/polar?code=a&state=b&lang=fi"),
         QStringLiteral("tavrolo://oauth/callback/oura?error=access_denied&state=s"),
         QStringLiteral("tavrolo://oauth/callback/polar/extra?code=a&state=b"),
         QStringLiteral("tavrolo://settings/callback/polar?code=a&state=b"),
         QStringLiteral("https://oauth/callback/polar?code=a&state=b"),
         QStringLiteral("tavrolo://oauth/callback/strava?code=a&state=b"),
         QStringLiteral("tavrolo://oauth/callback/?code=a&state=b"),
         QStringLiteral("tavrolo://oauth/callback/garmin?state=b&code=") + QString(4096, u'x')});
    ASSERT_EQ(callbacks.size(), 2U);
    EXPECT_EQ(callbacks[0],
              (OAuthCallback{QStringLiteral("polar"), QStringLiteral("a"), QStringLiteral("b")}));
    // The code stays empty for a denied login, so whoever receives a callback has to check for it.
    // The text form shows only whether the code and state are present, not their values.
    EXPECT_EQ(callbacks[1], (OAuthCallback{QStringLiteral("oura"), {}, QStringLiteral("s")}));
    EXPECT_EQ(callbacks[1].toString(),
              QStringLiteral("OAuthCallback(service: oura, hasCode: false, hasState: true)"));
    const QString lines = log.messages().join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Ignoring non-oauth host: settings")));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("URI path does not match OAuth callback pattern: /callback/polar/extra")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Missing required query parameters. hasCode=false "
                                              "hasState=true")));
    // Several of the links above, accepted and rejected, carry this code, so the check covers the
    // log lines of both outcomes.
    EXPECT_FALSE(lines.contains(QStringLiteral("code=a"))) << lines.toStdString();
}

TEST(DeepLinkHandlerTest, TheLoggableLinkMasksCodeStateAndSecretKeysInAnyCase)
{
    // Keys are matched without regard to case but written back as they came: CODE=a turns into
    // CODE=redacted. Parameters such as lang and client_id stay readable, and a link without a
    // query is unchanged.
    const struct
    {
        const char *link;
        const char *logged;
    } cases[] = {
        {"tavrolo://oauth/callback/polar?code=a&state=b",
         "tavrolo://oauth/callback/polar?code=redacted&state=redacted"},
        {"tavrolo://oauth/callback/polar?CODE=a&State=b&lang=fi",
         "tavrolo://oauth/callback/polar?CODE=redacted&State=redacted&lang=fi"},
        {"https://flow.polar.com/oauth2/auth?client_id=c&access_token=t&state=s",
         "https://flow.polar.com/oauth2/auth?client_id=c&access_token=redacted&state=redacted"},
        {"tavrolo://oauth/callback/polar", "tavrolo://oauth/callback/polar"},
    };

    for (const auto &c : cases)
        EXPECT_EQ(loggableUri(QUrl(QString::fromLatin1(c.link))), QString::fromLatin1(c.logged))
            << c.link;
}

TEST(DeepLinkHandlerTest, TheStartupLinkIsTheFirstArgumentOfTheSchemeAndLongEnough)
{
    // The single-slash form and the upper-case scheme are passed over, and of the two remaining
    // links the first wins. The comparison is thus case-sensitive, although URL schemes as such
    // are not.
    EXPECT_EQ(startupDeepLink({QStringLiteral("--x"),
                               QStringLiteral("tavrolo:/"),
                               QStringLiteral("TAVROLO://oauth/callback/polar"),
                               QStringLiteral("tavrolo://a"),
                               QStringLiteral("tavrolo://b")}),
              QStringLiteral("tavrolo://a"));
    EXPECT_EQ(startupDeepLink({QStringLiteral("tavrolo:/xy"), QStringLiteral("tavrolo://")}),
              QStringLiteral("tavrolo://"));
    EXPECT_EQ(startupDeepLink({QStringLiteral("tavrolo:/xy")}), std::nullopt);
}

// Joins a real handler to an intake on a manual clock. The intake gets a plain pointer to the
// handler, so the handler is declared first and is destroyed after the fixture has let go of the
// intake.
class CallbackIntakeTest : public ::testing::Test
{
protected:
    // Subscribing happens here, before a test can send its first link.
    CallbackIntakeTest() { intake->initialize(); }

    // Goes through the handler's filter instead of calling the intake directly. Buffering is
    // finished when this returns, so tests can read the count at once; only waking a waiter needs
    // the event loop to run.
    void link(const QString &service, const QString &query)
    {
        handler.handleUri(
            QUrl(QStringLiteral("tavrolo://oauth/callback/") + service + QLatin1Char('?') + query));
    }

    tavrolo::testing::LogCapture log;
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    DeepLinkHandler handler;
    std::shared_ptr<OAuthCallbackIntake> intake =
        std::make_shared<OAuthCallbackIntake>(&handler, OAuthCallbackIntake::Options{clock});
};

// Holds how one wait ended: a callback on success, the exception's text otherwise, and done in
// both cases. The coroutine writes through a pointer, so the object must outlive the wait.
struct WaitResult
{
    std::optional<OAuthCallback> callback;
    QString error;
    bool done = false;
};

// The parameters are taken by value because a coroutine outlives the call that started it, and
// references to temporaries would dangle after the first suspension. QCoro tasks start at once, so
// the wait is already registered when this returns to the test.
QCoro::Task<void> waitInto(std::shared_ptr<OAuthCallbackIntake> intake,
                           std::shared_ptr<OAuthCancelSignal> cancel,
                           QString service,
                           WaitResult *result)
{
    try {
        auto wait = intake->waitForServiceCallback(std::move(cancel), std::move(service));
        result->callback = co_await std::move(wait);
    } catch (const std::exception &error) {
        // Time-outs and cancellations arrive as exceptions. Turning them into text lets a test
        // read them after the events have settled.
        result->error = QString::fromUtf8(error.what());
    }
    result->done = true;
}

TEST_F(CallbackIntakeTest, OnlyCallbacksAPendingFlowExpectsAreBufferedAtMostFourPerService)
{
    link(QStringLiteral("polar"), QStringLiteral("code=a&state=b"));
    EXPECT_EQ(intake->bufferedCount(QStringLiteral("polar")), 0) << "no flow is pending";

    // From here on polar with state "b" is expected. The next three links miss it by a wrong
    // state, by no state and by another service, so both buffers stay empty.
    const int ticket = intake->expectCallback(QStringLiteral("polar"), QStringLiteral("b"));
    link(QStringLiteral("polar"), QStringLiteral("code=a&state=x"));
    link(QStringLiteral("polar"), QStringLiteral("code=a"));
    link(QStringLiteral("oura"), QStringLiteral("code=a&state=b"));
    EXPECT_EQ(intake->bufferedCount(QStringLiteral("polar")), 0);
    EXPECT_EQ(intake->bufferedCount(QStringLiteral("oura")), 0);
    for (int i = 0; i < 6; ++i)
        link(QStringLiteral("polar"), QStringLiteral("code=c%1&state=b").arg(i));
    EXPECT_EQ(intake->bufferedCount(QStringLiteral("polar")),
              OAuthCallbackIntake::maxBufferedPerService);
    // Six matching links were sent with room for four, and the front is still c0. A full buffer
    // therefore keeps the oldest entries and turns new ones away.
    EXPECT_EQ(intake->popFirst(QStringLiteral("polar"))->code, QStringLiteral("c0"));

    // A settled flow's left-overs reach no later flow, and its window is shut.
    intake->closeExpectation(ticket);
    // Three callbacks were still buffered after the pop, so zero here shows that closing the
    // ticket empties the buffer as well as ending the expectation.
    EXPECT_EQ(intake->bufferedCount(QStringLiteral("polar")), 0);
    link(QStringLiteral("polar"), QStringLiteral("code=a&state=b"));
    EXPECT_EQ(intake->bufferedCount(QStringLiteral("polar")), 0);

    // An expectation lasts the callback time-out at most.
    intake->expectCallback(QStringLiteral("garmin"), QStringLiteral("g"));
    // One millisecond past the time-out is enough for the expectation to lapse, even though nobody
    // closed it.
    clock->advance(OAuthCallbackIntake::callbackTimeout + Milliseconds(1));
    link(QStringLiteral("garmin"), QStringLiteral("code=a&state=g"));
    EXPECT_EQ(intake->bufferedCount(QStringLiteral("garmin")), 0);
    EXPECT_TRUE(
        log.messages()
            .join(QLatin1Char('\n'))
            .contains(QStringLiteral("[OAuthCallbackIntake] Dropped callback service=garmin")));
}

TEST_F(CallbackIntakeTest, WaitsAreAnsweredOldestFirstAndByTheirOwnServiceOnly)
{
    intake->expectCallback(QStringLiteral("polar"), QStringLiteral("b"));
    intake->expectCallback(QStringLiteral("oura"), QStringLiteral("o"));
    link(QStringLiteral("polar"), QStringLiteral("code=first&state=b"));
    link(QStringLiteral("polar"), QStringLiteral("code=second&state=b"));

    WaitResult oura, first, second, third;
    // The oura wait starts first on purpose: if waits were answered purely by age, it would take
    // the polar callback meant for another flow.
    auto ouraWait = waitInto(intake, nullptr, QStringLiteral("oura"), &oura);
    auto firstWait = waitInto(intake, nullptr, QStringLiteral("polar"), &first);
    auto secondWait = waitInto(intake, nullptr, QStringLiteral("polar"), &second);
    ASSERT_TRUE(first.done && second.done) << "buffered callbacks answer at once";
    EXPECT_EQ(first.callback->code, QStringLiteral("first"));
    EXPECT_EQ(second.callback->code, QStringLiteral("second"));
    EXPECT_FALSE(oura.done);

    // One arriving while waiting wakes the waiter of its service.
    auto thirdWait = waitInto(intake, nullptr, QStringLiteral("polar"), &third);
    link(QStringLiteral("polar"), QStringLiteral("code=third&state=b"));
    // The waiter resumes through the event loop, so the events have to be processed before its
    // result can be read.
    tavrolo::testing::settleEvents();
    ASSERT_TRUE(third.done);
    EXPECT_EQ(third.callback->code, QStringLiteral("third"));
    EXPECT_FALSE(oura.done);
    link(QStringLiteral("oura"), QStringLiteral("code=o1&state=o"));
    tavrolo::testing::settleEvents();
    EXPECT_EQ(oura.callback->code, QStringLiteral("o1"));
}

TEST_F(CallbackIntakeTest, ATimedOutOrCancelledWaitLeavesNoTimerAndTakesNoLaterCallback)
{
    intake->expectCallback(QStringLiteral("garmin"), QStringLiteral("g"));
    WaitResult timedOut;
    auto timedOutWait = waitInto(intake, nullptr, QStringLiteral("garmin"), &timedOut);
    // Stepping to one millisecond before the limit and then onto it pins the time-out to the exact
    // value.
    clock->advance(OAuthCallbackIntake::callbackTimeout - Milliseconds(1));
    tavrolo::testing::settleEvents();
    EXPECT_FALSE(timedOut.done);
    clock->advance(Milliseconds(1));
    tavrolo::testing::settleEvents();
    ASSERT_TRUE(timedOut.done);
    EXPECT_EQ(timedOut.error, QStringLiteral("Timed out waiting for OAuth callback"));

    auto cancel = std::make_shared<OAuthCancelSignal>();
    WaitResult cancelled;
    auto cancelledWait = waitInto(intake, cancel, QStringLiteral("garmin"), &cancelled);
    // A count of one is the new wait's own timer, so the wait that timed out has left none behind.
    EXPECT_EQ(clock->pendingTimers(), 1);
    cancel->set(true);
    tavrolo::testing::settleEvents();
    ASSERT_TRUE(cancelled.done);
    EXPECT_TRUE(cancelled.error.startsWith(QStringLiteral("OAuthIntakeCancelledException")));
    EXPECT_EQ(clock->pendingTimers(), 0) << "a settled wait drops its timer";

    // Both waits are over: the next callback stays for the next flow.
    link(QStringLiteral("garmin"), QStringLiteral("code=a&state=g"));
    tavrolo::testing::settleEvents();
    EXPECT_EQ(intake->bufferedCount(QStringLiteral("garmin")), 1);
}

TEST_F(CallbackIntakeTest, ForwardedLinksReachTheIntakeThroughTheChannelLoggedMasked)
{
    platform::DeepLinkChannel channel;
    // Delivered before a bridge exists, so the channel has to hold the link until someone
    // subscribes.
    channel.deliver(QStringLiteral("tavrolo://oauth/callback/polar?code=held&state=b"));
    OAuthDeepLinkBridge bridge(&handler, &channel);
    intake->expectCallback(QStringLiteral("polar"), QStringLiteral("b"));
    bridge.initialize();
    // The second call must not subscribe again or replay the held link; either would upset the
    // counts of one and two below.
    bridge.initialize();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(intake->bufferedCount(QStringLiteral("polar")), 1) << "the held link arrives";

    // Once the bridge is connected, links pass straight through without waiting for events. Of
    // these three only the middle one adds to the buffer: the empty one ends in a warning and the
    // malformed one in an error.
    channel.deliver(QString());
    channel.deliver(QStringLiteral("tavrolo://oauth/callback/polar?CODE=a&state=b"));
    channel.deliver(QStringLiteral("tavrolo://%zz"));
    EXPECT_EQ(intake->bufferedCount(QStringLiteral("polar")), 2);
    const QStringList warnings = log.messages(logging::LogLevel::Warning);
    EXPECT_TRUE(
        warnings.contains(QStringLiteral("[OAuthDeepLinkBridge] Ignoring empty forwarded URL")));
    EXPECT_TRUE(log.messages(logging::LogLevel::Info)
                    .contains(QStringLiteral(
                        "[OAuthDeepLinkBridge] Received forwarded deep link: "
                        "tavrolo://oauth/callback/polar?CODE=redacted&state=redacted")));
    EXPECT_TRUE(
        log.messages(logging::LogLevel::Error)
            .contains(QStringLiteral("[OAuthDeepLinkBridge] Failed to parse forwarded URL")));
    const QString all = log.messages().join(QLatin1Char('\n'));
    EXPECT_FALSE(all.contains(QStringLiteral("held"))) << all.toStdString();
}

TEST_F(CallbackIntakeTest, AMalformedLinkIsLoggedWithoutItsQueryValues)
{
    // The space in the state makes strict URL parsing fail, so the values cannot be masked by way
    // of a parsed query. The raw text has to be masked instead, here with asterisks.
    const QString malformed =
        QStringLiteral("tavrolo://oauth/callback/polar?code=SECRETCODE&state=SECRET STATE");
    // The same text takes both routes: as the startup link of a handler of its own, and as a
    // forwarded link through the channel and the bridge.
    DeepLinkHandler startup(malformed);
    startup.initialize();
    platform::DeepLinkChannel channel;
    OAuthDeepLinkBridge bridge(&handler, &channel);
    bridge.initialize();
    channel.deliver(malformed);
    tavrolo::testing::settleEvents();

    // The list is searched for this exact message, so a mask that stopped at the space and left
    // the rest of the state behind would not match.
    EXPECT_TRUE(log.messages().contains(
        QStringLiteral("[DeepLinkHandler] Error getting initial link: Invalid query (character "
                       "' ' not permitted): tavrolo://oauth/callback/polar?code=***&state=***")))
        << log.messages().join(u'\n').toStdString();
    EXPECT_TRUE(
        log.errors().contains(QStringLiteral("tavrolo://oauth/callback/polar?code=***&state=***")))
        << log.errors().toStdString();
    const QString all = log.messages().join(u'\n') + log.errors();
    EXPECT_FALSE(all.contains(QStringLiteral("SECRET"))) << all.toStdString();
}

TEST_F(CallbackIntakeTest, TheStartupLinkReachesAnIntakeThatSubscribedFirst)
{
    DeepLinkHandler startup(QStringLiteral("tavrolo://oauth/callback/oura?code=a&state=o"));
    OAuthCallbackIntake early(&startup, OAuthCallbackIntake::Options{clock});
    // A signal is not kept for late subscribers. The intake must be listening and the expectation
    // open before the handler starts, or the startup link would be lost.
    early.initialize();
    early.expectCallback(QStringLiteral("oura"), QStringLiteral("o"));
    startup.initialize();
    // The repeated call is skipped with a log line, so the link is published once and the count
    // stays at one.
    startup.initialize();
    EXPECT_EQ(early.bufferedCount(QStringLiteral("oura")), 1);
    EXPECT_TRUE(
        log.messages().contains(QStringLiteral("[DeepLinkHandler] Already initialized, skipping")));
}

} // namespace
} // namespace tavrolo::integrations
