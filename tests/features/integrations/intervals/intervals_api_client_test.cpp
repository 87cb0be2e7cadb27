/*
 * Runs the Intervals.icu client against a local fake HTTP server and checks both what is sent and
 * what the caller gets back. A preset installs the usual answers on the server, and a test may
 * replace the answer of one route before it makes its call. Operations report failure in their
 * result as a text meant for the user, so statuses, malformed bodies, dropped connections and
 * cancellation can all be compared as strings. The remaining tests cover the rules around the
 * request: credentials in the header and in the logs, ids in the path, and which sites a
 * configuration accepts.
 */
#include "features/integrations/intervals/intervals_api_client.h"

#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/intervals_preset.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavrolo::intervals {
namespace {

using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::IntervalsPreset;
using tavrolo::testing::ScriptedResponse;

// The credentials the preset expects; another key is answered as invalid.
const QString kKey = QString::fromLatin1(IntervalsPreset::defaultApiKey);
const QString kAthlete = QString::fromLatin1(IntervalsPreset::defaultAthleteId);

// forSite refuses plain HTTP except for loopback hosts, so value() relies on the fake server
// listening on one.
IntervalsConfig siteOf(const FakeHttpServer &server)
{
    return IntervalsConfig::forSite(server.baseUrl()).value();
}

/// The failure text of a result, or "ok" for a success.
template<typename T>
QString outcome(const IntervalsResult<T> &result)
{
    return result ? QStringLiteral("ok") : result.error();
}

TEST(IntervalsApiClientTest, TheKeyGoesUnchangedIntoTheBasicHeaderOfEveryRequest)
{
    // The header is "Basic " followed by the base64 form of the fixed user name API_KEY, a colon
    // and the key. The next check builds the same thing by hand, with the key encoded as UTF-8.
    EXPECT_EQ(intervalsAuthorization(QStringLiteral("abc")), "Basic QVBJX0tFWTphYmM=");
    // Neither trimmed nor changed: the spaces and the non-ASCII letter are part of the key.
    EXPECT_EQ(intervalsAuthorization(QStringLiteral(" k\u00e4 ")),
              "Basic " + QByteArray("API_KEY: k\xc3\xa4 ").toBase64());

    FakeHttpServer server;
    IntervalsPreset preset(server);
    IntervalsApiClient client = IntervalsApiClient::withCredentials(kKey, kAthlete, siteOf(server));
    // Two different operations are called so that the header is checked on more than the
    // validation request.
    ASSERT_TRUE(tavrolo::testing::awaitTask(client.validateCredentials()));
    ASSERT_TRUE(tavrolo::testing::awaitTask(client.listWorkouts()));
    ASSERT_EQ(server.requests().size(), 2U);
    for (const auto &request : server.requests())
        EXPECT_EQ(request.header("Authorization"), intervalsAuthorization(kKey));
    client.dispose();
}

TEST(IntervalsApiClientTest, DatesAreCalendarDaysOfTheirOwnZoneAndEventsAskForWorkouts)
{
    FakeHttpServer server;
    IntervalsPreset preset(server);
    IntervalsApiClient client = IntervalsApiClient::withCredentials(kKey, kAthlete, siteOf(server));
    // Late in the evening in Helsinki is the next day in UTC: the day of the value's own zone.
    const auto oldest = common::DateTime::local(999, 3, 5, 23, 30);
    // Midnight UTC is the counterpart: converted to a zone west of UTC it would become 4 March.
    // Each date must keep the day it shows in its own zone.
    const auto newest = common::DateTime::utc(2024, 3, 5, 0, 0);
    EXPECT_EQ(intervalsDate(oldest), QStringLiteral("0999-03-05"));

    // The calls are awaited one after another, so the requests arrive in this order and can be
    // checked by index.
    ASSERT_TRUE(tavrolo::testing::awaitTask(client.listEvents(oldest, newest)));
    ASSERT_TRUE(tavrolo::testing::awaitTask(client.listActivities(oldest, newest)));
    ASSERT_TRUE(tavrolo::testing::awaitTask(client.listWellness(oldest, newest)));

    ASSERT_EQ(server.requests().size(), 3U);
    // The category filter belongs to events only; the two requests below carry just the dates. The
    // whole target is compared, so the order of the parameters counts too.
    EXPECT_EQ(server.requests()[0].target,
              "/api/v1/athlete/i12345/events?oldest=0999-03-05&category=WORKOUT&newest=2024-03-05");
    EXPECT_EQ(server.requests()[1].target,
              "/api/v1/athlete/i12345/activities?oldest=0999-03-05&newest=2024-03-05");
    EXPECT_EQ(server.requests()[2].target,
              "/api/v1/athlete/i12345/wellness?oldest=0999-03-05&newest=2024-03-05");
}

TEST(IntervalsApiClientTest, CreatedObjectsAreSentWithTheirFieldsInOrder)
{
    FakeHttpServer server;
    IntervalsPreset preset(server);
    IntervalsApiClient client = IntervalsApiClient::withCredentials(kKey, kAthlete, siteOf(server));

    // The start and end are passed as ready text and sent as they are, without parsing or
    // conversion.
    const auto event =
        tavrolo::testing::awaitTask(client.createEvent(QStringLiteral("2024-03-05T00:00:00"),
                                                       QStringLiteral("2024-03-05T23:59:59"),
                                                       QStringLiteral("tavrolo-1"),
                                                       42));
    ASSERT_TRUE(event) << event.error().toStdString();
    // This id comes from the preset's answer, which shows that the created object is returned to
    // the caller and not an echo of what was sent.
    EXPECT_EQ(event.value()["id"], 1001);
    // Without a description and a document, both keys are missing from the body; they are not sent
    // as null.
    const auto bare = tavrolo::testing::awaitTask(client.createWorkout(
        QStringLiteral("Tempo"), QStringLiteral("Ride"), QStringLiteral("t-7")));
    ASSERT_TRUE(bare);
    // An empty list of steps is still a document, so it is sent, unlike an omitted one.
    nlohmann::ordered_json doc = {{"steps", nlohmann::ordered_json::array()}};
    const auto full = tavrolo::testing::awaitTask(client.createWorkout(QStringLiteral("Tempo"),
                                                                       QStringLiteral("Ride"),
                                                                       QStringLiteral("t-8"),
                                                                       QStringLiteral("Steady"),
                                                                       doc));
    ASSERT_TRUE(full);

    ASSERT_EQ(server.requests().size(), 3U);
    EXPECT_EQ(server.requests()[0].method, "POST");
    // The body is compared as text, not as parsed JSON, which makes the order of the keys part of
    // the check.
    EXPECT_EQ(server.requests()[0].body,
              R"({"start_date_local":"2024-03-05T00:00:00","end_date_local":"2024-03-05T23:59:59",)"
              R"("external_id":"tavrolo-1","category":"WORKOUT","plan_workout_id":42})");
    EXPECT_EQ(server.requests()[1].body, R"({"name":"Tempo","type":"Ride","external_id":"t-7"})");
    EXPECT_EQ(server.requests()[2].body,
              R"({"name":"Tempo","type":"Ride","external_id":"t-8","description":"Steady",)"
              R"("workout_doc":{"steps":[]}})");
}

// One row of the failure table: the route whose answer is replaced, the answer, the operation to
// call, and the text its result must give.
struct StatusCase
{
    const char *name;
    // Relative to the API base, in the form the preset takes.
    QString route;
    ScriptedResponse answer;
    // Operations return results of different types; wrapping each in a function that gives a
    // QString lets one table hold them all.
    std::function<QCoro::Task<QString>(IntervalsApiClient &)> call;
    QString expected;
    /// No operation retries; the network layer itself sends an idempotent request again once
    /// when the connection drops before any answer.
    std::size_t requests = 1;
};

// The first of the adapters for the table. They take the client by reference across a suspension,
// so the client must live until the task is done; the loop awaits each one while its client is in
// scope.
QCoro::Task<QString> validate(IntervalsApiClient &client)
{
    co_return outcome(co_await client.validateCredentials());
}

QCoro::Task<QString> activities(IntervalsApiClient &client)
{
    co_return outcome(co_await client.listActivities(common::DateTime::utc(2024, 1, 1),
                                                     common::DateTime::utc(2024, 1, 31)));
}

QCoro::Task<QString> streams(IntervalsApiClient &client)
{
    co_return outcome(co_await client.getActivityStreams(QStringLiteral("a77")));
}

QCoro::Task<QString> workout(IntervalsApiClient &client)
{
    co_return outcome(co_await client.getWorkout(9));
}

QCoro::Task<QString> sportSettings(IntervalsApiClient &client)
{
    co_return outcome(co_await client.getSportSettings());
}

// Creating uses POST, where 201 counts as success but 204 does not, because the caller expects the
// created object in the body.
QCoro::Task<QString> newWorkout(IntervalsApiClient &client)
{
    co_return outcome(co_await client.createWorkout(
        QStringLiteral("W"), QStringLiteral("Run"), QStringLiteral("x")));
}

QCoro::Task<QString> newEvent(IntervalsApiClient &client)
{
    co_return outcome(co_await client.createEvent(
        QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), 1));
}

std::vector<StatusCase> statusCases()
{
    const QString athlete = QStringLiteral("/athlete/i12345");
    // Built once and used by two rows: a 204 with no body at all.
    const ScriptedResponse noContent = [] {
        ScriptedResponse empty;
        empty.status = 204;
        return empty;
    }();
    // The rows with the same status show where texts depend on the operation: 404 is "Activity
    // streams not found" or "Workout not found" for a single item, but the general "HTTP 404: Not
    // Found" for the activity list. For validation, 401 and 500 have texts of their own, while 403
    // and 503 use the general form of code and reason.
    return {
        {"validation401",
         athlete,
         ScriptedResponse::json(401, "{}"),
         validate,
         QStringLiteral("Invalid API key or athlete ID")},
        {"validation403",
         athlete,
         ScriptedResponse::json(403, "{}"),
         validate,
         QStringLiteral("HTTP 403: Forbidden")},
        {"validation500",
         athlete,
         ScriptedResponse::json(500, "{}"),
         validate,
         QStringLiteral("Server error")},
        {"validation503",
         athlete,
         ScriptedResponse::json(503, "{}"),
         validate,
         QStringLiteral("HTTP 503: Service Unavailable")},
        {"validationOddReason",
         athlete,
         [] {
             // The raw status line overrides the 200 given here, so the client sees 418. The
             // expected text repeats the server's own wording, so the reason is taken from the
             // answer and not from a built-in table.
             ScriptedResponse odd = ScriptedResponse::json(200, "{}");
             odd.rawStatusLine = "HTTP/1.1 418 Short And Stout";
             return odd;
         }(),
         validate,
         QStringLiteral("HTTP 418: Short And Stout")},
        {"activities404",
         athlete + QStringLiteral("/activities"),
         ScriptedResponse::json(404, "{}"),
         activities,
         QStringLiteral("HTTP 404: Not Found")},
        {"activities429",
         athlete + QStringLiteral("/activities"),
         ScriptedResponse::json(429, "{}"),
         activities,
         QStringLiteral("HTTP 429: Too Many Requests")},
        {"activitiesNotAList",
         athlete + QStringLiteral("/activities"),
         ScriptedResponse::json(200, R"({"activities":[]})"),
         activities,
         QStringLiteral("Failed to list activities: expected a list, got object")},
        {"sportSettingsOfNumbers",
         athlete + QStringLiteral("/sport-settings"),
         ScriptedResponse::json(200, "[1,2]"),
         sportSettings,
         QStringLiteral(
             "Failed to get sport settings: expected a list of objects, got number in it")},
        {"streams404",
         QStringLiteral("/activity/a77/streams"),
         ScriptedResponse::json(404, "{}"),
         streams,
         QStringLiteral("Activity streams not found")},
        {"workout404",
         athlete + QStringLiteral("/workouts/9"),
         ScriptedResponse::json(404, "{}"),
         workout,
         QStringLiteral("Workout not found")},
        {"workoutCreated201",
         athlete + QStringLiteral("/workouts"),
         ScriptedResponse::json(201, R"({"id":3})"),
         newWorkout,
         QStringLiteral("ok")},
        {"workoutNoContent",
         athlete + QStringLiteral("/workouts"),
         noContent,
         newWorkout,
         QStringLiteral("HTTP 204: No Content")},
        {"eventCreated201",
         athlete + QStringLiteral("/events"),
         ScriptedResponse::json(201, R"({"id":4})"),
         newEvent,
         QStringLiteral("ok")},
        {"eventNoContent",
         athlete + QStringLiteral("/events"),
         noContent,
         newEvent,
         QStringLiteral("HTTP 204: No Content")},
        {"droppedConnection",
         athlete,
         [] {
             // The server closes the connection without answering. Validation is idempotent, so
             // the network layer sends it a second time, and the row expects two requests.
             ScriptedResponse drop;
             drop.dropConnection = true;
             return drop;
         }(),
         validate,
         QStringLiteral("Connection error - check your internet connection"),
         2},
    };
}

TEST(IntervalsApiClientTest, StatusesAndBodiesBecomeTheOperationsFailureTexts)
{
    for (const StatusCase &c : statusCases()) {
        SCOPED_TRACE(c.name);
        // A new server for each row keeps the request count from carrying over.
        FakeHttpServer server;
        IntervalsPreset preset(server);
        // Replaces the preset's answer for this route, so it must come after the preset is set up
        // and before the call.
        preset.setResponse(c.route, c.answer);
        IntervalsApiClient client =
            IntervalsApiClient::withCredentials(kKey, kAthlete, siteOf(server));
        EXPECT_EQ(tavrolo::testing::awaitTask(c.call(client)), c.expected);
        // A count of 1 for the failing statuses shows that no operation repeats its request, not
        // even after a 500, 503 or 429.
        EXPECT_EQ(server.requests().size(), c.requests);
    }
}

TEST(IntervalsApiClientTest, AWrongKeyIsRefusedByThePresetAndTheValidationSaysSo)
{
    FakeHttpServer server;
    IntervalsPreset preset(server);
    // No answer is replaced here: the preset itself compares the key and refuses, so this covers
    // the real path of a mistyped key.
    IntervalsApiClient client =
        IntervalsApiClient::withCredentials(QStringLiteral("wrong"), kAthlete, siteOf(server));
    const auto result = tavrolo::testing::awaitTask(client.validateCredentials());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), QStringLiteral("Invalid API key or athlete ID"));
}

TEST(IntervalsApiClientTest, DisposingTheClientDuringAStallCancelsTheRequest)
{
    FakeHttpServer server;
    IntervalsPreset preset(server);
    ScriptedResponse stall;
    // The server accepts the request and then never answers, which keeps the call pending until
    // something ends it.
    stall.hang = true;
    preset.setResponse(QStringLiteral("/athlete/i12345/wellness"), stall);
    IntervalsApiClient client = IntervalsApiClient::withCredentials(kKey, kAthlete, siteOf(server));

    // Started but not awaited, so the test can act while the request is under way.
    auto running =
        client.listWellness(common::DateTime::utc(2024, 1, 1), common::DateTime::utc(2024, 1, 2));
    // Makes sure the request has reached the server. Disposing earlier could stop the call before
    // it was sent, which is a different case.
    ASSERT_TRUE(server.waitForRequests(1));
    client.dispose();
    // The pending call ends with a normal failed result, so a caller needs no exception handling
    // for a client that goes away.
    const auto result = tavrolo::testing::awaitTask(std::move(running));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), QStringLiteral("Request was cancelled"));
    // Disposing is final: a later call fails with the same text as the interrupted one.
    const auto later = tavrolo::testing::awaitTask(client.listWorkouts());
    EXPECT_EQ(outcome(later), QStringLiteral("Request was cancelled"));
}

TEST(IntervalsApiClientTest, IdsStayOneSegmentOfThePath)
{
    // One character above the limit; the accepted id of 64 characters below marks the other side
    // of it.
    const QString tooLong(65, u'a');
    // Apart from the empty and the overlong id, each value holds a character that would change the
    // path or query, or that does not belong in an id. Such ids are refused, not escaped.
    for (const QString &athlete : {QString(),
                                   QStringLiteral("../admin"),
                                   QStringLiteral("i1/activities"),
                                   QStringLiteral("i1?x=1"),
                                   QStringLiteral("i 1"),
                                   tooLong}) {
        SCOPED_TRACE(athlete.toStdString());
        FakeHttpServer server;
        IntervalsPreset preset(server);
        IntervalsApiClient client =
            IntervalsApiClient::withCredentials(kKey, athlete, siteOf(server));
        // The refusal comes from the client before any network use and is prefixed with the
        // operation's own text, so the same bad id reads differently for each operation.
        EXPECT_EQ(outcome(tavrolo::testing::awaitTask(client.validateCredentials())),
                  QStringLiteral("Failed to validate credentials: Invalid athlete ID"));
        EXPECT_EQ(outcome(tavrolo::testing::awaitTask(client.listWorkouts())),
                  QStringLiteral("Failed to list workouts: Invalid athlete ID"));
        EXPECT_TRUE(server.requests().empty());
    }
    EXPECT_TRUE(isValidIntervalsAthleteId(QString(64, u'a')));
    EXPECT_TRUE(isValidIntervalsAthleteId(QStringLiteral("i12_3-4")));

    FakeHttpServer server;
    IntervalsPreset preset(server);
    IntervalsApiClient client = IntervalsApiClient::withCredentials(kKey, kAthlete, siteOf(server));
    // Activity ids are treated differently: special characters are escaped, "/" as %2F, "?" as %3F
    // and "#" as %23, so the id stays one segment and the request is sent.
    ASSERT_TRUE(
        tavrolo::testing::awaitTask(client.getActivityStreams(QStringLiteral("a/../b?c#d"))));
    ASSERT_EQ(server.requests().size(), 1U);
    EXPECT_EQ(server.requests()[0].target, "/api/v1/activity/a%2F..%2Fb%3Fc%23d/streams");
    // Two dots contain nothing to escape, yet as a segment they would mean the parent path, so
    // this id is refused. The count below stays at 1 because nothing was sent.
    EXPECT_EQ(outcome(tavrolo::testing::awaitTask(client.getActivityStreams(QStringLiteral("..")))),
              QStringLiteral("Failed to get activity streams: Invalid activity ID"));
    EXPECT_EQ(server.requests().size(), 1U);
}

TEST(IntervalsApiClientTest, TheKeyReachesNeitherTheLogNorTheRequestLog)
{
    // Created first, so that lines written while the client is being set up are captured as well.
    tavrolo::testing::LogCapture logs;
    FakeHttpServer server;
    IntervalsPreset preset(server);
    // One call succeeds and one fails, so the logging of answers and of errors are both covered.
    preset.setResponse(QStringLiteral("/athlete/i12345/events"), ScriptedResponse::json(500, "{}"));
    auto requestLog = std::make_shared<http::RequestLogProvider>();
    IntervalsApiClient client =
        IntervalsApiClient::withCredentials(kKey, kAthlete, siteOf(server), requestLog);
    ASSERT_TRUE(tavrolo::testing::awaitTask(client.validateCredentials()));
    ASSERT_FALSE(tavrolo::testing::awaitTask(
        client.listEvents(common::DateTime::utc(2024, 1, 1), common::DateTime::utc(2024, 1, 2))));

    // Cuts off the six characters of "Basic " and leaves the encoded credentials. Searching for
    // the key alone would miss it in this form, as base64 hides the plain text.
    const QString encoded = QString::fromLatin1(intervalsAuthorization(kKey).mid(6));
    ASSERT_EQ(requestLog->size(), 2U);
    for (const http::HttpRequestLog &record : requestLog->logs()) {
        // Without this flag the test would also pass if the header were missing from the record
        // altogether.
        bool sawAuthorization = false;
        for (const auto &[name, value] : record.requestHeaders) {
            EXPECT_FALSE(value.contains(kKey) || value.contains(encoded)) << value.toStdString();
            // Header names are case-insensitive in HTTP, so the record may spell this one
            // differently.
            if (name.compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0) {
                sawAuthorization = true;
                // The scheme stays readable and the rest is masked, so the log still shows that
                // credentials were sent.
                EXPECT_EQ(value, QStringLiteral("Basic ***"));
            }
        }
        EXPECT_TRUE(sawAuthorization);
    }
    // The answer and the error are logged with their durations, the key nowhere.
    const QStringList lines = logs.messages();
    // Exactly one line each for the answer and the error, matching the two calls above.
    EXPECT_TRUE(lines.filter(QStringLiteral("Intervals.icu Response: ")).size() == 1)
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("Intervals.icu Error: ")).size() == 1);
    EXPECT_FALSE(lines.filter(QStringLiteral("  Duration: ")).isEmpty());
    // An event carries its error text apart from its message, so both have to be searched.
    for (const auto &event : logs.events()) {
        EXPECT_FALSE(event.message.contains(kKey) || event.message.contains(encoded));
        EXPECT_FALSE(event.error.value_or(QString()).contains(kKey));
    }
}

TEST(IntervalsApiClientTest, TheSiteIsHttpsOrALoopbackStandIn)
{
    // The settings page lies beside the API path, not below it, so it cannot be formed by
    // appending to the API address.
    EXPECT_EQ(IntervalsConfig::production().apiBaseUrl(),
              QUrl(QStringLiteral("https://intervals.icu/api/v1")));
    EXPECT_EQ(IntervalsConfig::production().settingsUrl(),
              QUrl(QStringLiteral("https://intervals.icu/settings")));
    EXPECT_EQ(IntervalsConfig::production().hostName(), QStringLiteral("intervals.icu"));
    // HTTPS is accepted for other hosts too; plain HTTP only for the loopback address and
    // localhost, with any port.
    for (const char *allowed :
         {"https://intervals.example", "http://127.0.0.1:8080", "http://localhost:9"})
        EXPECT_TRUE(IntervalsConfig::forSite(QUrl(QString::fromLatin1(allowed)))) << allowed;
    // Each address breaks one rule: plain HTTP to a remote host, a scheme other than HTTP even
    // though the host is loopback, a path after the host, a user and password in the address, and
    // text that is no address.
    for (const char *refused : {"http://intervals.icu",
                                "ftp://127.0.0.1",
                                "https://a.b/api",
                                "https://user:pw@a.b",
                                "not a url"})
        EXPECT_FALSE(IntervalsConfig::forSite(QUrl(QString::fromLatin1(refused)))) << refused;
}

} // namespace
} // namespace tavrolo::intervals
