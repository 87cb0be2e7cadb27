/*
 * Checks how a saved route becomes a Garmin course: first the mapping to JSON by itself, then the
 * export service with a scripted backend and a database. An export refuses unusable routes, then
 * creates a course or updates the one named by the route's course id, and makes a new one if that
 * is gone. Tests compare the returned result with the requests sent and with the row read back,
 * since a new id must reach the row while a failed export must leave its id alone.
 */
#include "authentication/backend_client.h"
#include "authentication/fake_auth_repository.h"
#include "data/database/tavrolo_database.h"
#include "features/planning/garmin/garmin_course.h"
#include "features/planning/garmin/garmin_course_export_service.h"
#include "features/routes/route_data_access.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

namespace tavrolo::planning {
namespace {

using database::SavedRoute;
using Json = nlohmann::ordered_json;
using samplestore::RoutePoint;
using tavrolo::testing::awaitTask;
using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::ScriptedResponse;

// An update uses this path plus a slash and the course id.
const QString kCreate = QStringLiteral("/api/garmin/course-api/course");

// The longitude is the same for each point because these tests look at elevation and distance
// only. The distance is given and not computed, so it may be left out.
RoutePoint point(double latitude,
                 std::optional<double> elevation,
                 std::optional<double> distance = std::nullopt)
{
    return {.latitude = latitude,
            .longitude = 24.9,
            .elevation = elevation,
            .distanceFromStart = distance};
}

// The fixed id is the one stored() reads back. Both timestamps are equal and lie in the past, so a
// later write that renews updatedAt can be told from no write at all.
SavedRoute lakeLoop(std::optional<QString> courseId = std::nullopt)
{
    SavedRoute route;
    route.id = QStringLiteral("route-1");
    route.name = QStringLiteral("Lake loop");
    route.sportType = QStringLiteral("Running");
    route.routeHash = QStringLiteral("hash");
    route.totalDistance = 5200.0;
    route.garminCourseId = std::move(courseId);
    route.createdAt = common::DateTime::fromSecondsSinceEpoch(1'700'000'000);
    route.updatedAt = route.createdAt;
    return route;
}

// The climb from 10 to 14 gives an elevation gain of 4, and the last distance equals the route's
// total of 5200.
std::vector<RoutePoint> twoPoints()
{
    return {point(60.1, 10.0, 0.0), point(60.2, 14.0, 5200.0)};
}

TEST(GarminCourseMapperTest, MapsSportDistanceAndElevationGain)
{
    struct SportCase
    {
        const char *text;
        const char *sent;
    };

    // Letter case is ignored but the whole text has to match: "Trail Running" contains a known
    // sport and still becomes OTHER, as does a sport with no counterpart.
    const SportCase sports[] = {{"running", "RUNNING"},
                                {"Run", "RUNNING"},
                                {"Trail Running", "OTHER"},
                                {"BIKE", "CYCLING"},
                                {"biking", "CYCLING"},
                                {"Hike", "HIKING"},
                                {"swimming", "OTHER"}};
    for (const auto &sport : sports) {
        SCOPED_TRACE(sport.text);
        SavedRoute route = lakeLoop();
        route.sportType = QString::fromLatin1(sport.text);
        const auto course = GarminCourseMapper::routeToGarminCourse(route, twoPoints());
        EXPECT_EQ(course.toJson()["sportType"], sport.sent);
    }

    // A descent adds nothing and a point without elevation is skipped, not taken as zero.
    SavedRoute computed = lakeLoop();
    computed.totalDistance.reset();
    const std::vector<RoutePoint> climbs = {
        point(1, 100.0), point(2, std::nullopt), point(3, 105.0), point(4, 103.0), point(5, 110.0)};
    const Json json = GarminCourseMapper::routeToGarminCourse(computed, climbs).toJson();
    // From 100 to 105 adds 5, the drop to 103 adds nothing and the rise to 110 adds 7, which makes
    // 12. Taking the missing elevation as zero would add a false climb of 105.
    EXPECT_EQ(json["elevationGainInMeters"], 12.0);
    // Neither a total distance nor a last point's distance: 0.
    EXPECT_EQ(json["distanceInMeters"], 0.0);
    // Missing values are left out of the point altogether, not sent as null.
    EXPECT_FALSE(json["coursePoints"][1].contains("elevation"));
    EXPECT_FALSE(json["coursePoints"][0].contains("distanceFromStart"));

    // Without a total distance the last point's distance counts; no climb leaves the gain out.
    const std::vector<RoutePoint> flat = {point(1, 50.0, 0.0), point(2, 40.0, 830.5)};
    const Json level = GarminCourseMapper::routeToGarminCourse(computed, flat).toJson();
    EXPECT_EQ(level["distanceInMeters"], 830.5);
    // The only change is from 50 down to 40, so the gain is absent, not zero. The distance differs
    // in this: it is sent even when it is 0.
    EXPECT_FALSE(level.contains("elevationGainInMeters"));
    // Json keeps keys in the order they were added, so this comparison covers the order of the
    // fields as well as their presence.
    std::vector<std::string> keys;
    for (const auto &[key, value] : level.items())
        keys.push_back(key);
    EXPECT_EQ(
        keys,
        (std::vector<std::string>{"courseName", "sportType", "coursePoints", "distanceInMeters"}));

    // The mapper throws on an empty list of points, whereas the export service answers with a
    // failed result and sends nothing.
    EXPECT_THROW((void)GarminCourseMapper::routeToGarminCourse(lakeLoop(), {}),
                 std::invalid_argument);
}

// The export over the shared backend client against a scripted backend and a stored route.
class GarminCourseExportTest : public ::testing::Test
{
protected:
    // Runs after m_service has been built from a still empty registry, so the service has to find
    // the client at the time of the export.
    GarminCourseExportTest()
    {
        m_auth->session = authentication::AuthSession{QStringLiteral("token-1"), std::nullopt};
        m_registry.put<http::HttpClient>(authentication::createTavroloBackendClient(
            std::make_shared<http::RequestLogProvider>(), m_auth, m_server.baseUrl(), nullptr));
    }

    // Writes each column, so a second call for the same id replaces the stored row.
    void store(const SavedRoute &route)
    {
        awaitTask(m_database->upsert(database::SavedRoutesCompanion::wholeRow(route)));
    }

    // Uses EXPECT because ASSERT cannot return from a function with a result. If the row is
    // missing, the test is marked as failed and continues with an empty route.
    [[nodiscard]] SavedRoute stored()
    {
        auto row = awaitTask(routes::getSavedRouteById(*m_database, QStringLiteral("route-1")));
        EXPECT_TRUE(row.has_value());
        return row.value_or(SavedRoute{});
    }

    // Takes the route as the caller holds it, which may differ from the stored row. Several tests
    // rely on that difference.
    routes::GarminCourseExportResult exportRoute(SavedRoute route,
                                                 std::vector<RoutePoint> points = twoPoints())
    {
        return awaitTask(m_service.exportRoute(m_database, std::move(points), std::move(route)));
    }

    [[nodiscard]] std::vector<QString> calls() const
    {
        std::vector<QString> seen;
        for (const auto &request : m_server.requests())
            seen.push_back(QString::fromLatin1(request.method) + u' ' + request.path());
        return seen;
    }

    // Declared before m_database, so it is set up first and torn down last.
    tavrolo::testing::TempAppFolder m_folder;
    FakeHttpServer m_server;
    tavrolo::testing::LogCapture m_logs;
    std::shared_ptr<authentication::testing::FakeAuthRepository> m_auth =
        std::make_shared<authentication::testing::FakeAuthRepository>();
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    TavroloGarminCourseExportService m_service{m_registry};
};

TEST_F(GarminCourseExportTest, RefusesARouteWithoutPointsNameOrSportBeforeAnyRequest)
{
    SavedRoute blankName = lakeLoop();
    // A name made of spaces counts as missing, so a plain check for an empty string would not be
    // enough.
    blankName.name = QStringLiteral("  ");
    SavedRoute noSport = lakeLoop();
    noSport.sportType = QString();
    const std::pair<SavedRoute, std::vector<RoutePoint>> refused[] = {
        {blankName, twoPoints()}, {noSport, twoPoints()}, {lakeLoop(), {}}};
    for (const auto &[route, points] : refused) {
        const auto result = exportRoute(route, points);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(
            result.error,
            QStringLiteral("Route cannot be exported: missing GPS points, name, or sport type"));
    }
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(GarminCourseExportTest, ANewCourseIdIsStoredWithoutUndoingEditsMadeMeanwhile)
{
    const SavedRoute read = lakeLoop();
    // The route is renamed while its export is on its way.
    SavedRoute renamed = read;
    renamed.name = QStringLiteral("Lake loop, long");
    // The database now holds the new name while the export below still works with the older copy.
    store(renamed);
    m_server.enqueue(ScriptedResponse::json(201, R"({"courseId":"abc"})"));

    const auto result = exportRoute(read);

    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.garminCourseId, QStringLiteral("abc"));
    EXPECT_EQ(calls(), (std::vector<QString>{u"POST " + kCreate}));
    const auto &request = m_server.requests()[0];
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    const Json body = Json::parse(request.body.toStdString());
    // The request carries the name from the copy that was passed in, not the one in the database.
    EXPECT_EQ(body["courseName"], "Lake loop");
    EXPECT_EQ(body["sportType"], "RUNNING");
    EXPECT_EQ(body["distanceInMeters"], 5200.0);
    EXPECT_EQ(body["elevationGainInMeters"], 4.0);
    const SavedRoute after = stored();
    // The id and a newer updatedAt arrive in the row, and the new name survives. Writing the whole
    // of the exported copy back would restore the old name.
    EXPECT_EQ(after.garminCourseId, QStringLiteral("abc"));
    EXPECT_EQ(after.name, QStringLiteral("Lake loop, long"));
    EXPECT_GT(after.updatedAt, read.updatedAt);
}

TEST_F(GarminCourseExportTest, AStoredCourseIsUpdatedInPlaceOrRecreatedOnceWhenGone)
{
    // An id from the backend is one path segment, whatever it holds.
    const QString storedId = QStringLiteral("c/1 ?x");
    // The slash, the space and the question mark become %2F, %20 and %3F. Left as they are, they
    // would split the path or start a query.
    const QString updatePath = QStringLiteral("/api/garmin/course-api/course/c%2F1%20%3Fx");
    store(lakeLoop(storedId));

    m_server.enqueue(ScriptedResponse::text(204, {}));
    const auto kept = exportRoute(lakeLoop(storedId));
    EXPECT_TRUE(kept.success);
    EXPECT_EQ(kept.garminCourseId, storedId);
    EXPECT_EQ(calls(), (std::vector<QString>{u"PUT " + updatePath}));
    // The id did not change, so the row is not written and keeps its old timestamp.
    EXPECT_EQ(stored().updatedAt, lakeLoop().updatedAt);

    // The 404 answers the update and the second answer goes to the create that follows it.
    m_server.enqueue(ScriptedResponse::json(404, "{}"));
    m_server.enqueue(ScriptedResponse::json(200, R"({"courseId":"fresh"})"));
    const auto recreated = exportRoute(lakeLoop(storedId));
    EXPECT_TRUE(recreated.success);
    EXPECT_EQ(recreated.garminCourseId, QStringLiteral("fresh"));
    // Requests add up over the test: the first PUT is from the update that succeeded, the last two
    // belong to this export.
    EXPECT_EQ(
        calls(),
        (std::vector<QString>{u"PUT " + updatePath, u"PUT " + updatePath, u"POST " + kCreate}));
    EXPECT_EQ(stored().garminCourseId, QStringLiteral("fresh"));

    // Gone again and the new course has no id: the stored id stays.
    m_server.enqueue(ScriptedResponse::json(404, "{}"));
    m_server.enqueue(ScriptedResponse::json(201, R"({"courseId":null})"));
    const auto lost = exportRoute(lakeLoop(QStringLiteral("fresh")));
    // Without a new id the export fails even though the create was answered with 201. The stored
    // id is neither cleared nor replaced.
    EXPECT_FALSE(lost.success);
    EXPECT_EQ(lost.error, QStringLiteral("Failed to recreate course in Garmin Connect"));
    // Three requests from before plus one PUT and one POST. The failed recreation is not tried
    // again.
    EXPECT_EQ(m_server.requests().size(), 5U);
    EXPECT_EQ(stored().garminCourseId, QStringLiteral("fresh"));
}

TEST_F(GarminCourseExportTest, FailedCallsGiveTheirTextsAndKeepTheRow)
{
    struct Case
    {
        ScriptedResponse response;
        const char *error;
    };

    // These routes have no course id, so each row answers a create. That is why the 404 gives a
    // text here and does not start a recreation, and why 409 shows the general message. The last
    // row is a 200 whose id is a number where text is expected, which is treated like a failed
    // connection.
    const Case cases[] = {
        {ScriptedResponse::json(400, "{}"),
         "Invalid course data sent to Garmin. Please check your course structure."},
        {ScriptedResponse::json(401, "{}"),
         "Garmin authentication expired. Please reconnect your Garmin account."},
        {ScriptedResponse::json(404, "{}"),
         "Course not found in Garmin Connect. It may have been deleted."},
        {ScriptedResponse::json(412, "{}"),
         "Missing course export permissions. Please grant Garmin Connect course access."},
        {ScriptedResponse::json(429, "{}"),
         "Too many requests to Garmin. Please wait a few minutes and try again."},
        {ScriptedResponse::json(409, "{}"),
         "Failed to sync course to Garmin Connect. Please try again later."},
        {ScriptedResponse::json(503, "{}"), "Network error while creating course"},
        {ScriptedResponse::json(200, R"({"courseId":17})"), "Network error while creating course"},
    };
    store(lakeLoop());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error);
        m_server.enqueue(c.response);
        const auto result = exportRoute(lakeLoop());
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.error, QString::fromLatin1(c.error));
        // Read back after each failure, so a row that wrongly stored an id is caught at the case
        // that caused it.
        EXPECT_EQ(stored().garminCourseId, std::nullopt);
    }
    EXPECT_TRUE(m_logs.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("Failed to create Garmin course: 401 - Garmin "
                                             "authentication expired. Please reconnect your "
                                             "Garmin account.")));
    // The id on the passed route selects an update, although the stored row has none. A 500 is
    // reported as a network failure and, unlike a 404, does not lead to a new course.
    m_server.enqueue(ScriptedResponse::json(500, "{}"));
    EXPECT_EQ(exportRoute(lakeLoop(QStringLiteral("c1"))).error,
              QStringLiteral("Network error while updating course"));
}

} // namespace
} // namespace tavrolo::planning
