#include "authentication/auth_notifier.h"

#include "authentication/backend_client.h"
#include "authentication/user_record.h"
#include "fake_auth_repository.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::authentication {
namespace {

using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::RecordedRequest;
using tavrolo::testing::ScriptedResponse;
using testing::FakeAuthRepository;
using testing::sessionWithToken;

const QByteArray userRecordBody = R"({"user":{"id":"u-1","email":"a@b.fi","displayName":"Aino",
    "createdAt":"2024-05-01T10:00:00.000Z","updatedAt":"2024-06-01T10:00:00.000Z","polarUserId":123},
    "integrations":["polar","garmin"]})";

class AuthNotifierTest : public ::testing::Test
{
protected:
    AuthNotifierTest()
    {
        backend = createTavroloBackendClient(
            std::make_shared<http::RequestLogProvider>(), repository, server.baseUrl(), nullptr);
    }

    std::unique_ptr<AuthNotifier> makeNotifier()
    {
        AuthNotifierOptions options;
        options.backendClient = [this]() { return backend; };
        options.syncIntegrations = [this](std::vector<IntegrationWithMethod> integrations) {
            return recordSync(std::move(integrations));
        };
        options.clock = clock;
        return std::make_unique<AuthNotifier>(repository, options);
    }

    QCoro::Task<void> recordSync(std::vector<IntegrationWithMethod> integrations)
    {
        synced.push_back(std::move(integrations));
        co_return;
    }

    // A notifier started on a restored session whose record the backend has.
    std::unique_ptr<AuthNotifier> startedOnARestoredSession()
    {
        repository->session = sessionWithToken(QStringLiteral("tok"));
        server.setHandler(
            [](const RecordedRequest &) { return ScriptedResponse::json(200, userRecordBody); });
        auto notifier = makeNotifier();
        tavrolo::testing::awaitTask(notifier->initialize());
        return notifier;
    }

    using Entry = QCoro::Task<AuthResult<AuthResponse>> (AuthNotifier::*)(QString, QString);

    // Signs in or up against a session with a token and a backend that has the user's record:
    // the user and the record arrive with one notice.
    void expectEntryLoadsTheRecordAndNotifies(Entry entry)
    {
        repository->signInOutcome =
            common::Success{AuthResponse{sessionWithToken(QStringLiteral("tok")), std::nullopt}};
        server.setHandler(
            [](const RecordedRequest &) { return ScriptedResponse::json(200, userRecordBody); });
        auto notifier = makeNotifier();
        QSignalSpy spy(notifier.get(), &AuthNotifier::changed);

        const auto outcome = tavrolo::testing::awaitTask(
            (notifier.get()->*entry)(QStringLiteral("a@b.fi"), QStringLiteral("pw")));

        ASSERT_TRUE(outcome.isSuccess());
        EXPECT_EQ(notifier->user()->id, QStringLiteral("user-1"));
        EXPECT_TRUE(notifier->userRecord().has_value());
        EXPECT_EQ(spy.count(), 1);
    }

    tavrolo::testing::LogCapture logs;
    FakeHttpServer server;
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<FakeAuthRepository> repository = std::make_shared<FakeAuthRepository>();
    std::shared_ptr<http::HttpClient> backend;
    std::vector<std::vector<IntegrationWithMethod>> synced;
};

TEST_F(AuthNotifierTest, WithoutASessionStartUpNotifiesOnceAndSendsNothing)
{
    auto notifier = makeNotifier();
    QSignalSpy spy(notifier.get(), &AuthNotifier::changed);

    tavrolo::testing::awaitTask(notifier->initialize());
    tavrolo::testing::settleEvents();

    EXPECT_TRUE(notifier->isInitialized());
    EXPECT_FALSE(notifier->user().has_value());
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AuthNotifierTest, AnExpiredSessionThatCannotBeRefreshedEndsSignedOutWithANotice)
{
    repository->session = sessionWithToken(QStringLiteral("old"));
    repository->expired = true;
    auto notifier = makeNotifier();

    tavrolo::testing::awaitTask(notifier->initialize());

    EXPECT_FALSE(notifier->user().has_value());
    EXPECT_EQ(repository->signOuts, 1);
    EXPECT_EQ(notifier->startupNotice(), AuthNotifier::sessionExpiredNotice());
    EXPECT_EQ(notifier->startupNotice()->title, QStringLiteral("Session expired"));
    notifier->clearStartupNotice();
    EXPECT_FALSE(notifier->startupNotice().has_value());
}

TEST_F(AuthNotifierTest, ARestoredSessionLoadsTheRecordAndSyncsItsIntegrations)
{
    auto notifier = startedOnARestoredSession();
    ASSERT_TRUE(notifier->userRecord().has_value());
    EXPECT_EQ(notifier->userRecord()->user.displayName, QStringLiteral("Aino"));
    EXPECT_EQ(notifier->userRecord()->user.polarUserId, QStringLiteral("123"));
    EXPECT_EQ(server.requests()[0].header("Authorization"), "Bearer tok");

    repository->announce(AuthStateChange{AuthChangeEvent::InitialSession, repository->session});
    for (int i = 0; i < 200 && synced.empty(); ++i)
        tavrolo::testing::awaitTask(runtime::Clock::shared()->sleep(std::chrono::milliseconds(5)));
    ASSERT_EQ(synced.size(), 1U);
    EXPECT_EQ(synced[0],
              (std::vector<IntegrationWithMethod>{{QStringLiteral("polar")},
                                                  {QStringLiteral("garmin")}}));
}

// A refreshed token loads the record again like a sign-in, but the integrations were synced
// when the session began.
TEST_F(AuthNotifierTest, ARefreshedTokenReloadsTheRecordWithoutSyncingAgain)
{
    auto notifier = startedOnARestoredSession();
    const std::size_t requestsBefore = server.requests().size();
    QSignalSpy spy(notifier.get(), &AuthNotifier::changed);

    repository->announce(AuthStateChange{AuthChangeEvent::TokenRefreshed, repository->session});
    for (int i = 0; i < 200 && spy.count() == 0; ++i)
        tavrolo::testing::awaitTask(runtime::Clock::shared()->sleep(std::chrono::milliseconds(5)));
    tavrolo::testing::awaitTask(runtime::Clock::shared()->sleep(std::chrono::milliseconds(50)));

    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(server.requests().size(), requestsBefore + 1);
    EXPECT_TRUE(notifier->userRecord().has_value());
    EXPECT_TRUE(synced.empty());
}

TEST_F(AuthNotifierTest, ASilentBackendDoesNotHoldStartUpAndTheRecordArrivesLater)
{
    repository->session = sessionWithToken(QStringLiteral("tok"));
    ScriptedResponse slow = ScriptedResponse::json(200, userRecordBody);
    slow.delay = std::chrono::milliseconds(150);
    server.enqueue(slow);
    auto notifier = makeNotifier();
    QSignalSpy spy(notifier.get(), &AuthNotifier::changed);

    auto start = notifier->initialize();
    ASSERT_TRUE(server.waitForRequests(1));
    clock->advance(std::chrono::seconds(3));
    tavrolo::testing::awaitTask(std::move(start));

    EXPECT_TRUE(notifier->isInitialized());
    EXPECT_TRUE(notifier->user().has_value());
    EXPECT_FALSE(notifier->userRecord().has_value());
    for (int i = 0; i < 200 && !notifier->userRecord(); ++i)
        server.waitForRequests(99, std::chrono::milliseconds(5));
    ASSERT_TRUE(notifier->userRecord().has_value());
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(AuthNotifierTest, IntegrationsAskedForTwiceWithinThirtySecondsLoadTheRecordOnce)
{
    auto notifier = makeNotifier();
    tavrolo::testing::awaitTask(notifier->initialize());
    repository->session = sessionWithToken(QStringLiteral("tok"));
    server.setHandler(
        [](const RecordedRequest &) { return ScriptedResponse::json(200, userRecordBody); });

    const auto first = tavrolo::testing::awaitTask(notifier->getActiveIntegrations());
    clock->advance(std::chrono::seconds(29));
    const auto second = tavrolo::testing::awaitTask(notifier->getActiveIntegrations());
    clock->advance(std::chrono::seconds(2));
    (void)tavrolo::testing::awaitTask(notifier->getActiveIntegrations());

    EXPECT_EQ(first.size(), 2U);
    EXPECT_EQ(second, first);
    EXPECT_EQ(tavrolo::testing::awaitTask(notifier->getActiveUser()), notifier->userRecord());
    EXPECT_TRUE(notifier->userRecord().has_value());
    EXPECT_EQ(server.requestsTo(QStringLiteral("/api/users/me")).size(), 2U);
}

TEST_F(AuthNotifierTest, AMissingRecordIsCreatedOnceThenGivesNothing)
{
    server.setHandler([](const RecordedRequest &request) {
        if (request.method == "POST")
            return ScriptedResponse::json(201, "{}");
        return ScriptedResponse::json(404, R"({"error":"no user"})");
    });

    const auto record = tavrolo::testing::awaitTask(getMe(backend));

    EXPECT_FALSE(record.has_value());
    const auto posts = server.requestsTo(QStringLiteral("/api/user"));
    ASSERT_EQ(posts.size(), 1U);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(posts[0].body, R"({"signupSource":"web"})");
    EXPECT_EQ(server.requestsTo(QStringLiteral("/api/users/me")).size(), 2U);
}

TEST_F(AuthNotifierTest, DeletionAnsweredWithAnUnexpectedStatusFailsAndKeepsTheUser)
{
    repository->session = sessionWithToken(QStringLiteral("tok"));
    server.setHandler([](const RecordedRequest &request) {
        if (request.method == "DELETE")
            return ScriptedResponse::json(201, "{}");
        return ScriptedResponse::json(200, userRecordBody);
    });
    auto notifier = makeNotifier();
    tavrolo::testing::awaitTask(notifier->initialize());

    const auto outcome = tavrolo::testing::awaitTask(notifier->deleteSelf());

    ASSERT_TRUE(outcome.isFailure());
    EXPECT_EQ(*outcome.errorOrNull(), QStringLiteral("Failed to delete account, 201"));
    EXPECT_TRUE(notifier->user().has_value());
    EXPECT_EQ(repository->signOuts, 0);
}

TEST_F(AuthNotifierTest, DeletionAcceptedSignsOut)
{
    repository->session = sessionWithToken(QStringLiteral("tok"));
    server.setHandler([](const RecordedRequest &request) {
        if (request.method == "DELETE")
            return ScriptedResponse::text(204, "");
        return ScriptedResponse::json(200, userRecordBody);
    });
    auto notifier = makeNotifier();
    tavrolo::testing::awaitTask(notifier->initialize());

    EXPECT_TRUE(tavrolo::testing::awaitTask(notifier->deleteSelf()).isSuccess());

    EXPECT_FALSE(notifier->user().has_value());
    EXPECT_EQ(repository->signOuts, 1);
}

TEST_F(AuthNotifierTest, ASignInWhoseSessionHasNoTokenIsNoSession)
{
    AuthResponse response;
    response.session.emplace();
    response.user = AuthUser{QStringLiteral("u-1"), std::nullopt};
    repository->signInOutcome = common::Success{response};
    auto notifier = makeNotifier();

    const auto outcome = tavrolo::testing::awaitTask(
        notifier->signInWithEmailAndPassword(QStringLiteral("a@b.fi"), QStringLiteral("pw")));

    ASSERT_TRUE(outcome.isFailure());
    EXPECT_EQ(outcome.errorOrNull()->kind, AuthFailureKind::NoSession);
    EXPECT_FALSE(notifier->user().has_value());
}

TEST_F(AuthNotifierTest, ASignInLoadsTheRecordAndNotifies)
{
    expectEntryLoadsTheRecordAndNotifies(&AuthNotifier::signInWithEmailAndPassword);
}

// Sign-up shares sign-in's steps, but an account awaiting its address's confirmation has no
// session yet: that is a success that signs nobody in.
TEST_F(AuthNotifierTest, ASignUpAwaitingConfirmationSucceedsWithoutSigningIn)
{
    repository->signInOutcome = common::Success{
        AuthResponse{std::nullopt, AuthUser{QStringLiteral("u-1"), QStringLiteral("a@b.fi")}}};
    auto notifier = makeNotifier();
    QSignalSpy spy(notifier.get(), &AuthNotifier::changed);

    const auto outcome = tavrolo::testing::awaitTask(
        notifier->signUpWithEmailAndPassword(QStringLiteral("a@b.fi"), QStringLiteral("pw")));

    ASSERT_TRUE(outcome.isSuccess());
    EXPECT_EQ(repository->signUps, 1);
    EXPECT_FALSE(notifier->user().has_value());
    EXPECT_FALSE(notifier->userRecord().has_value());
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AuthNotifierTest, ASignUpWithASessionLoadsTheRecordAndNotifies)
{
    expectEntryLoadsTheRecordAndNotifies(&AuthNotifier::signUpWithEmailAndPassword);
}

TEST_F(AuthNotifierTest, IdTokenWhileSignedOutDoesNotAskTheRepository)
{
    auto notifier = makeNotifier();
    repository->session = sessionWithToken(QStringLiteral("tok"));

    EXPECT_FALSE(tavrolo::testing::awaitTask(notifier->idToken()).has_value());
    EXPECT_EQ(repository->tokenReads, 0);
}

TEST_F(AuthNotifierTest, ChangesWithoutEffectDoNotNotify)
{
    auto notifier = makeNotifier();
    tavrolo::testing::awaitTask(notifier->initialize());
    QSignalSpy spy(notifier.get(), &AuthNotifier::changed);

    repository->announce(AuthStateChange{AuthChangeEvent::TokenRefreshed, std::nullopt});
    repository->announce(AuthStateChange{AuthChangeEvent::Other, std::nullopt});
    tavrolo::testing::settleEvents();
    EXPECT_EQ(spy.count(), 0);

    repository->announce(AuthStateChange{AuthChangeEvent::SignedOut, std::nullopt});
    tavrolo::testing::settleEvents();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(server.requests().empty());
}

TEST(TavroloUserTest, ReadsTheRecordAndRefusesMalformedOnes)
{
    const auto info =
        TavroloUserInfo::fromApiMap(nlohmann::ordered_json::parse(userRecordBody.toStdString()));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->user.createdAt, common::DateTime::utc(2024, 5, 1, 10));
    EXPECT_EQ(info->toMap()["integrations"][0].dump(), R"({"name":"polar","method":"oauth"})");
    const TavroloUserInfo again = *TavroloUserInfo::fromApiMap(
        info->toMap().contains("user")
            ? nlohmann::ordered_json{{"user", info->user.toMap()},
                                     {"integrations", {"polar", "garmin"}}}
            : nlohmann::ordered_json());
    EXPECT_EQ(again, *info);

    const char *refused[] = {
        R"({"user":{"createdAt":"2024-05-01T10:00:00Z","updatedAt":"2024-05-01T10:00:00Z"}})",
        R"({"integrations":[]})",
        R"({"user":{"createdAt":"yesterday","updatedAt":"2024-05-01T10:00:00Z"},"integrations":[]})",
        R"({"user":{"createdAt":"2024-05-01T10:00:00Z","updatedAt":"2024-05-01T10:00:00Z"},"integrations":[1]})",
        R"([1,2])",
    };
    for (const char *body : refused) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(TavroloUserInfo::fromApiMap(nlohmann::ordered_json::parse(body)).has_value());
    }
}

} // namespace
} // namespace tavrolo::authentication
