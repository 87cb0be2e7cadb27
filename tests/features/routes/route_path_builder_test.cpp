/*
 * Tests the ways of turning waypoints into a path: a direct request to OpenRouteService, a request
 * through the app's backend, and the plain straight line. A fake HTTP server plays both services;
 * answers are queued before a build and the recorded requests are inspected after it. The two
 * online builders differ on failure: the direct one returns an error, whereas the backend one
 * returns the waypoints with a warning. The selection tests at the end show which builder is
 * chosen as settings, client and session come and go in a registry.
 */
#include "authentication/backend_client.h"
#include "authentication/fake_auth_repository.h"
#include "features/routes/backend_route_path_builder.h"
#include "features/routes/open_route_service_route_path_builder.h"
#include "features/routes/route_geojson.h"
#include "features/routes/select_route_path_builder.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::routes {
namespace {

using tavrolo::testing::awaitTask;
using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::ScriptedResponse;
using Json = nlohmann::ordered_json;

// Latitude comes first here, while the JSON sent and received puts longitude first; the expected
// bodies below depend on that swap.
const std::vector<RoutePointInput> twoWaypoints{{60.1, 24.9, std::nullopt},
                                                {60.2, 25.0, std::nullopt}};
// The second position has no third number and the last elevation is an integer, so the answer
// covers both a missing height and a conversion to double.
const QByteArray routedAnswer =
    R"({"type":"FeatureCollection","features":[{"type":"Feature","geometry":{"type":"LineString",
        "coordinates":[[24.9,60.1,12.5],[24.95,60.15],[25.0,60.2,14]]}}]})";

// Returns the settings it was built with, so that a test can register any combination as the
// source the selection reads.
class FixedSettings final : public OpenRouteServiceSettingsSource
{
public:
    explicit FixedSettings(OpenRouteServiceSettings settings)
        : m_settings(std::move(settings))
    {}

    OpenRouteServiceSettings openRouteServiceSettings() const override { return m_settings; }

private:
    OpenRouteServiceSettings m_settings;
};

OpenRouteServiceSettings localSettings(const FakeHttpServer &server, const QString &key = "k-123")
{
    // The slash added at the end must disappear again, or the request path would begin with two
    // slashes.
    return {true, key, server.baseUrl().toString() + u'/'};
}

// Awaits the task before returning, so the builder passed by reference only has to live as long as
// this call. Waypoints default to the valid pair, for tests that are about something else.
RoutePathBuildOutcome build(RoutePathBuilder &builder,
                            const char *sport,
                            std::vector<RoutePointInput> waypoints = twoWaypoints)
{
    return awaitTask(builder.buildPath(QString::fromLatin1(sport), std::move(waypoints)));
}

TEST(RouteGeoJsonTest, ReadsTheFirstFeaturesLine)
{
    const auto routed = parseGeoJsonResponse(Json::parse(routedAnswer.toStdString()));
    ASSERT_TRUE(routed);
    // Each position is turned round to latitude first; the missing height becomes nullopt and not
    // 0, and the integer 14 becomes 14.0.
    EXPECT_EQ(routed.value(),
              (RoutePathBuildResult{
                  {{60.1, 24.9, 12.5}, {60.15, 24.95, std::nullopt}, {60.2, 25.0, 14.0}},
                  RoutePathBuildSource::OpenRouteService,
                  std::nullopt}));

    // Each answer gets a little further than the one before: no features, a feature that is not an
    // object, a line of one point, a position of one number. The last shows that a number given as
    // a string is refused, not converted.
    const std::vector<std::pair<const char *, const char *>> failures{
        {R"([])", "OpenRouteService response had no route."},
        {R"({"features":[]})", "OpenRouteService response had no route."},
        {R"({"features":[3]})", "OpenRouteService route format is invalid."},
        {R"({"features":[{"geometry":{"coordinates":[[1,2]]}}]})",
         "OpenRouteService route has too few points."},
        {R"({"features":[{"geometry":{"coordinates":[[1,2],[3]]}}]})",
         "OpenRouteService coordinate is invalid."},
        {R"({"features":[{"geometry":{"coordinates":[[1,2],[3,"4"]]}}]})",
         "OpenRouteService coordinate is not a number."},
    };
    for (const auto &[answer, message] : failures) {
        const auto result = parseGeoJsonResponse(Json::parse(answer));
        ASSERT_FALSE(result) << answer;
        EXPECT_EQ(result.error().message, QString::fromLatin1(message)) << answer;
    }
}

TEST(OpenRouteServiceBuilderTest, ProfilesOfSportTypes)
{
    // Case and outer blanks are ignored, and several spellings lead to one profile. A sport
    // without a profile gives nullopt, which the builder answers with a manual path.
    const std::vector<std::pair<const char *, std::optional<QString>>> cases{
        {"Running", QStringLiteral("foot-walking")},
        {" run ", QStringLiteral("foot-walking")},
        {"walk", QStringLiteral("foot-walking")},
        {"Hiking", QStringLiteral("foot-hiking")},
        {"BIKE", QStringLiteral("cycling-regular")},
        {"biking", QStringLiteral("cycling-regular")},
        {"other", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[sport, profile] : cases)
        EXPECT_EQ(OpenRouteServiceRoutePathBuilder::profileForSportType(QString::fromLatin1(sport)),
                  profile)
            << sport;
}

TEST(OpenRouteServiceBuilderTest, PostsWaypointsLongitudeFirstWithTheKey)
{
    FakeHttpServer server;
    server.enqueue(ScriptedResponse::json(200, routedAnswer));
    // The blanks around the key must be trimmed before it goes into the header.
    OpenRouteServiceRoutePathBuilder builder(localSettings(server, "  k-123 "));
    const auto routed = build(builder, "Running");
    ASSERT_TRUE(routed) << routed.error().message.toStdString();
    EXPECT_EQ(routed.value().source, RoutePathBuildSource::OpenRouteService);
    // Three points return for two waypoints, which proves that the answer's line is used and not
    // the input.
    EXPECT_EQ(routed.value().coordinates.size(), 3U);

    ASSERT_EQ(server.requests().size(), 1U);
    const auto &request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path(), QStringLiteral("/v2/directions/foot-walking/geojson"));
    // The service takes the bare key, without the Bearer prefix that the backend requests carry.
    EXPECT_EQ(request.header("Authorization"), "k-123");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    // Parsing both sides makes white space irrelevant, but ordered_json still compares the members
    // in their order.
    EXPECT_EQ(Json::parse(request.body.toStdString()),
              Json::parse(R"({"coordinates":[[24.9,60.1],[25.0,60.2]],"elevation":true})"));
}

TEST(OpenRouteServiceBuilderTest, SendsNothingWhenItCannotRoute)
{
    // One server is shared by the cases, so a single check at the end covers them all.
    FakeHttpServer server;

    struct Case
    {
        const char *name;
        OpenRouteServiceSettings settings;
        const char *sport;
        std::vector<RoutePointInput> waypoints;
        const char *warning;
    };

    // Each case breaks one condition and leaves the rest valid. An unknown sport, a disabled
    // service and a blank key share one warning; too few waypoints has its own.
    const std::vector<Case> cases{
        {"one waypoint",
         localSettings(server),
         "Running",
         {twoWaypoints.front()},
         tooFewWaypointsWarning},
        {"a sport without profile",
         localSettings(server),
         "other",
         twoWaypoints,
         routingNotConfiguredWarning},
        {"disabled",
         {false, "k", server.baseUrl().toString()},
         "Running",
         twoWaypoints,
         routingNotConfiguredWarning},
        {"blank key",
         localSettings(server, "  "),
         "Running",
         twoWaypoints,
         routingNotConfiguredWarning},
    };
    for (const Case &c : cases) {
        OpenRouteServiceRoutePathBuilder builder(c.settings);
        const auto result = build(builder, c.sport, c.waypoints);
        ASSERT_TRUE(result) << c.name;
        // Not being able to route is a success here: the waypoints come back as a manual path that
        // carries the warning.
        EXPECT_EQ(result.value(), manualPath(c.waypoints, QString::fromLatin1(c.warning)))
            << c.name;
    }
    // The results alone would not show whether a request went out first; the empty record does.
    EXPECT_TRUE(server.requests().empty());
}

TEST(OpenRouteServiceBuilderTest, FailuresAreErrorsAndNeverShowTheKey)
{
    FakeHttpServer server;
    // Five answers are queued for five builds and used up in order. The first repeats the key in
    // its body, so an error that quoted the answer would give the key away.
    server.enqueue(ScriptedResponse::json(403, R"({"error":"bad key k-123"})"));
    server.enqueue(ScriptedResponse::json(200, R"({"features":[]})"));
    server.enqueue(ScriptedResponse::text(200, "not json"));
    // An answer nested beyond the client's limit, also where it is not labelled JSON, is none.
    const QByteArray deep = R"({"type":"FeatureCollection","features":[{"geometry":{"x":)"
                            + QByteArray(200'000, '[') + QByteArray(200'000, ']') + "}}]}";
    server.enqueue(ScriptedResponse::json(200, deep));
    server.enqueue(ScriptedResponse::text(200, deep));
    // Must exist before the first build, or that build's messages would escape the check.
    tavrolo::testing::LogCapture log;
    OpenRouteServiceRoutePathBuilder builder(localSettings(server));
    for (int i = 0; i < 5; ++i) {
        const auto result = build(builder, "cycling");
        ASSERT_FALSE(result) << i;
        EXPECT_FALSE(result.error().message.contains(QStringLiteral("k-123"))) << i;
    }
    // One request for each build: a failed answer is not tried again.
    EXPECT_EQ(server.requests().size(), 5U);
    // A key can surface in the log as well as in the returned error, so both are searched.
    EXPECT_FALSE(log.messages().join(u'\n').contains(QStringLiteral("k-123")));
    EXPECT_FALSE(log.errors().contains(QStringLiteral("k-123")));
}

TEST(OpenRouteServiceBuilderTest, TheKeyTravelsOnlyOverHttpsOrLoopback)
{
    // Unencrypted HTTP to a remote host, another scheme even though it points to loopback, and
    // text that is no address at all. The remaining tests reach the fake server over plain HTTP,
    // which is the loopback exception at work.
    for (const char *address : {"http://routing.example.org", "ftp://127.0.0.1", "not a url"}) {
        OpenRouteServiceRoutePathBuilder plain({true, "k-123", QString::fromLatin1(address)});
        const auto refused = build(plain, "Running");
        ASSERT_FALSE(refused) << address;
        EXPECT_EQ(refused.error().message,
                  QStringLiteral("The OpenRouteService address must use https"))
            << address;
    }

    // A blank address stands for the public service.
    OpenRouteServiceRoutePathBuilder defaults({true, "k", "  "});
    EXPECT_EQ(defaults.settings().normalizedBaseUrl(),
              QStringLiteral("https://api.openrouteservice.org"));
    // Outer blanks and the final slash go while the path stays, so a self-hosted service may live
    // below a prefix.
    EXPECT_EQ((OpenRouteServiceSettings{true, "k", " https://x.org/ors/ "}).normalizedBaseUrl(),
              QStringLiteral("https://x.org/ors"));
}

ScriptedResponse dropped()
{
    // Scripts a connection that closes without an answer, so the client sees a transport failure
    // and no status code.
    ScriptedResponse response;
    response.dropConnection = true;
    return response;
}

// Gives the backend builder a real client that talks to the fake server and takes its token from a
// fake signed-in user.
class BackendBuilderTest : public ::testing::Test
{
protected:
    BackendBuilderTest()
    {
        // The token has to match the Bearer header expected below. The repository stays shared
        // with the client, so a test can change the session later through m_auth.
        m_auth->session = authentication::AuthSession{QStringLiteral("token-1"), std::nullopt};
        m_client = authentication::createTavroloBackendClient(
            std::make_shared<http::RequestLogProvider>(), m_auth, m_server.baseUrl(), nullptr);
    }

    // Declared first and therefore destroyed last, so the server is still there while the client
    // is torn down.
    FakeHttpServer m_server;
    std::shared_ptr<authentication::testing::FakeAuthRepository> m_auth =
        std::make_shared<authentication::testing::FakeAuthRepository>();
    std::shared_ptr<http::HttpClient> m_client;
};

TEST_F(BackendBuilderTest, PostsSportAndCoordinatesAndReadsTheRoute)
{
    m_server.enqueue(ScriptedResponse::json(200, routedAnswer));
    BackendRoutePathBuilder builder(m_client);
    // The sport travels as it is typed; unlike the direct builder, this one maps no profile and
    // leaves that to the backend.
    const auto routed = build(builder, "Trail Running");
    ASSERT_TRUE(routed);
    // The source names the service that computed the route, even though the backend passed it on.
    EXPECT_EQ(routed.value().source, RoutePathBuildSource::OpenRouteService);
    const auto requests = m_server.requestsTo(QStringLiteral("/api/routing/directions"));
    ASSERT_EQ(requests.size(), 1U);
    // The builder is given nothing but the client, so the token must come from the client's
    // repository.
    EXPECT_EQ(requests.front().header("Authorization"), "Bearer token-1");
    EXPECT_EQ(
        Json::parse(requests.front().body.toStdString()),
        Json::parse(R"({"sportType":"Trail Running","coordinates":[[24.9,60.1],[25.0,60.2]]})"));
}

TEST_F(BackendBuilderTest, FailedRequestsGiveTheManualPathWithAWarning)
{
    struct Case
    {
        ScriptedResponse answer;
        const char *warning;
    };

    // A known error code decides the warning. For an unsupported sport the server's own text goes
    // before the fixed one. Without a code the text is shown for status 422 but not for 400, which
    // gets the general fallback, as do an empty 500 and a dropped connection.
    const std::vector<Case> cases{
        {ScriptedResponse::json(429, R"({"errorCode":"routingQuotaExceeded"})"),
         "Daily routing limit reached. Try again tomorrow."},
        {ScriptedResponse::json(503, R"({"errorCode":"routingNotConfigured"})"),
         "Routing is currently unavailable."},
        {ScriptedResponse::json(400, R"({"errorCode":"unsupportedSportType","error":"No swims"})"),
         "No swims"},
        {ScriptedResponse::json(400, R"({"errorCode":"unsupportedSportType"})"),
         "This sport type does not support routing."},
        {ScriptedResponse::json(422, R"({"error":"Too far apart"})"), "Too far apart"},
        {ScriptedResponse::json(400, R"({"error":"Too far apart"})"), manualFallbackWarning},
        {ScriptedResponse::text(500, ""), manualFallbackWarning},
        {dropped(), manualFallbackWarning},
    };
    BackendRoutePathBuilder builder(m_client);
    for (const Case &c : cases) {
        m_server.enqueue(c.answer);
        const auto result = build(builder, "Running");
        // The failed request is no error to the caller: the route can still be drawn from the
        // waypoints.
        ASSERT_TRUE(result) << c.warning;
        EXPECT_EQ(result.value(), manualPath(twoWaypoints, QString::fromLatin1(c.warning)));
    }
}

TEST_F(BackendBuilderTest, ARoutedAnswerWithoutRouteIsAnError)
{
    // Status 200 promises a route, so an answer without one is reported as an error and not
    // covered by the manual path.
    m_server.enqueue(ScriptedResponse::json(200, R"({"features":[]})"));
    BackendRoutePathBuilder builder(m_client);
    const auto result = build(builder, "Running");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, QStringLiteral("OpenRouteService response had no route."));
    // A single waypoint succeeds without asking the server, which is why the count below stays at
    // one.
    EXPECT_TRUE(build(builder, "Running", {twoWaypoints.front()}));
    EXPECT_EQ(m_server.requests().size(), 1U);
}

// Uses its own registry in place of the process-wide one, so entries can be added and removed
// without touching other tests.
class SelectBuilderTest : public BackendBuilderTest
{
protected:
    template<typename Expected>
    void expectChoice(bool trailRouting)
    {
        // Selects afresh on each call, so a test can alter the registry or the session between two
        // checks.
        const RoutePathBuilderSelection selection = selectRoutePathBuilder(m_registry);
        // The cast gives null for any other builder type, so this checks the concrete class behind
        // the interface.
        EXPECT_NE(dynamic_cast<Expected *>(selection.builder.get()), nullptr);
        EXPECT_EQ(selection.trailRoutingAvailable, trailRouting);
    }

    runtime::ServiceRegistry m_registry;
};

TEST_F(SelectBuilderTest, OpenRouteServiceWithAKeyWinsThenTheBackendThenTheStraightLine)
{
    // With nothing registered the straight line is what remains, and trail routing is reported as
    // unavailable.
    expectChoice<StraightLineRoutePathBuilder>(false);
    m_registry.put<authentication::AuthRepository>(m_auth);
    m_registry.put<http::HttpClient>(m_client);
    expectChoice<BackendRoutePathBuilder>(true);

    // A key of blanks counts as no key, so the choice must stay with the backend.
    m_registry.put<OpenRouteServiceSettingsSource>(
        std::make_shared<FixedSettings>(localSettings(m_server, "   ")));
    expectChoice<BackendRoutePathBuilder>(true);
    // Only the session changes; the client stays registered. The backend needs a signed-in user,
    // and the selection has to look at the session anew each time.
    m_auth->session.reset();
    expectChoice<StraightLineRoutePathBuilder>(false);

    // Takes out the source with the blank key before the one with a real key goes in.
    m_registry.remove<OpenRouteServiceSettingsSource>();
    m_registry.put<OpenRouteServiceSettingsSource>(
        std::make_shared<FixedSettings>(localSettings(m_server)));
    // Brings the backend back into play; otherwise the next check would not show that the direct
    // service goes before it.
    m_auth->session = authentication::AuthSession{QStringLiteral("token-1"), std::nullopt};
    expectChoice<OpenRouteServiceRoutePathBuilder>(true);

    m_server.enqueue(ScriptedResponse::json(200, routedAnswer));
    // Runs the chosen builder once to prove that the registered address and key reached it.
    // Choosing sends no request, so the first one recorded belongs to this build.
    const auto routed = build(*selectRoutePathBuilder(m_registry).builder, "Hiking");
    ASSERT_TRUE(routed);
    EXPECT_EQ(m_server.requests().front().path(),
              QStringLiteral("/v2/directions/foot-hiking/geojson"));
}

TEST(StraightLineBuilderTest, GivesTheWaypointsBack)
{
    StraightLineRoutePathBuilder builder;
    // The path equals the waypoints and carries no warning, because here the straight line is the
    // intended result and not a fallback.
    EXPECT_EQ(build(builder, "Running").value(), manualPath(twoWaypoints, std::nullopt));
}

} // namespace
} // namespace tavrolo::routes
