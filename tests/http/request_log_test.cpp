/*
 * Follows calls into the request log and the timing printout and checks that both stay useful
 * without leaking secrets. RequestLogInterceptor adds a record to RequestLogProvider when a
 * request starts and completes it when the answer or error comes; the provider keeps a limited
 * number, newest first. Some tests call the interceptor or provider directly, others go through a
 * real HttpClient and a fake server. TimingInterceptor is checked through the lines it hands to a
 * callback.
 */
#include "http/http_client.h"
#include "http/request_log_interceptor.h"
#include "http/request_log_provider.h"
#include "http/timing_interceptor.h"
#include "runtime/clock.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::http {
namespace {

using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::ScriptedResponse;

// Leaves the other fields at their defaults, for tests that care only about which records are
// present.
HttpRequestLog recordWithId(const QString &id)
{
    HttpRequestLog record;
    record.id = id;
    return record;
}

// Puts a bearer token in the request, so that each record made from it can be searched for a leak.
HttpRequest requestTo(const QString &url)
{
    HttpRequest request;
    request.url = QUrl(url);
    request.headers.set("Authorization", "Bearer secret-token-123");
    request.headers.set("Accept", "application/json");
    return request;
}

TEST(RequestLogTest, KeepsTheNewestThousandWithTheirTokensMasked)
{
    auto log = std::make_shared<RequestLogProvider>();
    int next = 0;
    // Numbers the records "0", "1" and so on, which lets the test tell which one was dropped. The
    // lambda refers to next, so next has to live as long as the interceptor.
    RequestLogInterceptor interceptor(log, [&next]() { return QString::number(next++); });

    // One more than the log holds: ids run from 0 to 1000, and adding the last pushes out "0".
    for (int i = 0; i < 1001; ++i) {
        HttpRequest request = requestTo(QStringLiteral("https://api.example/r?api_key=k%1").arg(i));
        tavrolo::testing::awaitTask(interceptor.onRequest(request));
    }

    ASSERT_EQ(log->size(), 1000U);
    EXPECT_FALSE(log->find(QStringLiteral("0")).has_value());
    // The log starts with its newest record. The reference stays usable because nothing is added
    // after this point.
    const HttpRequestLog &newest = *log->logs().begin();
    EXPECT_EQ(newest.id, QStringLiteral("1000"));
    EXPECT_EQ(newest.method, QStringLiteral("GET"));
    EXPECT_EQ(newest.url, QStringLiteral("https://api.example/r?api_key=***"));
    for (const HttpRequestLog &entry : log->logs()) {
        for (const auto &[name, value] : entry.requestHeaders)
            ASSERT_FALSE(value.contains(QStringLiteral("secret-token"))) << name.toStdString();
    }
    // Authorization was set first on the request, and the record keeps the order of the headers.
    EXPECT_EQ(newest.requestHeaders.front(),
              std::make_pair(QStringLiteral("Authorization"), QStringLiteral("Bearer ***")));
}

TEST(RequestLogTest, UpdatingAnUnknownIdChangesNothingAndNotifiesNobody)
{
    RequestLogProvider log;
    log.addLog(recordWithId(QStringLiteral("a")));
    // Attached after addLog, so the signal of that call is not counted.
    QSignalSpy spy(&log, &RequestLogProvider::changed);

    log.updateLog(QStringLiteral("missing"), recordWithId(QStringLiteral("x")));

    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(log.logs().begin()->id, QStringLiteral("a"));
}

// Joins a client, its server and the log for tests that send real requests. The members get their
// initial values before the constructor body uses them.
class RequestLogClientTest : public ::testing::Test
{
protected:
    RequestLogClientTest()
    {
        HttpClientOptions options;
        options.baseUrl = server.baseUrl();
        // Accepts every status below 500, so a 404 counts as an answer and a 500 as an error; the
        // test below relies on both.
        options.validateStatus = [](int status) { return status < 500; };
        // The client and the interceptor share one manual clock. No test here advances it, so
        // measured durations stay 0.
        options.clock = clock;
        client = std::make_unique<HttpClient>(options);
        client->addInterceptor(std::make_shared<RequestLogInterceptor>(log, nullptr, clock));
    }

    FakeHttpServer server;
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<RequestLogProvider> log = std::make_shared<RequestLogProvider>();
    // Declared last and so destroyed first, while the server, clock and log still exist.
    std::unique_ptr<HttpClient> client;
};

TEST_F(RequestLogClientTest, CompletesEachRecordWithItsAnswerOrError)
{
    server.setHandler([](const tavrolo::testing::RecordedRequest &request) {
        if (request.path() == QStringLiteral("/a")) {
            ScriptedResponse notFound = ScriptedResponse::json(404, "{}");
            notFound.headers.emplace_back("Set-Cookie", "sid=abc");
            return notFound;
        }
        if (request.path() == QStringLiteral("/b"))
            return ScriptedResponse::json(500, R"({"error":"boom"})");
        // Any other path loses its connection without an answer, which gives an error that has no
        // response.
        ScriptedResponse drop;
        drop.dropConnection = true;
        return drop;
    });

    (void)tavrolo::testing::awaitTask(client->get(QStringLiteral("/a")));
    (void)tavrolo::testing::awaitTask(client->get(QStringLiteral("/b")));
    const auto dropped = tavrolo::testing::awaitTask(client->get(QStringLiteral("/c")));

    // Newest first: index 2 is the call to /a, 1 is /b and 0 is /c.
    std::vector<HttpRequestLog> records(log->logs().begin(), log->logs().end());
    ASSERT_EQ(records.size(), 3U);
    const HttpRequestLog &a = records[2];
    EXPECT_EQ(a.statusCode, 404);
    // 404 passed validateStatus, so the record has a status and headers but no error text.
    EXPECT_FALSE(a.errorMessage.has_value());
    EXPECT_EQ(a.durationMs, 0);
    ASSERT_TRUE(a.responseHeaders.has_value());
    for (const auto &[name, value] : *a.responseHeaders) {
        if (name.compare(QStringLiteral("Set-Cookie"), Qt::CaseInsensitive) == 0) {
            EXPECT_EQ(value, QStringLiteral("***"));
        }
    }

    const HttpRequestLog &b = records[1];
    EXPECT_EQ(b.statusCode, 500);
    // For a refused status the record puts "HTTP 500: " before the error's message; the dropped
    // call below keeps its message as it is.
    EXPECT_EQ(b.errorMessage,
              QStringLiteral("HTTP 500: The request returned an invalid status code of 500."));

    const HttpRequestLog &c = records[0];
    EXPECT_FALSE(c.statusCode.has_value());
    EXPECT_FALSE(c.responseHeaders.has_value());
    EXPECT_EQ(c.errorMessage, dropped.errorOrNull()->message);
}

TEST_F(RequestLogClientTest, ARecordDroppedMeanwhileNeverFailsTheCall)
{
    ScriptedResponse slow = ScriptedResponse::json(200, R"({"ok":true})");
    slow.delay = std::chrono::milliseconds(50);
    server.enqueue(slow);

    // The call must start before the fillers are added: its record is then the oldest, and 1000
    // newer ones push it out of the log before the answer arrives. Completing it finds no such id,
    // which must not disturb the result.
    auto call = client->get(QStringLiteral("/slow"));
    for (int i = 0; i < 1000; ++i)
        log->addLog(recordWithId(QStringLiteral("filler-%1").arg(i)));
    const auto result = tavrolo::testing::awaitTask(std::move(call));

    ASSERT_TRUE(result.isSuccess());
    EXPECT_EQ(result.dataOrNull()->data["ok"], true);
}

TEST(TimingInterceptorTest, PrintsAnswersAndErrorsWithoutSecrets)
{
    FakeHttpServer server;
    ScriptedResponse answer = ScriptedResponse::json(200, "{}");
    // Three secrets are planted in different places: a cookie in a response header, a token in the
    // query, and the text of an error body. None of them may be printed.
    answer.headers.emplace_back("Set-Cookie", "session=abcdef");
    server.enqueue(answer);
    server.enqueue(ScriptedResponse::json(502, R"({"detail":"upstream"})"));
    // Filled by the callback through a reference, so it is declared before the client that holds
    // the interceptor.
    QStringList lines;
    HttpClientOptions options;
    options.baseUrl = server.baseUrl();
    HttpClient client(options);
    client.addInterceptor(std::make_shared<TimingInterceptor>(
        [&lines](const QString &line) { lines << line; }, nullptr, false));

    HttpRequest request;
    request.path = QStringLiteral("/a");
    request.query = {{QStringLiteral("access_token"), QStringLiteral("tok-xyz")}};
    (void)tavrolo::testing::awaitTask(client.send(request));
    (void)tavrolo::testing::awaitTask(client.get(QStringLiteral("/b")));

    const QString printed = lines.join(u'\n');
    EXPECT_TRUE(printed.contains(QStringLiteral("*** Response ***")));
    EXPECT_TRUE(printed.contains(QStringLiteral("statusCode: 200")));
    EXPECT_TRUE(printed.contains(QStringLiteral("access_token=***")));
    EXPECT_TRUE(printed.contains(QStringLiteral("*** Error Response ***")));
    EXPECT_TRUE(printed.contains(QStringLiteral("statusCode: 502")));
    // Only the label is compared, as the measured time differs from run to run.
    EXPECT_TRUE(printed.contains(QStringLiteral("duration: ")));
    EXPECT_FALSE(printed.contains(QStringLiteral("tok-xyz")));
    EXPECT_FALSE(printed.contains(QStringLiteral("abcdef")));
    EXPECT_FALSE(printed.contains(QStringLiteral("upstream")));
}

} // namespace
} // namespace tavrolo::http
