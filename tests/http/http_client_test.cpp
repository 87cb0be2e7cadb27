/*
 * Runs HttpClient against a local server that plays scripted responses, and checks what arrives on
 * both sides: the requests the server recorded and the result or error kind the caller gets.
 * Scripted responses are used up in the order they were queued, so a test awaits one call before
 * the next or waits for the server to have received it. The timeout tests move a manual clock
 * instead of waiting, with short real pauses in which the client can react. The last test needs no
 * server and checks the mapping from Qt network errors directly.
 */
#include "http/http_client.h"

#include "http/http_cancel_token.h"
#include "http/internal/reply_watcher.h"
#include "http/request_timeouts.h"
#include "runtime/clock.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"

#include <gtest/gtest.h>

namespace tavrolo::http {
namespace {

using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::ScriptedResponse;

// Options most tests share. Statuses below 500 count as answers, so a 404 reaches the caller as a
// response and not as an error.
HttpClientOptions backendOptions(const QUrl &base)
{
    HttpClientOptions options;
    options.baseUrl = base;
    options.validateStatus = [](int status) { return status < 500; };
    return options;
}

// One status under one of two rules: the below-500 rule of backendOptions or the client's default.
// The last member tells whether the call should succeed; the name becomes part of the test's name.
struct StatusCase
{
    const char *name;
    bool belowFiveHundredRule;
    int status;
    bool answered;
};

class StatusRuleTest : public ::testing::TestWithParam<StatusCase>
{};

TEST_P(StatusRuleTest, StatusesTheClientAcceptsArriveAsResponsesTheOthersAsBadResponses)
{
    const StatusCase &c = GetParam();
    FakeHttpServer server;
    server.enqueue(ScriptedResponse::json(c.status, R"({"ok":1})"));
    HttpClientOptions options = backendOptions(server.baseUrl());
    // Without a function the client falls back to its own rule, which accepts 204 and refuses 401
    // and 404 in the cases below.
    if (!c.belowFiveHundredRule)
        options.validateStatus = nullptr;
    HttpClient client(options);

    const HttpResult result = tavrolo::testing::awaitTask(client.get(QStringLiteral("/api/x")));

    ASSERT_EQ(result.isSuccess(), c.answered);
    if (c.answered) {
        EXPECT_EQ(result.dataOrNull()->statusCode, c.status);
        // A 204 response has no body, so there is no JSON to look into.
        if (c.status != 204) {
            EXPECT_EQ(result.dataOrNull()->data["ok"], 1);
        }
        return;
    }
    const HttpError error = *result.errorOrNull();
    EXPECT_EQ(error.kind, HttpErrorKind::BadResponse);
    // A refused status still carries its response, so the caller can read the status from the
    // error.
    ASSERT_TRUE(error.response.has_value());
    EXPECT_EQ(error.response->statusCode, c.status);
}

// 499 and 500 test the edge of the below-500 rule, and 401 and 404 appear under both rules with
// opposite outcomes. Case names must be unique and free of spaces, because the generator at the
// end uses them as test names.
INSTANTIATE_TEST_SUITE_P(Cases,
                         StatusRuleTest,
                         ::testing::Values(StatusCase{"backend200", true, 200, true},
                                           StatusCase{"backend409", true, 409, true},
                                           StatusCase{"backend401", true, 401, true},
                                           StatusCase{"backend404", true, 404, true},
                                           StatusCase{"backend499", true, 499, true},
                                           StatusCase{"backend500", true, 500, false},
                                           StatusCase{"backend503", true, 503, false},
                                           StatusCase{"default204", false, 204, true},
                                           StatusCase{"default404", false, 404, false},
                                           StatusCase{"default401", false, 401, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(HttpClientTest, JsonBodiesAreSentAndDecodedOtherBodiesStayText)
{
    FakeHttpServer server;
    // The keys are out of alphabetical order and 2.0 is a whole number written as a float, so the
    // dump below matches only if decoding keeps both the key order and the number type.
    server.enqueue(ScriptedResponse::json(200, R"({"b":2.0,"a":1})"));
    server.enqueue(ScriptedResponse::text(200, "plain words"));
    server.enqueue(ScriptedResponse::json(200, "{broken"));
    server.enqueue(ScriptedResponse::text(204, ""));
    HttpClient client(backendOptions(server.baseUrl()));

    const auto json = tavrolo::testing::awaitTask(
        client.post(QStringLiteral("/api/user"), nlohmann::ordered_json{{"signupSource", "web"}}));
    ASSERT_TRUE(json.isSuccess());
    EXPECT_EQ(json.dataOrNull()->data.dump(), R"({"b":2.0,"a":1})");
    EXPECT_EQ(server.requests()[0].body, R"({"signupSource":"web"})");
    EXPECT_EQ(server.requests()[0].header("Content-Type"), "application/json");

    // A path without a leading slash is joined to the base address with one, as the recorded path
    // shows.
    const auto text = tavrolo::testing::awaitTask(client.get(QStringLiteral("t")));
    EXPECT_EQ(text.dataOrNull()->data, "plain words");
    EXPECT_EQ(server.requests()[1].path(), QStringLiteral("/t"));

    const auto broken = tavrolo::testing::awaitTask(client.get(QStringLiteral("/b")));
    // A body that claims to be JSON but does not parse is no failure; the data is then the raw
    // text.
    ASSERT_TRUE(broken.isSuccess());
    EXPECT_EQ(broken.dataOrNull()->data, "{broken");

    const auto empty = tavrolo::testing::awaitTask(client.get(QStringLiteral("/e")));
    // An empty body gives null, not an empty string.
    EXPECT_TRUE(empty.dataOrNull()->data.is_null());
}

TEST(HttpClientTest, LargeJsonIsDecodedTheSameOffTheGuiThread)
{
    FakeHttpServer server;
    QByteArray body = "[";
    for (int i = 0; i < 5000; ++i)
        body += (i ? "," : "") + QByteArray::number(i) + ".5";
    body += "]";
    server.enqueue(ScriptedResponse::json(200, body));
    HttpClientOptions options = backendOptions(server.baseUrl());
    // The body is about 33 kB, far above this threshold, so it takes the background path. Only the
    // outcome can be checked here: it must equal what decoding in place would give.
    options.backgroundDecodeThreshold = 1024;
    HttpClient client(options);

    const auto result = tavrolo::testing::awaitTask(client.get(QStringLiteral("/big")));

    ASSERT_TRUE(result.isSuccess());
    ASSERT_EQ(result.dataOrNull()->data.size(), 5000U);
    EXPECT_EQ(result.dataOrNull()->data[4999], 4999.5);
}

TEST(HttpClientTest, ABodyNestedDeeperThanItsCapStaysTextAndALargeOneIsDecoded)
{
    FakeHttpServer server;
    // Every bracket is closed, so this is valid JSON and only its 200,000 levels of nesting can be
    // the reason for keeping it as text.
    const QByteArray deep = QByteArray(200'000, '[') + QByteArray(200'000, ']');
    server.enqueue(ScriptedResponse::json(200, deep));
    QByteArray large = "[";
    for (int i = 0; i < 300'000; ++i)
        large += (i ? "," : "") + QByteArray::number(i);
    large += "]";
    // Makes sure the second body is over 1 MiB. It is nearly five times as long as the nested one
    // and still has to be decoded, which shows that depth decides and not length.
    ASSERT_GT(large.size(), 1 << 20);
    server.enqueue(ScriptedResponse::json(200, large));
    HttpClient client(backendOptions(server.baseUrl()));

    const auto refused = tavrolo::testing::awaitTask(client.get(QStringLiteral("/deep")));
    ASSERT_TRUE(refused.isSuccess());
    ASSERT_TRUE(refused.dataOrNull()->data.is_string());
    // The text must be kept whole, not cut off at the depth where decoding stopped.
    EXPECT_EQ(refused.dataOrNull()->data.get<std::string>().size(), std::size_t(deep.size()));

    const auto decoded = tavrolo::testing::awaitTask(client.get(QStringLiteral("/large")));
    ASSERT_TRUE(decoded.isSuccess());
    ASSERT_TRUE(decoded.dataOrNull()->data.is_array());
    EXPECT_EQ(decoded.dataOrNull()->data.size(), 300'000U);
}

TEST(HttpClientTest, QueryValuesArePercentEncodedAsValues)
{
    FakeHttpServer server;
    server.enqueue(ScriptedResponse::json(200, "{}"));
    HttpClient client(backendOptions(server.baseUrl()));
    HttpRequest request;
    // The path already has a query, so the client has to add its own values with "&" and not with
    // a second "?".
    request.path = QStringLiteral("/api/search?fixed=1");
    request.query = {{QStringLiteral("q"), QStringLiteral("a&b=c d/é")}};

    ASSERT_TRUE(tavrolo::testing::awaitTask(client.send(request)).isSuccess());

    // Inside a value "&" becomes %26, "=" %3D, a space %20 and "/" %2F, and "é" becomes its two
    // UTF-8 bytes %C3%A9. Left as they are, "&" and "=" would split the value into further
    // parameters.
    EXPECT_EQ(server.requests()[0].target, "/api/search?fixed=1&q=a%26b%3Dc%20d%2F%C3%A9");
}

TEST(HttpClientTest, PathsThatLeaveTheBaseOriginAreRefusedBeforeSending)
{
    FakeHttpServer server;
    HttpClient client(backendOptions(server.baseUrl()));
    // The same host on another port is already another origin.
    const QString otherPort = QStringLiteral("http://127.0.0.1:%1/x").arg(server.port() + 1);
    for (const QString &path : {QStringLiteral("https://evil.example/api/users/me"),
                                otherPort,
                                QStringLiteral("ftp://127.0.0.1/x"),
                                QStringLiteral("file:///etc/passwd")}) {
        SCOPED_TRACE(path.toStdString());
        const auto result = tavrolo::testing::awaitTask(client.get(path));
        ASSERT_TRUE(result.isFailure());
        // A connection that was tried and failed would be a ConnectionError, so this kind sets a
        // refusal before sending apart from a network failure.
        EXPECT_EQ(result.errorOrNull()->kind, HttpErrorKind::Other);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST(HttpClientTest, ADroppedConnectionIsAConnectionError)
{
    FakeHttpServer server;
    // Qt sends an idempotent request once more when a kept-alive connection closes, so every
    // attempt must be dropped.
    server.setHandler([](const tavrolo::testing::RecordedRequest &) {
        ScriptedResponse drop;
        drop.dropConnection = true;
        return drop;
    });
    HttpClient client(backendOptions(server.baseUrl()));

    const auto result = tavrolo::testing::awaitTask(client.get(QStringLiteral("/x")));

    ASSERT_TRUE(result.isFailure());
    EXPECT_EQ(result.errorOrNull()->kind, HttpErrorKind::ConnectionError);
    // The connection went away before any status arrived, so the error has no response to carry.
    EXPECT_FALSE(result.errorOrNull()->response.has_value());
}

TEST(HttpClientTest, AnswersSplitIntoSmallPiecesArriveWhole)
{
    FakeHttpServer server;
    ScriptedResponse split = ScriptedResponse::json(200, R"({"name":"split answer"})");
    // No piece of 7 bytes holds the whole 23-byte body, so the client has to collect the pieces
    // before it decodes.
    split.chunkSize = 7;
    server.enqueue(split);
    HttpClient client(backendOptions(server.baseUrl()));

    const auto result = tavrolo::testing::awaitTask(client.get(QStringLiteral("/x")));

    ASSERT_TRUE(result.isSuccess());
    EXPECT_EQ(result.dataOrNull()->data["name"], "split answer");
}

TEST(HttpClientTest, ASilentServerEndsTheCallWithAReceiveTimeout)
{
    // The client's receive timeout, then a request's own in its place.
    for (const std::optional<std::chrono::seconds> own :
         {std::optional<std::chrono::seconds>(), std::optional(std::chrono::seconds(20))}) {
        FakeHttpServer server;
        ScriptedResponse hang;
        hang.hang = true;
        server.enqueue(hang);
        // The client measures its timeouts on this clock, so they pass only when the test advances
        // it. The sleeps below use the shared clock and take real time, which lets pending work
        // run between the steps.
        auto clock = std::make_shared<runtime::ManualClock>();
        HttpClientOptions options = backendOptions(server.baseUrl());
        options.clock = clock;
        HttpClient client(options);

        HttpRequest request;
        request.path = QStringLiteral("/slow");
        // The last argument replaces the client's receive timeout for this request only.
        if (own)
            setRequestTimeouts(request, std::chrono::seconds(15), *own);
        auto call = client.send(request);
        ASSERT_TRUE(server.waitForRequests(1));
        tavrolo::testing::awaitTask(runtime::Clock::shared()->sleep(runtime::Milliseconds(20)));
        // A plain connection cannot be seen to stand, so its quiet time counts as connecting
        // first and then as waiting for the answer.
        clock->advance(std::chrono::seconds(20));
        const std::chrono::milliseconds quiet = own ? *own : options.receiveTimeout;
        // Stops one second short of the limit and then goes one second past it. With a limit of 20
        // seconds the steps are 19 and 2, 21 in all.
        clock->advance(quiet - std::chrono::seconds(1));
        tavrolo::testing::awaitTask(runtime::Clock::shared()->sleep(runtime::Milliseconds(5)));
        clock->advance(std::chrono::seconds(2));
        const auto result = tavrolo::testing::awaitTask(std::move(call));

        ASSERT_TRUE(result.isFailure());
        EXPECT_EQ(result.errorOrNull()->kind, HttpErrorKind::ReceiveTimeout);
    }
}

TEST(HttpClientTest, ATlsConnectionThatNeverStandsIsAConnectionTimeout)
{
    // The fake server speaks plain HTTP, so the TLS handshake never completes.
    FakeHttpServer server;
    auto clock = std::make_shared<runtime::ManualClock>();
    HttpClientOptions options;
    options.baseUrl = QUrl(QStringLiteral("https://127.0.0.1:%1").arg(server.port()));
    options.clock = clock;
    HttpClient client(options);

    auto call = client.get(QStringLiteral("/x"));
    tavrolo::testing::awaitTask(runtime::Clock::shared()->sleep(runtime::Milliseconds(30)));
    // One step is enough here, unlike in the test before: whether an encrypted connection stands
    // can be seen, so the silence counts as connecting and ends in the other kind of timeout.
    clock->advance(std::chrono::seconds(20));
    const auto result = tavrolo::testing::awaitTask(std::move(call));

    ASSERT_TRUE(result.isFailure());
    EXPECT_EQ(result.errorOrNull()->kind, HttpErrorKind::ConnectionTimeout);
}

TEST(HttpClientTest, AnAnswerLargerThanTheLimitIsRefused)
{
    FakeHttpServer server;
    server.enqueue(ScriptedResponse::text(200, QByteArray(64 * 1024, 'x')));
    HttpClientOptions options = backendOptions(server.baseUrl());
    // The body has 65536 bytes against a limit of 1024. The call fails although the status is 200,
    // and the caller gets no shortened body.
    options.maxResponseBytes = 1024;
    HttpClient client(options);

    const auto result = tavrolo::testing::awaitTask(client.get(QStringLiteral("/x")));

    ASSERT_TRUE(result.isFailure());
    EXPECT_EQ(result.errorOrNull()->kind, HttpErrorKind::Other);
}

TEST(HttpClientTest, CookiesAreNeitherKeptNorSentBack)
{
    FakeHttpServer server;
    ScriptedResponse withCookie = ScriptedResponse::json(200, "{}");
    // The path "/" covers the second request as well, so a client that kept cookies would send
    // this one back.
    withCookie.headers.emplace_back("Set-Cookie", "sid=abc; Path=/");
    server.enqueue(withCookie);
    server.enqueue(ScriptedResponse::json(200, "{}"));
    HttpClient client(backendOptions(server.baseUrl()));

    (void)tavrolo::testing::awaitTask(client.get(QStringLiteral("/a")));
    (void)tavrolo::testing::awaitTask(client.get(QStringLiteral("/b")));

    EXPECT_FALSE(server.requests()[1].hasHeader("Cookie"));
}

// Writes each hook it goes through into a list shared by several interceptors, so one list shows
// the order across all of them. It holds the list by reference, so the list must exist for as long
// as hooks can run.
class RecordingInterceptor final : public HttpInterceptor
{
public:
    RecordingInterceptor(QString name, QStringList &trace, bool answerErrors = false)
        : m_name(std::move(name))
        , m_trace(trace)
        , m_answerErrors(answerErrors)
    {}

    QCoro::Task<void> onRequest(HttpRequest &request) override
    {
        m_trace << m_name + QStringLiteral(":request");
        // Adds its name to what earlier interceptors left in the header, so the value the server
        // receives shows both the order and that changes to the request are passed on.
        request.headers.set("X-Seen-By",
                            request.headers.value("X-Seen-By").value_or("") + m_name.toUtf8());
        co_return;
    }

    QCoro::Task<void> onResponse(HttpResponse &) override
    {
        m_trace << m_name + QStringLiteral(":response");
        co_return;
    }

    QCoro::Task<HttpResult> onError(HttpError error) override
    {
        m_trace << m_name + QStringLiteral(":error");
        // Turns an error into a success with the response the error carries. An error without a
        // response has nothing to answer with and is passed on even when the flag is set.
        if (m_answerErrors && error.response)
            co_return common::Success{*error.response};
        co_return common::Failure{std::move(error)};
    }

private:
    QString m_name;
    QStringList &m_trace;
    bool m_answerErrors;
};

TEST(HttpClientTest, InterceptorsSeeRequestsResponsesAndErrorsInTheirOrder)
{
    FakeHttpServer server;
    server.enqueue(ScriptedResponse::json(200, "{}"));
    server.enqueue(ScriptedResponse::json(503, "{}"));
    HttpClient client(backendOptions(server.baseUrl()));
    QStringList trace;
    client.addInterceptor(std::make_shared<RecordingInterceptor>(QStringLiteral("a"), trace));
    // Only the middle interceptor answers errors, so the test can tell the hooks before it from
    // those after it.
    client.addInterceptor(std::make_shared<RecordingInterceptor>(QStringLiteral("b"), trace, true));
    client.addInterceptor(std::make_shared<RecordingInterceptor>(QStringLiteral("c"), trace));

    ASSERT_TRUE(tavrolo::testing::awaitTask(client.get(QStringLiteral("/ok"))).isSuccess());
    EXPECT_EQ(server.requests()[0].header("X-Seen-By"), "abc");
    EXPECT_EQ(trace.join(u' '),
              QStringLiteral("a:request b:request c:request a:response b:response c:response"));

    trace.clear();
    const auto answered = tavrolo::testing::awaitTask(client.get(QStringLiteral("/down")));
    ASSERT_TRUE(answered.isSuccess());
    EXPECT_EQ(answered.dataOrNull()->statusCode, 503);
    // Once b has answered, c does not see the error and no response hook runs, although the caller
    // gets a success with status 503.
    EXPECT_EQ(trace.join(u' '), QStringLiteral("a:request b:request c:request a:error b:error"));
}

TEST(HttpClientTest, ProgressIsReportedAndACancelledRequestFailsAsCancelled)
{
    FakeHttpServer server;
    ScriptedResponse chunked = ScriptedResponse::text(200, QByteArray(4096, 'x'));
    chunked.chunkSize = 1024;
    server.enqueue(chunked);
    ScriptedResponse slow = ScriptedResponse::text(200, "late");
    // The delay keeps the second request open long enough for the cancel to come before the
    // answer.
    slow.delay = std::chrono::milliseconds(300);
    server.enqueue(slow);
    HttpClient client(backendOptions(server.baseUrl()));

    std::vector<std::pair<qint64, qint64>> progress;
    HttpRequest request;
    request.path = QStringLiteral("/file");
    request.onReceiveProgress = [&progress](qint64 received, qint64 total) {
        progress.emplace_back(received, total);
    };
    ASSERT_TRUE(tavrolo::testing::awaitTask(client.send(request)).isSuccess());
    ASSERT_FALSE(progress.empty());
    // Only the last report is checked, because how many there are depends on how the data arrives.
    EXPECT_EQ(progress.back(), (std::pair<qint64, qint64>{4096, 4096}));

    auto token = std::make_shared<HttpCancelToken>();
    HttpRequest cancelled;
    cancelled.path = QStringLiteral("/slow");
    cancelled.cancelToken = token;
    auto task = client.send(cancelled);
    // Waits until the server has the request, so the cancel hits one in flight and not one still
    // to be sent.
    ASSERT_TRUE(server.waitForRequests(2));
    token->cancel();
    const HttpResult result = tavrolo::testing::awaitTask(std::move(task));
    ASSERT_FALSE(result.isSuccess());
    EXPECT_EQ(result.errorOrNull()->kind, HttpErrorKind::Cancelled);

    // A token cancelled before the send fails the request at once.
    const HttpResult early = tavrolo::testing::awaitTask(client.send(cancelled));
    ASSERT_FALSE(early.isSuccess());
    EXPECT_EQ(early.errorOrNull()->kind, HttpErrorKind::Cancelled);
}

TEST(HttpClientTest, DefaultHeadersGoWithEveryRequestUnlessTheRequestSetsItsOwn)
{
    FakeHttpServer server;
    server.enqueue(ScriptedResponse::json(200, "{}"));
    server.enqueue(ScriptedResponse::json(200, "{}"));
    HttpClientOptions options = backendOptions(server.baseUrl());
    options.defaultHeaders.set("Authorization", "Basic one");
    options.defaultHeaders.set("X-Client", "tavrolo");
    HttpClient client(options);

    ASSERT_TRUE(tavrolo::testing::awaitTask(client.get(QStringLiteral("/a"))).isSuccess());
    HttpRequest own;
    own.path = QStringLiteral("/b");
    // Written in lower case on purpose: header names ignore case, so this has to replace the
    // default "Authorization" and not stand beside it. The other default, X-Client, is still
    // added.
    own.headers.set("authorization", "Basic two");
    ASSERT_TRUE(tavrolo::testing::awaitTask(client.send(own)).isSuccess());

    ASSERT_EQ(server.requests().size(), 2U);
    EXPECT_EQ(server.requests()[0].header("Authorization"), "Basic one");
    EXPECT_EQ(server.requests()[1].header("Authorization"), "Basic two");
    EXPECT_EQ(server.requests()[1].header("X-Client"), "tavrolo");
}

TEST(HttpClientTest, DisposeCancelsTheRequestsInFlightAndEveryLaterOne)
{
    FakeHttpServer server;
    ScriptedResponse hang;
    hang.hang = true;
    // Queued twice, once for each call. Neither gets an answer, so only dispose can end them.
    server.enqueue(hang);
    server.enqueue(hang);
    HttpClient client(backendOptions(server.baseUrl()));

    auto first = client.get(QStringLiteral("/stall/1"));
    auto second = client.get(QStringLiteral("/stall/2"));
    // Both requests must have reached the server before dispose, or the test would not cover
    // requests in flight.
    ASSERT_TRUE(server.waitForRequests(2));
    client.dispose();
    for (auto *task : {&first, &second}) {
        const HttpResult result = tavrolo::testing::awaitTask(std::move(*task));
        ASSERT_TRUE(result.isFailure());
        EXPECT_EQ(result.errorOrNull()->kind, HttpErrorKind::Cancelled);
    }

    const HttpResult later = tavrolo::testing::awaitTask(client.get(QStringLiteral("/late")));
    ASSERT_TRUE(later.isFailure());
    EXPECT_EQ(later.errorOrNull()->kind, HttpErrorKind::Cancelled);
    // Still two requests: the one made after dispose failed without reaching the server.
    EXPECT_EQ(server.requests().size(), 2U);
}

TEST(HttpClientTest, ARefusedTlsHandshakeIsABadCertificate)
{
    // Calls the mapping directly, since these errors are hard to bring about with the plain HTTP
    // server. A refused handshake has its own kind, while a refused connection and an unknown host
    // share one.
    const std::pair<QNetworkReply::NetworkError, HttpErrorKind> cases[] = {
        {QNetworkReply::SslHandshakeFailedError, HttpErrorKind::BadCertificate},
        {QNetworkReply::OperationCanceledError, HttpErrorKind::Cancelled},
        {QNetworkReply::ConnectionRefusedError, HttpErrorKind::ConnectionError},
        {QNetworkReply::HostNotFoundError, HttpErrorKind::ConnectionError},
    };
    for (const auto &[error, kind] : cases)
        EXPECT_EQ(internal::transportErrorKind(error), kind) << int(error);
}

} // namespace
} // namespace tavrolo::http
