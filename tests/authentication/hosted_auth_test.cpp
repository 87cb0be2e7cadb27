#include "authentication/hosted_auth_client.h"
#include "authentication/hosted_auth_repository.h"
#include "platform/in_memory_secure_store.h"
#include "platform/preferences_store.h"
#include "runtime/clock.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrolo::authentication {
namespace {

using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::RecordedRequest;
using tavrolo::testing::ScriptedResponse;
using Json = nlohmann::ordered_json;

// 2025-01-01T00:00:00Z, the manual clock's start.
constexpr qint64 startSeconds = 1735689600;

QByteArray sessionBody(const char *access, const char *refresh, qint64 expiresAt)
{
    return QByteArray::fromStdString(Json{{"access_token", access},
                                          {"token_type", "bearer"},
                                          {"expires_in", 3600},
                                          {"expires_at", expiresAt},
                                          {"refresh_token", refresh},
                                          {"user", {{"id", "u-1"}, {"email", "a@b.fi"}}}}
                                         .dump());
}

Json bodyOf(const RecordedRequest &request)
{
    return Json::parse(request.body.toStdString());
}

class HostedAuthTest : public ::testing::Test
{
protected:
    HostedAuthTest() { runtime::Clock::setShared(clock); }

    ~HostedAuthTest() override { runtime::Clock::setShared(nullptr); }

    std::shared_ptr<HostedAuthClient> makeClient(bool autoRefresh = false)
    {
        HostedAuthClientOptions options;
        options.url = server.baseUrl();
        options.clientKey = QStringLiteral("public-client-key");
        options.secureStore = secureStore;
        options.clock = clock;
        options.autoRefreshToken = autoRefresh;
        return std::make_shared<HostedAuthClient>(options);
    }

    std::optional<QString> storedSession() const
    {
        const auto it = secureStore->values().constFind(HostedAuthClient::sessionStorageKey());
        return it == secureStore->values().constEnd() ? std::nullopt : std::optional(*it);
    }

    /// Runs the event loop briefly so queued state deliveries arrive.
    static void settle()
    {
        tavrolo::testing::awaitTask(runtime::Clock::shared()->sleep(std::chrono::milliseconds(0)));
        tavrolo::testing::settleEvents(2);
    }

    tavrolo::testing::LogCapture logs;
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<platform::InMemorySecureStore> secureStore =
        std::make_shared<platform::InMemorySecureStore>();
    FakeHttpServer server;
};

TEST_F(HostedAuthTest, SignInSendsThePasswordGrantAndKeepsTheSessionOnlyInTheSecureStore)
{
    QTemporaryDir dir;
    const QString preferencesPath = dir.filePath(QStringLiteral("preferences.ini"));
    platform::SettingsPreferencesStore preferences(preferencesPath);
    preferences.setValue(QStringLiteral("app_settings"), QStringLiteral("{}"));
    server.enqueue(
        ScriptedResponse::json(200, sessionBody("acc-1", "refresh-secret-1", startSeconds + 3600)));
    auto client = makeClient();
    HostedAuthRepository repository(client);
    std::vector<AuthStateChange> changes;
    auto subscription = repository.authStateChanges(
        [&changes](const AuthStateChange &change) { changes.push_back(change); });

    const auto outcome = tavrolo::testing::awaitTask(
        repository.signInWithEmailAndPassword(QStringLiteral(" A@B.fi "), QStringLiteral("pw 1")));
    settle();

    ASSERT_TRUE(outcome.isSuccess());
    EXPECT_EQ(outcome.dataOrNull()->session->accessToken, QStringLiteral("acc-1"));
    const RecordedRequest &request = server.requests().at(0);
    EXPECT_EQ(request.target, "/auth/v1/token?grant_type=password");
    EXPECT_EQ(request.header("apikey"), "public-client-key");
    EXPECT_EQ(bodyOf(request), (Json{{"email", " A@B.fi "}, {"password", "pw 1"}}));
    EXPECT_EQ(repository.getCurrentToken(), QStringLiteral("acc-1"));
    EXPECT_EQ(repository.getCurrentUser(),
              (AuthUser{QStringLiteral("u-1"), QStringLiteral("a@b.fi")}));
    EXPECT_FALSE(repository.isSessionExpired());
    ASSERT_TRUE(storedSession().has_value());
    EXPECT_TRUE(storedSession()->contains(QStringLiteral("refresh-secret-1")));
    QFile file(preferencesPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("refresh-secret-1"));
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0].event, AuthChangeEvent::SignedIn);
    for (const QString &message : logs.messages())
        EXPECT_FALSE(message.contains(QStringLiteral("refresh-secret"))) << message.toStdString();
}

struct SignInErrorCase
{
    const char *name;
    int status;
    QByteArray body;
    bool drop;
    AuthFailureKind kind;
    const char *userMessage;
};

class SignInErrorTest : public HostedAuthTest, public ::testing::WithParamInterface<SignInErrorCase>
{};

TEST_P(SignInErrorTest, ServiceErrorsBecomeTheirFailures)
{
    const SignInErrorCase &c = GetParam();
    server.setHandler([c](const RecordedRequest &) {
        ScriptedResponse response = ScriptedResponse::json(c.status, c.body);
        response.dropConnection = c.drop;
        return response;
    });
    HostedAuthRepository repository(makeClient());

    const auto outcome = tavrolo::testing::awaitTask(
        repository.signInWithEmailAndPassword(QStringLiteral("a@b.fi"), QStringLiteral("pw")));

    ASSERT_TRUE(outcome.isFailure());
    EXPECT_EQ(outcome.errorOrNull()->kind, c.kind);
    EXPECT_EQ(outcome.errorOrNull()->userMessage(), QString::fromUtf8(c.userMessage));
    EXPECT_FALSE(storedSession().has_value());
    EXPECT_FALSE(logs.messages(logging::LogLevel::Error).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    SignInErrorTest,
    ::testing::Values(
        SignInErrorCase{
            "invalidCredentials",
            400,
            R"({"code":400,"error_code":"invalid_credentials","msg":"Invalid login credentials"})",
            false,
            AuthFailureKind::InvalidCredentials,
            "Invalid email or password"},
        SignInErrorCase{"notConfirmed",
                        400,
                        R"({"error_code":"email_not_confirmed","msg":"Email not confirmed"})",
                        false,
                        AuthFailureKind::EmailNotConfirmed,
                        "Please verify your email address first"},
        SignInErrorCase{
            "olderForm",
            400,
            R"({"error":"invalid_grant","error_description":"Invalid login credentials"})",
            false,
            AuthFailureKind::InvalidCredentials,
            "Invalid email or password"},
        SignInErrorCase{"noAnswer",
                        0,
                        "",
                        true,
                        AuthFailureKind::Network,
                        "Couldn't reach the server. Please try again."},
        SignInErrorCase{"serverFault",
                        502,
                        "<html>bad gateway</html>",
                        false,
                        AuthFailureKind::Unknown,
                        "Something went wrong. Please try again."}),
    [](const auto &info) { return std::string(info.param.name); });

// A build that names no sign-in server says so: no request leaves, and the user is not told
// that a server could not be reached.
TEST_F(HostedAuthTest, WithoutAConfiguredServerSignInSaysSoAndSendsNothing)
{
    for (const QUrl &url : {QUrl(), QUrl(QStringLiteral("not a url"))}) {
        SCOPED_TRACE(url.toString().toStdString());
        HostedAuthClientOptions options;
        options.url = url;
        options.secureStore = secureStore;
        options.clock = clock;
        const auto client = std::make_shared<HostedAuthClient>(options);
        EXPECT_FALSE(client->isConfigured());
        HostedAuthRepository repository(client);
        const auto signIn = tavrolo::testing::awaitTask(
            repository.signInWithEmailAndPassword(QStringLiteral("a@b.fi"), QStringLiteral("pw")));
        ASSERT_TRUE(signIn.isFailure());
        EXPECT_EQ(signIn.errorOrNull()->kind, AuthFailureKind::NotConfigured);
        EXPECT_EQ(signIn.errorOrNull()->userMessage(),
                  QStringLiteral(
                      "Sign-in is not available: this build has no sign-in server configured."));
        const auto signUp = tavrolo::testing::awaitTask(
            repository.signUpWithEmailAndPassword(QStringLiteral("a@b.fi"), QStringLiteral("pw")));
        ASSERT_TRUE(signUp.isFailure());
        EXPECT_EQ(signUp.errorOrNull()->kind, AuthFailureKind::NotConfigured);
    }
    EXPECT_TRUE(makeClient()->isConfigured());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HostedAuthTest, ASignInAnswerWithoutASessionIsNoSessionAndLogsNothing)
{
    server.enqueue(ScriptedResponse::json(200, R"({"id":"u-1","email":"a@b.fi"})"));
    HostedAuthRepository repository(makeClient());

    const auto outcome = tavrolo::testing::awaitTask(
        repository.signInWithEmailAndPassword(QStringLiteral("a@b.fi"), QStringLiteral("pw")));

    ASSERT_TRUE(outcome.isFailure());
    EXPECT_EQ(outcome.errorOrNull()->kind, AuthFailureKind::NoSession);
    EXPECT_EQ(outcome.errorOrNull()->message, QStringLiteral("No session created"));
    EXPECT_TRUE(logs.messages(logging::LogLevel::Error).isEmpty());
}

TEST_F(HostedAuthTest, SignUpSendsThePkceChallengeAndAcceptsAnAnswerWithoutSession)
{
    server.enqueue(ScriptedResponse::json(200, R"({"id":"u-2","email":"new@b.fi"})"));
    HostedAuthRepository repository(makeClient());

    const auto outcome = tavrolo::testing::awaitTask(
        repository.signUpWithEmailAndPassword(QStringLiteral("new@b.fi"), QStringLiteral("pw")));

    ASSERT_TRUE(outcome.isSuccess());
    EXPECT_FALSE(outcome.dataOrNull()->session.has_value());
    EXPECT_EQ(outcome.dataOrNull()->user->id, QStringLiteral("u-2"));
    const Json body = bodyOf(server.requests().at(0));
    EXPECT_EQ(server.requests().at(0).path(), QStringLiteral("/auth/v1/signup"));
    EXPECT_EQ(body["code_challenge_method"], "s256");
    const QString verifier =
        secureStore->values().value(HostedAuthClient::codeVerifierStorageKey());
    ASSERT_GE(verifier.size(), 43);
    const QByteArray expectedChallenge =
        QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    EXPECT_EQ(body["code_challenge"], expectedChallenge.toStdString());
    EXPECT_FALSE(body.contains("data"));
}

TEST_F(HostedAuthTest, ARestoredSessionReachesEveryNewListenerAsTheInitialSession)
{
    (void)tavrolo::testing::awaitTask(
        secureStore->write(HostedAuthClient::sessionStorageKey(),
                           QString::fromUtf8(sessionBody("acc-old", "ref-old", startSeconds - 5))));
    auto client = makeClient();
    tavrolo::testing::awaitTask(client->initialize());
    HostedAuthRepository repository(client);

    std::vector<AuthStateChange> changes;
    auto subscription = repository.authStateChanges(
        [&changes](const AuthStateChange &change) { changes.push_back(change); });
    settle();

    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0].event, AuthChangeEvent::InitialSession);
    EXPECT_EQ(changes[0].session->accessToken, QStringLiteral("acc-old"));
    EXPECT_TRUE(repository.isSessionExpired());
}

TEST_F(HostedAuthTest, AnUnreadableStoredSessionIsRemovedAndStartsSignedOut)
{
    (void)tavrolo::testing::awaitTask(
        secureStore->write(HostedAuthClient::sessionStorageKey(), QStringLiteral("{\"access")));
    auto client = makeClient();
    tavrolo::testing::awaitTask(client->initialize());
    HostedAuthRepository repository(client);

    EXPECT_FALSE(repository.getCurrentSession().has_value());
    EXPECT_TRUE(repository.isSessionExpired());
    EXPECT_FALSE(storedSession().has_value());
}

TEST_F(HostedAuthTest, OverlappingRefreshesShareOneRequestAndStoreTheNewSession)
{
    (void)tavrolo::testing::awaitTask(
        secureStore->write(HostedAuthClient::sessionStorageKey(),
                           QString::fromUtf8(sessionBody("acc-old", "ref-old", startSeconds - 5))));
    ScriptedResponse renewed =
        ScriptedResponse::json(200, sessionBody("acc-new", "ref-new", startSeconds + 3600));
    renewed.delay = std::chrono::milliseconds(30);
    server.enqueue(renewed);
    auto client = makeClient();
    tavrolo::testing::awaitTask(client->initialize());
    auto repository = std::make_shared<HostedAuthRepository>(client);

    auto first = repository->refreshSession();
    auto second = repository->refreshSession();
    EXPECT_TRUE(tavrolo::testing::awaitTask(std::move(first)).isSuccess());
    EXPECT_TRUE(tavrolo::testing::awaitTask(std::move(second)).isSuccess());

    ASSERT_EQ(server.requests().size(), 1U);
    EXPECT_EQ(server.requests()[0].target, "/auth/v1/token?grant_type=refresh_token");
    EXPECT_EQ(bodyOf(server.requests()[0]), (Json{{"refresh_token", "ref-old"}}));
    EXPECT_EQ(repository->getCurrentToken(), QStringLiteral("acc-new"));
    EXPECT_TRUE(storedSession()->contains(QStringLiteral("ref-new")));
}

TEST_F(HostedAuthTest, ARefusedRefreshEndsTheSession)
{
    (void)tavrolo::testing::awaitTask(
        secureStore->write(HostedAuthClient::sessionStorageKey(),
                           QString::fromUtf8(sessionBody("acc-old", "ref-old", startSeconds - 5))));
    server.enqueue(ScriptedResponse::json(
        400, R"({"error_code":"refresh_token_not_found","msg":"Invalid Refresh Token"})"));
    auto client = makeClient();
    tavrolo::testing::awaitTask(client->initialize());
    HostedAuthRepository repository(client);

    const auto outcome = tavrolo::testing::awaitTask(repository.refreshSession());

    ASSERT_TRUE(outcome.isFailure());
    EXPECT_FALSE(repository.getCurrentSession().has_value());
    EXPECT_FALSE(storedSession().has_value());
}

TEST_F(HostedAuthTest, TheTokenIsRenewedByItselfShortlyBeforeItExpires)
{
    server.enqueue(ScriptedResponse::json(200, sessionBody("acc-1", "ref-1", startSeconds + 3600)));
    server.enqueue(ScriptedResponse::json(200, sessionBody("acc-2", "ref-2", startSeconds + 7200)));
    auto client = makeClient(true);
    HostedAuthRepository repository(client);
    ASSERT_TRUE(tavrolo::testing::awaitTask(repository.signInWithEmailAndPassword(
                                                QStringLiteral("a@b.fi"), QStringLiteral("pw")))
                    .isSuccess());

    clock->advance(std::chrono::seconds(3600 - 61));
    settle();
    EXPECT_EQ(server.requests().size(), 1U);
    clock->advance(std::chrono::seconds(2));
    ASSERT_TRUE(server.waitForRequests(2));
    for (int i = 0; i < 400 && repository.getCurrentToken() != QStringLiteral("acc-2"); ++i)
        (void)server.waitForRequests(99, std::chrono::milliseconds(5));

    EXPECT_EQ(repository.getCurrentToken(), QStringLiteral("acc-2"));
}

TEST_F(HostedAuthTest, SignOutEndsTheSessionOnTheServiceAndHere)
{
    server.enqueue(ScriptedResponse::json(200, sessionBody("acc-1", "ref-1", startSeconds + 3600)));
    server.enqueue(ScriptedResponse::text(204, ""));
    HostedAuthRepository repository(makeClient());
    (void)tavrolo::testing::awaitTask(
        repository.signInWithEmailAndPassword(QStringLiteral("a@b.fi"), QStringLiteral("pw")));

    const auto outcome = tavrolo::testing::awaitTask(repository.signOut());

    ASSERT_TRUE(outcome.isSuccess());
    const RecordedRequest &request = server.requests().at(1);
    EXPECT_EQ(request.target, "/auth/v1/logout?scope=global");
    EXPECT_EQ(request.header("Authorization"), "Bearer acc-1");
    EXPECT_FALSE(repository.getCurrentSession().has_value());
    EXPECT_FALSE(storedSession().has_value());
}

} // namespace
} // namespace tavrolo::authentication
