#include "authentication/auth_interceptor.h"

#include "authentication/backend_client.h"
#include "fake_auth_repository.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::authentication {
namespace {

using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::RecordedRequest;
using tavrolo::testing::ScriptedResponse;
using testing::FakeAuthRepository;
using testing::sessionWithToken;

class BackendClientTest : public ::testing::Test
{
protected:
    BackendClientTest()
    {
        client = createTavroloBackendClient(log, repository, server.baseUrl(), nullptr);
    }

    tavrolo::testing::LogCapture logs;
    FakeHttpServer server;
    std::shared_ptr<FakeAuthRepository> repository = std::make_shared<FakeAuthRepository>();
    std::shared_ptr<http::RequestLogProvider> log = std::make_shared<http::RequestLogProvider>();
    std::shared_ptr<http::HttpClient> client;
};

TEST_F(BackendClientTest, StatusesBelowFiveHundredAreAnswersAndOthersErrors)
{
    repository->session = sessionWithToken(QStringLiteral("tok"));
    server.enqueue(ScriptedResponse::json(404, R"({"error":"not found"})"));
    server.enqueue(ScriptedResponse::json(401, R"({"error":"unauthorized"})"));
    server.enqueue(ScriptedResponse::json(503, R"({"error":"down"})"));

    const auto notFound = tavrolo::testing::awaitTask(client->get(QStringLiteral("/api/users/me")));
    const auto unauthorized = tavrolo::testing::awaitTask(client->get(QStringLiteral("/api/x")));
    const auto down = tavrolo::testing::awaitTask(client->get(QStringLiteral("/api/y")));

    ASSERT_TRUE(notFound.isSuccess());
    EXPECT_EQ(notFound.dataOrNull()->statusCode, 404);
    ASSERT_TRUE(unauthorized.isSuccess());
    EXPECT_EQ(unauthorized.dataOrNull()->statusCode, 401);
    EXPECT_EQ(repository->refreshes, 0);
    ASSERT_TRUE(down.isFailure());
    EXPECT_EQ(down.errorOrNull()->kind, http::HttpErrorKind::BadResponse);
    EXPECT_EQ(server.requests()[0].header("Authorization"), "Bearer tok");
    ASSERT_EQ(log->size(), 3U);
}

TEST_F(BackendClientTest, WithoutATokenOrWithSkipAuthNoAuthorizationIsSent)
{
    server.setHandler([](const RecordedRequest &) { return ScriptedResponse::json(200, "{}"); });
    (void)tavrolo::testing::awaitTask(client->get(QStringLiteral("/signed-out")));
    repository->session = sessionWithToken(QStringLiteral("tok"));
    (void)tavrolo::testing::awaitTask(client->get(
        QStringLiteral("/skip"), QVariantMap{{QLatin1String(http::extra::skipAuth), true}}));

    ASSERT_EQ(server.requests().size(), 2U);
    EXPECT_FALSE(server.requests()[0].hasHeader("Authorization"));
    EXPECT_FALSE(server.requests()[1].hasHeader("Authorization"));
}

TEST_F(BackendClientTest, TheRequestLogNeverHoldsTheToken)
{
    repository->session = sessionWithToken(QStringLiteral("very-secret-token"));
    server.enqueue(ScriptedResponse::json(200, "{}"));
    (void)tavrolo::testing::awaitTask(client->get(QStringLiteral("/api/users/me")));

    const http::HttpRequestLog &record = *log->logs().begin();
    EXPECT_EQ(record.statusCode, 200);
    for (const auto &[name, value] : record.requestHeaders)
        EXPECT_FALSE(value.contains(QStringLiteral("very-secret"))) << name.toStdString();
    for (const QString &message : logs.messages())
        EXPECT_FALSE(message.contains(QStringLiteral("very-secret"))) << message.toStdString();
}

// A client like the AI relay's: the same interceptor first, only 2xx are answers.
class StrictClientTest : public ::testing::Test
{
protected:
    StrictClientTest()
    {
        http::HttpClientOptions options;
        options.baseUrl = server.baseUrl();
        client = std::make_unique<http::HttpClient>(options);
        client->addInterceptor(std::make_shared<AuthInterceptor>(repository, client.get()));
        repository->session = sessionWithToken(QStringLiteral("old"));
        // Answers 401 to every request that does not carry the renewed token.
        server.setHandler([](const RecordedRequest &request) {
            if (request.header("Authorization") == "Bearer new")
                return ScriptedResponse::json(200, R"({"ok":true})");
            return ScriptedResponse::json(401, R"({"error":"expired"})");
        });
    }

    tavrolo::testing::LogCapture logs;
    FakeHttpServer server;
    std::shared_ptr<FakeAuthRepository> repository = std::make_shared<FakeAuthRepository>();
    std::unique_ptr<http::HttpClient> client;
};

TEST_F(StrictClientTest, ConcurrentUnauthorizedRequestsShareOneRefreshAndRetryOnce)
{
    repository->refreshedToken = QStringLiteral("new");
    repository->refreshDelay = std::chrono::milliseconds(50);
    std::vector<QCoro::Task<http::HttpResult>> calls;
    for (int i = 0; i < 5; ++i)
        calls.push_back(client->get(QStringLiteral("/api/relay/%1").arg(i)));

    for (auto &call : calls) {
        const auto result = tavrolo::testing::awaitTask(std::move(call));
        ASSERT_TRUE(result.isSuccess());
        EXPECT_EQ(result.dataOrNull()->statusCode, 200);
    }

    EXPECT_EQ(repository->refreshes, 1);
    int retries = 0;
    for (const RecordedRequest &request : server.requests())
        retries += request.header("Authorization") == "Bearer new" ? 1 : 0;
    EXPECT_EQ(retries, 5);
    EXPECT_EQ(server.requests().size(), 10U);
}

TEST_F(StrictClientTest, ARetryRefusedAgainReachesTheCallerWithoutASecondRefresh)
{
    repository->refreshedToken = QStringLiteral("still-wrong");

    const auto result = tavrolo::testing::awaitTask(client->get(QStringLiteral("/api/relay")));

    ASSERT_TRUE(result.isFailure());
    EXPECT_EQ(result.errorOrNull()->statusCode(), 401);
    EXPECT_EQ(repository->refreshes, 1);
    EXPECT_EQ(server.requests().size(), 2U);
}

TEST_F(StrictClientTest, ARequestSentBeforeAnotherRenewedTheTokenRetriesWithoutRefreshing)
{
    server.setHandler([this](const RecordedRequest &request) {
        if (request.header("Authorization") == "Bearer new")
            return ScriptedResponse::json(200, "{}");
        // The session was renewed elsewhere while this request was on its way.
        repository->session = sessionWithToken(QStringLiteral("new"));
        return ScriptedResponse::json(401, "{}");
    });

    const auto result = tavrolo::testing::awaitTask(client->get(QStringLiteral("/api/relay")));

    ASSERT_TRUE(result.isSuccess());
    EXPECT_EQ(repository->refreshes, 0);
}

TEST_F(StrictClientTest, SkipAuthRequestsPassTheir401OnWithoutRefreshing)
{
    repository->refreshedToken = QStringLiteral("new");
    const auto result = tavrolo::testing::awaitTask(client->get(
        QStringLiteral("/api/relay"), QVariantMap{{QLatin1String(http::extra::skipAuth), true}}));

    ASSERT_TRUE(result.isFailure());
    EXPECT_EQ(repository->refreshes, 0);
}

TEST(AuthRetryTest, TheRetryCarriesTheTokenOnlyWhereTheFirstRequestMay)
{
    FakeHttpServer server;
    server.setHandler(
        [](const RecordedRequest &) { return ScriptedResponse::json(401, R"({"error":"no"})"); });
    const auto repository = std::make_shared<FakeAuthRepository>();
    repository->session = sessionWithToken(QStringLiteral("old"));
    repository->refreshedToken = QStringLiteral("new");
    // Without a base URL no origin is the client's own: no request may carry the token.
    auto client = std::make_unique<http::HttpClient>(http::HttpClientOptions{});
    client->addInterceptor(std::make_shared<AuthInterceptor>(repository, client.get()));

    const auto result = tavrolo::testing::awaitTask(
        client->get(server.baseUrl().toString() + QStringLiteral("/api/elsewhere")));

    ASSERT_TRUE(result.isFailure());
    ASSERT_EQ(server.requests().size(), 2U);
    EXPECT_FALSE(server.requests()[0].hasHeader("Authorization"));
    EXPECT_FALSE(server.requests()[1].hasHeader("Authorization"));
}

/// Throws from the error hook of the retried request, as a failing interceptor would.
class ThrowingOnRetry final : public http::HttpInterceptor
{
public:
    QCoro::Task<http::HttpResult> onError(http::HttpError error) override
    {
        if (error.request.extraFlag(http::extra::authRetry))
            throw std::runtime_error("interceptor broke");
        co_return common::Failure{std::move(error)};
    }
};

TEST_F(StrictClientTest, ARetryThatThrowsIsLoggedAndTheFirstErrorPassedOn)
{
    repository->refreshedToken = QStringLiteral("still-wrong");
    client->addInterceptor(std::make_shared<ThrowingOnRetry>());

    const auto result = tavrolo::testing::awaitTask(client->get(QStringLiteral("/api/relay")));

    ASSERT_TRUE(result.isFailure());
    EXPECT_EQ(result.errorOrNull()->request.headers.value("Authorization"), "Bearer old");
    EXPECT_TRUE(logs.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("AuthInterceptor: retry failed")));
}

struct ForbiddenCase
{
    const char *name;
    QByteArray body;
    bool signsOut;
};

class ForbiddenTest : public StrictClientTest, public ::testing::WithParamInterface<ForbiddenCase>
{};

TEST_P(ForbiddenTest, SignsOutOnlyForADeletedAccount)
{
    const ForbiddenCase &c = GetParam();
    server.setHandler([c](const RecordedRequest &) {
        return c.body.startsWith('{') ? ScriptedResponse::json(403, c.body)
                                      : ScriptedResponse::text(403, c.body);
    });

    const auto result = tavrolo::testing::awaitTask(client->get(QStringLiteral("/api/relay")));

    ASSERT_TRUE(result.isFailure());
    EXPECT_EQ(result.errorOrNull()->statusCode(), 403);
    EXPECT_EQ(repository->signOuts, c.signsOut ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    ForbiddenTest,
    ::testing::Values(ForbiddenCase{"deletedCode", R"({"errorCode":"accountDeleted"})", true},
                      ForbiddenCase{"deletedError", R"({"error":"accountDeleted"})", true},
                      ForbiddenCase{"pendingError", R"({"error":"accountDeletionPending"})", false},
                      ForbiddenCase{
                          "pendingCode", R"({"errorCode":"accountDeletionPending"})", true},
                      ForbiddenCase{"notAMap", "accountDeleted", false},
                      ForbiddenCase{"otherReason", R"({"errorCode":"forbidden"})", false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace tavrolo::authentication
