/*
 * Sends real HTTP requests to the API server and checks the layers a request passes before and at
 * its route. Host and Origin are judged first, then credentials, then the body's type and JSON,
 * and last the route itself; the tests tell these steps apart by status, message and headers.
 * AuthenticatedApiTest runs the server with a user name and password, OpenApiTest without. Both
 * start it in SetUp through the shared fixture, whose port and captured log the tests read. Two
 * small tests at the start cover the error object and the cleaning of user names.
 */
#include "http_api/api_pipeline.h"

#include "api_test_fixture.h"
#include "core/metric_query/queryable_metric_catalogue.h"
#include "http_api/api_error.h"

#include <gtest/gtest.h>

namespace tavrolo::http_api {
namespace {

using testing::ApiServerTest;

// Written in lower case, like the other header names looked up in the answers.
const QByteArray corsOrigin = "access-control-allow-origin";
const QByteArray securityHeader = "x-content-type-options";

// Takes the credentials as raw text, so malformed ones can be sent too. The line ends in CRLF, so
// further header lines can be appended directly.
QByteArray basic(const QByteArray &credentials)
{
    return "Authorization: Basic " + credentials.toBase64() + "\r\n";
}

TEST(ApiError, JsonOmitsAbsentDetailsAndTextFormJoinsThem)
{
    const auto json = ApiError::badRequest(QStringLiteral("Limit cannot exceed 10000")).toJson();
    std::vector<std::string> keys;
    for (const auto &[key, value] : json.items())
        keys.push_back(key);
    // Comparing the whole list checks two things: no key for the absent details, and the order of
    // the keys, which is not alphabetical and so must be the order of insertion.
    EXPECT_EQ(keys, (std::vector<std::string>{"statusCode", "error", "message", "timestamp"}));
    EXPECT_EQ(json["statusCode"], 400);
    // Local time, no zone designator.
    EXPECT_FALSE(QString::fromStdString(json["timestamp"].get<std::string>()).endsWith(u'Z'));
    EXPECT_EQ(ApiError::notFound(QStringLiteral("Gone"), QStringLiteral("why")).toString(),
              QStringLiteral("ApiError(404): Gone - why"));
}

TEST(LoggableUserName, DropsControlCharactersAndCutsAt64)
{
    // The line break and the escape character go, but the printable rest of the escape sequence,
    // "[31m", stays.
    EXPECT_EQ(loggableUserName(QStringLiteral("a\nb\x1b[31mc")), QStringLiteral("ab[31mc"));
    EXPECT_EQ(loggableUserName(QString(200, u'x')).size(), 64);
}

// Credentials: the root needs none, every other path does; the 401 carries both header sets.
class AuthenticatedApiTest : public ApiServerTest
{
protected:
    void SetUp() override
    {
        // The password contains a colon on purpose, to test where user name and password are
        // split.
        serve(BasicAuthConfig{true, QStringLiteral("u"), QStringLiteral("pa:ss")});
    }
};

TEST_F(AuthenticatedApiTest, RootPassesAndHealthAsksForCredentials)
{
    const auto root = request("GET", "/");
    EXPECT_EQ(root.status, 200);
    // Compared as text, because a JSON parser would ignore the spaces after the closing brace.
    EXPECT_TRUE(root.body.endsWith("}\n      "));
    EXPECT_TRUE(
        root.body.startsWith("{\n  \"name\": \"Tavrolo HTTP API\",\n  \"version\": \"2025.8.0\""));

    const auto health = request("GET", "/health");
    EXPECT_EQ(health.status, 401);
    EXPECT_EQ(message(health), "Missing Authorization header");
    // The challenge header is what makes a browser ask for a login after a 401.
    EXPECT_EQ(health.headers.value("www-authenticate"), "Basic realm=\"Tavrolo HTTP API\"");
    // Without an Origin no origin is named; there is no wildcard.
    EXPECT_FALSE(health.headers.contains(corsOrigin));
    EXPECT_EQ(health.headers.value("access-control-allow-methods"), "GET, POST, OPTIONS");
    EXPECT_EQ(health.headers.value(securityHeader), "nosniff");
    EXPECT_EQ(health.headers.value("x-frame-options"), "DENY");
}

TEST_F(AuthenticatedApiTest, RefusalsNameWhatIsWrongWithTheHeader)
{
    struct Case
    {
        QByteArray header;
        std::string message;
    };

    // The cases fail at successive steps: the scheme, which must be spelled "Basic"; the base64;
    // the UTF-8, where the bytes ff fe decode but are no text; the missing colon; and the
    // comparison. "pa" is only the start of the password and "U" differs in case. A wrong name and
    // a wrong password get the same message, so the answer does not tell which one was wrong.
    const std::vector<Case> cases{
        {"Authorization: basic " + QByteArray("u:pa:ss").toBase64() + "\r\n",
         "Invalid Authorization header format"},
        {"Authorization: Basic !!!notbase64\r\n", "Invalid credentials encoding"},
        {"Authorization: Basic " + QByteArray("\xff\xfe").toBase64() + "\r\n",
         "Invalid credentials encoding"},
        {basic("nocolon"), "Invalid credentials format"},
        {basic("u:pa"), "Invalid username or password"},
        {basic("U:pa:ss"), "Invalid username or password"},
        {basic("v:pa:ss"), "Invalid username or password"},
    };
    for (const Case &c : cases) {
        const auto answer = request("GET", "/health", c.header);
        EXPECT_EQ(answer.status, 401) << c.header.toStdString();
        EXPECT_EQ(message(answer), c.message) << c.header.toStdString();
    }
    // The password holds a colon: the split is at the first one.
    const auto passed = request("GET", "/health", basic("u:pa:ss"));
    EXPECT_EQ(passed.status, 200);
    EXPECT_EQ(passed.body, R"({"status": "ok"})");
    EXPECT_TRUE(
        logged(logging::LogLevel::Debug, QStringLiteral("HTTP API: Authenticated user \"u\"")));
}

TEST_F(AuthenticatedApiTest, LoggedUserNamesAreCleanAndShort)
{
    // The line break travels inside the base64, so it does not split the header but does reach the
    // name that is logged.
    const QByteArray longName = "evil\r\n" + QByteArray(100, 'n');
    (void)request("GET", "/health", basic(longName + ":x"));
    // "evil" and 60 letters make 64. Had the name been cut before CR and LF were removed, only 58
    // letters would remain.
    const QString expected =
        QStringLiteral("HTTP API: Invalid credentials for user \"evil") + QString(60, u'n') + u'"';
    EXPECT_TRUE(logged(logging::LogLevel::Warning, expected));
    // The password never reaches the log.
    for (const QString &line : m_log.messages())
        EXPECT_FALSE(line.contains(u"pa:ss"));
}

// Preflight needs no credentials and gets only the cross-origin headers, naming the API's own
// origin back; a thrown 400 is made outside the header layers and gets neither set.
TEST_F(AuthenticatedApiTest, PreflightAndThrownErrorsCarryTheirHeaders)
{
    // The port is known only once the server runs, so its own origin is put together here.
    const QByteArray own = "http://127.0.0.1:" + QByteArray::number(m_port);
    const auto preflight = request("OPTIONS", "/api/v1/query", "Origin: " + own + "\r\n");
    EXPECT_EQ(preflight.status, 200);
    EXPECT_TRUE(preflight.body.isEmpty());
    EXPECT_EQ(preflight.headers.value(corsOrigin), own);
    EXPECT_EQ(preflight.headers.value("vary"), "Origin");
    EXPECT_EQ(preflight.headers.value("access-control-allow-methods"), "GET, POST, OPTIONS");
    EXPECT_EQ(preflight.headers.value("access-control-allow-headers"),
              "Origin, Content-Type, Accept, Authorization");
    // In seconds, so a browser may reuse the preflight answer for a day.
    EXPECT_EQ(preflight.headers.value("access-control-max-age"), "86400");
    EXPECT_FALSE(preflight.headers.contains(securityHeader));

    // The credentials are right, so the request gets as far as the query route, which refuses it
    // for the missing start.
    const auto thrown =
        request("GET", "/api/v1/query?variables=training.distance", basic("u:pa:ss"));
    EXPECT_EQ(thrown.status, 400);
    EXPECT_EQ(message(thrown), "Missing required parameter: start");
    EXPECT_FALSE(thrown.headers.contains(corsOrigin));
    EXPECT_FALSE(thrown.headers.contains(securityHeader));
}

// A web page the user opens cannot try logins: a foreign Origin is refused before the
// credentials are looked at, right ones included, and its preflight too, without any
// cross-origin header. The API's own origin and tools that send none are served.
TEST_F(AuthenticatedApiTest, AForeignOriginIsRefusedBeforeItsCredentialsAreLookedAt)
{
    const QByteArray right = basic("u:pa:ss");
    const QByteArray port = QByteArray::number(m_port);
    // Most of these differ from the API's own origin in one part: the port, the scheme, or a host
    // that merely begins with 127.0.0.1. A comparison by prefix would let the last one through.
    // Browsers send "null" for pages without a usable origin.
    const QByteArrayList foreign{QByteArray("https://evil.example"),
                                 QByteArray("null"),
                                 QByteArray("http://127.0.0.1:1"),
                                 "https://127.0.0.1:" + port,
                                 "http://127.0.0.1.evil.example:" + port};
    for (const QByteArray &origin : foreign) {
        for (const QByteArray &method : {QByteArray("GET"), QByteArray("OPTIONS")}) {
            const auto refused = request(method, "/health", right + "Origin: " + origin + "\r\n");
            EXPECT_EQ(refused.status, 403) << method.toStdString() << ' ' << origin.toStdString();
            EXPECT_EQ(message(refused), "Forbidden origin");
            EXPECT_FALSE(refused.headers.contains(corsOrigin));
            EXPECT_FALSE(refused.headers.contains("access-control-allow-methods"));
        }
    }
    // The right credentials were sent each time, so the missing log line shows that they were
    // never checked. This has to come before the next request, which does log in and writes that
    // line.
    EXPECT_FALSE(
        logged(logging::LogLevel::Debug, QStringLiteral("HTTP API: Authenticated user \"u\"")));

    const auto own = request("GET", "/health", right + "Origin: http://localhost:" + port + "\r\n");
    EXPECT_EQ(own.status, 200);
    // The answer names the origin that was sent, localhost here, and not a fixed spelling of the
    // address.
    EXPECT_EQ(own.headers.value(corsOrigin), "http://localhost:" + port);
    const auto tool = request("GET", "/health", right);
    EXPECT_EQ(tool.status, 200);
    EXPECT_FALSE(tool.headers.contains(corsOrigin));
}

class OpenApiTest : public ApiServerTest
{
protected:
    // Without a configuration the server asks for no credentials, which leaves the Host and Origin
    // checks as the only barrier.
    void SetUp() override { serve(); }
};

// DNS rebinding and web pages: only a loopback Host of our port is served; without
// authentication a foreign Origin is refused, preflight included, without CORS headers.
TEST_F(OpenApiTest, ForeignHostAndOriginAreRefused)
{
    // Written by hand on a raw connection, so the test decides what the Host line says.
    tavrolo::testing::RawHttpConnection evil(m_port);
    evil.send("GET /health HTTP/1.1\r\nHost: evil.example\r\n\r\n");
    const auto host = evil.next();
    EXPECT_EQ(host.status, 403);
    EXPECT_EQ(message(host), "Forbidden host");

    tavrolo::testing::RawHttpConnection otherPort(m_port);
    // The address is right but the port is not the server's, so the Host is still refused.
    otherPort.send("GET /health HTTP/1.1\r\nHost: 127.0.0.1:1\r\n\r\n");
    EXPECT_EQ(otherPort.next().status, 403);

    tavrolo::testing::RawHttpConnection localhost(m_port);
    localhost.send("GET /health HTTP/1.1\r\nHost: localhost:" + QByteArray::number(m_port)
                   + "\r\n\r\n");
    EXPECT_EQ(localhost.next().status, 200);

    for (const QByteArray &method : {QByteArray("GET"), QByteArray("OPTIONS")}) {
        const auto origin = request(method, "/health", "Origin: https://evil.example\r\n");
        EXPECT_EQ(origin.status, 403) << method.toStdString();
        EXPECT_FALSE(origin.headers.contains(corsOrigin));
    }
    const auto own = request(
        "GET", "/health", "Origin: http://localhost:" + QByteArray::number(m_port) + "\r\n");
    EXPECT_EQ(own.status, 200);
    EXPECT_EQ(own.headers.value(corsOrigin), "http://localhost:" + QByteArray::number(m_port));
    const auto tool = request("GET", "/health");
    EXPECT_EQ(tool.status, 200);
    EXPECT_FALSE(tool.headers.contains(corsOrigin));
    EXPECT_TRUE(logged(logging::LogLevel::Warning,
                       QStringLiteral("HTTP API server runs without authentication: requests from "
                                      "web pages are refused")));
}

TEST_F(OpenApiTest, PathsWithoutARouteAndBodyChecks)
{
    // The path exists for GET, yet another method on it is answered with 404 and not 405.
    const auto deleted = request("DELETE", "/api/v1/sport-types");
    EXPECT_EQ(deleted.status, 404);
    EXPECT_EQ(deleted.body, R"({"error": "Endpoint not found"})");
    // A trailing slash makes it a different path.
    EXPECT_EQ(request("GET", "/health/").status, 404);

    // The path has no route, but the answer is 400 and not 404: the body checks for POST run
    // before the route is looked up.
    const auto plain = request("POST", "/nowhere", "Content-Type: text/plain\r\n", QByteArray("x"));
    EXPECT_EQ(plain.status, 400);
    EXPECT_EQ(message(plain), "Content-Type must be application/json for POST requests");

    // The charset parameter after the type is accepted, so this request fails on its JSON alone.
    const auto broken = request("POST",
                                "/nowhere",
                                "Content-Type: application/json; charset=utf-8\r\n",
                                QByteArray("{broken"));
    EXPECT_EQ(broken.status, 400);
    EXPECT_EQ(message(broken), "Invalid JSON format");

    // 65 levels are beyond the reader's depth cap.
    const QByteArray deep = QByteArray(65, '[') + QByteArray(65, ']');
    // The brackets balance, so this is well-formed JSON and only its depth can be the reason for
    // the refusal.
    EXPECT_EQ(message(request("POST", "/nowhere", "Content-Type: application/json\r\n", deep)),
              "Invalid JSON format");

    // An empty JSON body reaches its route, which names what is missing.
    const auto empty = request(
        "POST", "/api/v1/training/templates", "Content-Type: application/json\r\n", QByteArray());
    EXPECT_EQ(message(empty), "Request body is required");

    // A HEAD request is served by the GET route, with the same status and no body.
    const auto head = request("HEAD", "/health");
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.isEmpty());

    // A 9 KiB request line, a 2 MiB body announced: refused in the error shape before reading.
    const auto longLine = request("GET", "/" + QByteArray(9 * 1024, 'a'));
    EXPECT_EQ(longLine.status, 414);
    EXPECT_EQ(json(longLine)["statusCode"], 414);
    tavrolo::testing::RawHttpConnection big(m_port);
    // Only the headers are sent, with 2097152 bytes promised. A server that waited for the body
    // would never answer, so getting a 413 shows that the announced length was enough.
    big.send("POST /api/v1/training/templates HTTP/1.1\r\nHost: " + host()
             + "\r\nContent-Type: application/json\r\nContent-Length: 2097152\r\n\r\n");
    const auto tooLarge = big.next();
    EXPECT_EQ(tooLarge.status, 413);
    EXPECT_EQ(json(tooLarge)["error"], "Content Too Large");
}

TEST_F(OpenApiTest, MetricsAndSportTypes)
{
    const auto garmin = request("GET", "/api/v1/metrics/garmin");
    EXPECT_EQ(garmin.status, 200);
    // Must not be empty, or the comparison with "Garmin" below could match two empty lists.
    EXPECT_FALSE(json(garmin).empty());
    // The integration name is matched without regard to case.
    EXPECT_EQ(request("GET", "/api/v1/metrics/Garmin").body, garmin.body);
    const auto strava = request("GET", "/api/v1/metrics/strava");
    EXPECT_EQ(strava.status, 404);
    EXPECT_EQ(message(strava), "Unknown integration: strava");
    // An empty name has its own message, different from that for an unknown integration.
    EXPECT_EQ(message(request("GET", "/api/v1/metrics/")), "Integration parameter is required");
    const auto apple = json(request("GET", "/api/v1/metrics/apple_health"));
    EXPECT_LT(apple.size(), json(garmin).size() + 1000);
    for (const auto &variable : apple) {
        // Every listed name must be in the catalogue and support the integration asked for. The
        // null check has to stop the test, since the next line dereferences the entry.
        const auto *entry = metric_query::kQueryableMetrics().find(
            QString::fromStdString(variable.get<std::string>()));
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->supportedIntegrations.contains(u"apple_health"));
    }

    const auto sportTypes = request("GET", "/api/v1/sport-types");
    EXPECT_EQ(sportTypes.status, 200);
    // With no sport types to report, the answer is still a success and an empty object.
    EXPECT_EQ(sportTypes.body, "{}");
}

} // namespace
} // namespace tavrolo::http_api
