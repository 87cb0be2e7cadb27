/*
 * Checks the Garmin workout and schedule calls from the service down to the HTTP requests, with a
 * scripted server as the backend. A test queues answers in the order the service will ask for
 * them, runs a call to its end with awaitTask, then compares the result, the recorded requests
 * and, in places, the log. Listing and deleting report failure by throwing GarminApiException,
 * creating or updating a workout by an empty optional, and scheduling by a result object. Queue
 * order therefore matters: one request more or less shifts the later answers onto the wrong calls.
 */
#include "features/planning/garmin/garmin_api_service.h"

#include "authentication/backend_client.h"
#include "authentication/fake_auth_repository.h"
#include "features/planning/garmin/garmin_template_export_service.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::planning {
namespace {

using Json = nlohmann::ordered_json;
using tavrolo::testing::awaitTask;
using tavrolo::testing::FakeHttpServer;
using tavrolo::testing::RecordedRequest;
using tavrolo::testing::ScriptedResponse;

const QString kWorkouts = QStringLiteral("/api/garmin/workout-api/workout");
// Ends in a slash because the POST that creates a schedule goes to exactly this path, while a
// delete appends the schedule id to it.
const QString kSchedules = QStringLiteral("/api/garmin/workout-api/schedule/");

// The id is text, as the template keeps it, so tests can pass one that is absent, empty or not a
// number. No workout steps are set.
TrainingSessionTemplate easyRun(std::optional<QString> garminId)
{
    return {.id = QStringLiteral("easy"),
            .title = QStringLiteral("Easy run"),
            .workoutType = WorkoutType::run,
            .garminWorkoutId = std::move(garminId)};
}

// The late hour makes the local and the UTC date differ west of Greenwich: at UTC-5, 23:30 on 5
// March is 04:30 on 6 March in UTC. A body built from the UTC date would fail there.
PlannedTrainingSession plannedOn5March()
{
    return {.id = QStringLiteral("plan-1"),
            .templateId = QStringLiteral("easy"),
            .scheduledDate = common::DateTime::local(2025, 3, 5, 23, 30)};
}

// Ends the connection without any HTTP answer, which is a different failure from an error status.
ScriptedResponse dropped()
{
    ScriptedResponse response;
    response.dropConnection = true;
    return response;
}

// The service over the shared backend client, its statuses below 500 answers, against a
// scripted backend.
class GarminApiServiceTest : public ::testing::Test
{
protected:
    GarminApiServiceTest()
    {
        // The client reads its token through this repository, and the listing test expects the
        // same text back in the Authorization header.
        m_auth->session = authentication::AuthSession{QStringLiteral("token-1"), std::nullopt};
        m_registry.put<http::HttpClient>(authentication::createTavroloBackendClient(
            std::make_shared<http::RequestLogProvider>(), m_auth, m_server.baseUrl(), nullptr));
    }

    // "METHOD path" of every request so far.
    [[nodiscard]] std::vector<QString> calls() const
    {
        std::vector<QString> seen;
        for (const auto &request : m_server.requests())
            seen.push_back(QString::fromLatin1(request.method) + u' ' + request.path());
        return seen;
    }

    // Runs the whole export for plan-1, including any recreation and retry, so one call here may
    // use up to three queued answers.
    GarminApiExportResult schedule(const TrainingSessionTemplate &source)
    {
        return awaitTask(m_api.exportPlannedSession(plannedOn5March(), source));
    }

    // Runs a task that is expected to fail and hands back its exception for inspection. If nothing
    // is thrown, ADD_FAILURE marks the test as failed but does not stop it, and the caller goes on
    // with status -1, which matches no expected status. Exceptions of other types pass through to
    // the test.
    template<typename T>
    GarminApiException failureOf(QCoro::Task<T> task)
    {
        try {
            (void)awaitTask(std::move(task));
        } catch (const GarminApiException &error) {
            return error;
        }
        ADD_FAILURE() << "no GarminApiException";
        return {QString(), -1};
    }

    FakeHttpServer m_server;
    tavrolo::testing::LogCapture m_logs;
    std::shared_ptr<authentication::testing::FakeAuthRepository> m_auth =
        std::make_shared<authentication::testing::FakeAuthRepository>();
    runtime::ServiceRegistry m_registry;
    // Must stay below m_registry, which it is constructed from. At this point the registry is
    // still empty, since the fixture's constructor body adds the client later; the service
    // therefore has to look the client up when a call is made.
    GarminApiService m_api{m_registry};
};

TEST_F(GarminApiServiceTest, ListsWorkoutsWithTheAccountsTokenAndAJsonContentType)
{
    m_server.enqueue(ScriptedResponse::json(
        200, R"([{"workoutId": 1, "workoutName": "Hills", "sport": "RUNNING"},
                 {"workoutId": 2, "workoutName": "Spin", "sport": "CYCLING",
                  "workoutProvider": "Tavrolo"}])"));
    const auto workouts = awaitTask(m_api.getWorkouts());
    ASSERT_EQ(workouts.size(), 2U);
    EXPECT_EQ(workouts[1].workoutName, QStringLiteral("Spin"));
    // The second entry names Tavrolo as its workoutProvider, and this is what marks it as the
    // app's own.
    EXPECT_TRUE(workouts[1].isFromTavrolo());
    ASSERT_EQ(m_server.requests().size(), 1U);
    const auto &request = m_server.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path(), kWorkouts);
    EXPECT_EQ(request.header("Authorization"), "Bearer token-1");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
}

// Sends each answer through the list call and, where it applies, the schedule delete, because the
// two share their status handling but not all of their wording.
TEST_F(GarminApiServiceTest, FailureStatusesGiveTheirTextsAndTransportFailuresTheNetworkText)
{
    struct Case
    {
        ScriptedResponse response;
        // The status the exception should carry. It is 0 when no usable answer arrived, even if
        // the server did send a status, as in the 503 and the malformed 200 rows.
        int status;
        const char *workoutText;
        // Null for rows where only the list call fails: a delete does not need a workout list and
        // takes any 200 as success.
        const char *scheduleText;
    };

    // The 402 row stands for statuses without a text of their own, which fall back to the general
    // "Failed to sync" message.
    const Case cases[] = {
        {ScriptedResponse::json(400, "{}"),
         400,
         "Invalid workout data sent to Garmin. Please check your workout structure.",
         "Invalid schedule data sent to Garmin. Please check your workout structure."},
        {ScriptedResponse::json(401, "{}"),
         401,
         "Garmin authentication expired. Please reconnect your Garmin account.",
         "Garmin authentication expired. Please reconnect your Garmin account."},
        {ScriptedResponse::json(402, "{}"),
         402,
         "Failed to sync workout to Garmin Connect. Please try again later.",
         "Failed to sync schedule to Garmin Connect. Please try again later."},
        {ScriptedResponse::json(403, "{}"),
         403,
         "Access denied. You may not have permission to create workouts in Garmin Connect.",
         "Access denied. You may not have permission to create schedules in Garmin Connect."},
        {ScriptedResponse::json(404, "{}"),
         404,
         "Garmin service temporarily unavailable. Please try again later.",
         "Garmin service temporarily unavailable. Please try again later."},
        {ScriptedResponse::json(412, "{}"),
         412,
         "Missing workout import permissions. Please grant Garmin Connect workout import access.",
         "Missing workout import permissions. Please grant Garmin Connect workout import access."},
        {ScriptedResponse::json(429, "{}"),
         429,
         "Too many requests to Garmin. Please wait a few minutes and try again.",
         "Too many requests to Garmin. Please wait a few minutes and try again."},
        {ScriptedResponse::json(503, "{}"),
         0,
         "Network error while fetching workouts",
         "Network error while deleting schedule"},
        // An answer of the right status that is no workout list.
        {ScriptedResponse::json(200, R"({"workouts": []})"),
         0,
         "Network error while fetching workouts",
         nullptr},
        {ScriptedResponse::json(200, R"([{"workoutName": 5, "sport": "RUNNING"}])"),
         0,
         "Network error while fetching workouts",
         nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.workoutText);
        m_server.enqueue(c.response);
        const auto listed = failureOf(m_api.getWorkouts());
        EXPECT_EQ(listed.message(), QString::fromLatin1(c.workoutText));
        EXPECT_EQ(listed.statusCode(), c.status);
        if (c.scheduleText == nullptr)
            continue;
        // Queued a second time because the list call above has already used up the first copy.
        m_server.enqueue(c.response);
        const auto deleted = failureOf(m_api.deleteWorkoutSchedule(55));
        EXPECT_EQ(deleted.message(), QString::fromLatin1(c.scheduleText));
        EXPECT_EQ(deleted.statusCode(), c.status);
    }
    // No answer at all (the client's own resend of a dropped request dropped as well).
    m_server.setHandler([](const RecordedRequest &) { return dropped(); });
    // A handler answers here and not the queue, since the number of requests the client makes is
    // its own affair and each of them must be dropped.
    const auto unanswered = failureOf(m_api.deleteWorkout(77));
    EXPECT_EQ(unanswered.message(), QStringLiteral("Network error while deleting workout"));
    EXPECT_EQ(unanswered.statusCode(), 0);
    // Left by the 404 row of the table. The log line carries the schedule id, the status and the
    // user's text, so a failure can be traced to its call.
    EXPECT_TRUE(m_logs.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("Failed to delete schedule 55: 404 - Garmin service "
                                             "temporarily unavailable. Please try again later.")));
}

TEST_F(GarminApiServiceTest, DeletesAnswerTrueBelow300)
{
    // One answer has an empty body and the other an empty object; both count as success, so the
    // body plays no part.
    m_server.enqueue(ScriptedResponse::text(204, {}));
    m_server.enqueue(ScriptedResponse::json(200, "{}"));
    EXPECT_TRUE(awaitTask(m_api.deleteWorkoutSchedule(55)));
    EXPECT_TRUE(awaitTask(m_api.deleteWorkout(77)));
    EXPECT_EQ(calls(),
              (std::vector<QString>{"DELETE /api/garmin/workout-api/schedule/55",
                                    "DELETE /api/garmin/workout-api/workout/77"}));
    EXPECT_EQ(m_server.requests()[1].header("Content-Type"), "application/json");
    // A refused delete throws and does not return false, so callers must be ready for the
    // exception.
    m_server.enqueue(ScriptedResponse::json(404, "{}"));
    EXPECT_EQ(failureOf(m_api.deleteWorkout(77)).message(),
              QStringLiteral("Garmin service temporarily unavailable. Please try again later."));
}

TEST_F(GarminApiServiceTest, CreatesWithoutAnIdAndUpdatesWithOne)
{
    // The answers are used in this order: a create with an id, an update without a body, a create
    // whose id is null, and an update of a workout that is gone.
    m_server.enqueue(ScriptedResponse::json(200, R"({"workoutId": 901})"));
    m_server.enqueue(ScriptedResponse::text(204, {}));
    m_server.enqueue(ScriptedResponse::json(200, R"({"workoutId": null})"));
    m_server.enqueue(ScriptedResponse::json(404, "{}"));
    GarminWorkout workout{.workoutName = QStringLiteral("Hills"),
                          .sport = QStringLiteral("RUNNING")};
    // The backend sends the id as the number 901 and the service returns it as text, the form in
    // which templates store it.
    EXPECT_EQ(awaitTask(m_api.createOrUpdateWorkout(workout)), QStringLiteral("901"));
    workout.workoutId = 77;
    // A 204 has no body to read an id from, so the returned id is the one the workout came in
    // with.
    EXPECT_EQ(awaitTask(m_api.createOrUpdateWorkout(workout)), QStringLiteral("77"));
    workout.workoutId.reset();
    // A 200 whose id is null is no success: the caller has nothing to store and gets an empty
    // optional.
    EXPECT_EQ(awaitTask(m_api.createOrUpdateWorkout(workout)), std::nullopt);
    // A stale id is not recreated here.
    workout.workoutId = 78;
    // The 404 ends in an empty optional and not in an exception, unlike a failed delete.
    EXPECT_EQ(awaitTask(m_api.createOrUpdateWorkout(workout)), std::nullopt);
    EXPECT_EQ(calls(),
              (std::vector<QString>{"POST " + kWorkouts,
                                    "PUT " + kWorkouts + "/77",
                                    "POST " + kWorkouts,
                                    "PUT " + kWorkouts + "/78"}));
    // The id never travels in the body.
    EXPECT_EQ(m_server.requests()[1].body, R"({"workoutName":"Hills","sport":"RUNNING"})");
}

TEST_F(GarminApiServiceTest, SchedulesOnTheSessionsOwnDay)
{
    // A schedule id may come as a bare number or inside an object, and both forms must be read.
    // The third answer has the field but no value.
    m_server.enqueue(ScriptedResponse::json(200, "987"));
    m_server.enqueue(ScriptedResponse::json(200, R"({"scheduleId": 988})"));
    m_server.enqueue(ScriptedResponse::json(200, R"({"scheduleId": null})"));

    const auto first = schedule(easyRun(QStringLiteral("123456")));
    EXPECT_TRUE(first.success);
    EXPECT_EQ(first.scheduleId, QStringLiteral("987"));
    EXPECT_EQ(first.workoutId, QStringLiteral("123456"));
    EXPECT_EQ(schedule(easyRun(QStringLiteral("123456"))).scheduleId, QStringLiteral("988"));
    const auto none = schedule(easyRun(QStringLiteral("123456")));
    // Success depends on having a schedule id, not on the status: this answer was a 200. The
    // workout id is still reported, as the workout itself exists.
    EXPECT_FALSE(none.success);
    EXPECT_EQ(none.errorMessage, QStringLiteral("Failed to create workout schedule"));
    EXPECT_EQ(none.workoutId, QStringLiteral("123456"));
    EXPECT_FALSE(none.scheduleId.has_value());

    ASSERT_EQ(m_server.requestsTo(kSchedules).size(), 3U);
    // 23:30 local on 5 March is still 5 March, whatever the UTC date.
    EXPECT_EQ(m_server.requests()[0].body, R"({"workoutId":123456,"date":"2025-03-05"})");
    EXPECT_EQ(m_server.requests()[0].method, "POST");
}

// A refused schedule is an answer, not a crash: the failure keeps its status and text.
TEST_F(GarminApiServiceTest, ARefusedScheduleAnswersWithItsStatus)
{
    m_server.enqueue(ScriptedResponse::json(401, "{}"));
    m_server.enqueue(ScriptedResponse::json(429, "{}"));
    for (const int status : {401, 429}) {
        SCOPED_TRACE(status);
        const auto refused = schedule(easyRun(QStringLiteral("123")));
        EXPECT_FALSE(refused.success);
        EXPECT_EQ(refused.statusCode, status);
        // The exact wording is left to the table of failure statuses; here it only has to be
        // present.
        EXPECT_FALSE(refused.errorMessage.value_or(QString()).isEmpty());
    }
}

// Covers three ids that cannot be sent: absent, empty and not numeric. The check comes before any
// network traffic, as the empty request list at the end shows.
TEST_F(GarminApiServiceTest, TemplatesWithoutAUsableIdAreNotScheduled)
{
    const auto missing = schedule(easyRun(std::nullopt));
    EXPECT_EQ(missing.errorMessage,
              QStringLiteral("Template is not synced to Garmin. Please save the template first."));
    // An empty string counts as no id and gets the same advice to save the template, while "abc"
    // is reported as invalid together with its value.
    EXPECT_EQ(schedule(easyRun(QString())).errorMessage, missing.errorMessage);
    const auto invalid = schedule(easyRun(QStringLiteral("abc")));
    EXPECT_FALSE(invalid.success);
    EXPECT_EQ(invalid.errorMessage, QStringLiteral("Invalid Garmin workout ID: abc"));
    EXPECT_TRUE(m_server.requests().empty());
}

// Follows the recovery path: the 404 on the schedule leads to a new workout made from the
// template, then to a second schedule call.
TEST_F(GarminApiServiceTest, AWorkoutGoneFromGarminIsRecreatedAndScheduledOnce)
{
    m_server.enqueue(ScriptedResponse::json(404, "{}"));
    m_server.enqueue(ScriptedResponse::json(200, R"({"workoutId": 555})"));
    m_server.enqueue(ScriptedResponse::json(200, "321"));
    const auto recreated = schedule(easyRun(QStringLiteral("123")));
    EXPECT_TRUE(recreated.success);
    // The result carries the new id 555 and not the 123 that was passed in, so the caller can
    // replace the stale id on its template.
    EXPECT_EQ(recreated.workoutId, QStringLiteral("555"));
    EXPECT_EQ(recreated.scheduleId, QStringLiteral("321"));
    EXPECT_EQ(
        calls(),
        (std::vector<QString>{"POST " + kSchedules, "POST " + kWorkouts, "POST " + kSchedules}));
    // The retry must name the recreated workout. Repeating 123 would only meet the same 404.
    EXPECT_EQ(m_server.requests()[2].body, R"({"workoutId":555,"date":"2025-03-05"})");
}

TEST_F(GarminApiServiceTest, ASecondNotFoundEndsTheRetry)
{
    m_server.enqueue(ScriptedResponse::json(404, "{}"));
    m_server.enqueue(ScriptedResponse::json(200, R"({"workoutId": 555})"));
    m_server.enqueue(ScriptedResponse::json(404, "{}"));
    // This answer is meant to stay in the queue. It would be taken only if the second 404 set off
    // another recreation, and the request count of 3 below would then be exceeded.
    m_server.enqueue(ScriptedResponse::json(200, R"({"workoutId": 556})"));
    const auto result = schedule(easyRun(QStringLiteral("123")));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.statusCode, 404);
    // The longer text with the session id marks a failure in the retry; a refusal of the first
    // call gives the plain text for its status.
    EXPECT_EQ(result.errorMessage,
              QStringLiteral("Garmin API error during retry for session plan-1: Garmin service "
                             "temporarily unavailable. Please try again later."));
    EXPECT_EQ(m_server.requests().size(), 3U);
}

TEST_F(GarminApiServiceTest, OtherSchedulingFailuresKeepTheirStatus)
{
    // A 503 does not reach the service as an answer, so it turns into the network text with status
    // 0, whereas the 429 below keeps its number.
    m_server.enqueue(ScriptedResponse::json(503, "{}"));
    const auto unavailable = schedule(easyRun(QStringLiteral("123")));
    EXPECT_FALSE(unavailable.success);
    EXPECT_EQ(unavailable.errorMessage, QStringLiteral("Network error while creating schedule"));
    EXPECT_EQ(unavailable.statusCode, 0);

    m_server.enqueue(ScriptedResponse::json(429, "{}"));
    EXPECT_EQ(schedule(easyRun(QStringLiteral("123"))).statusCode, 429);

    // The recreation failing leaves the session unscheduled, with no second schedule call.
    m_server.enqueue(ScriptedResponse::json(404, "{}"));
    m_server.enqueue(ScriptedResponse::json(400, "{}"));
    const auto notRecreated = schedule(easyRun(QStringLiteral("123")));
    EXPECT_EQ(notRecreated.errorMessage,
              QStringLiteral("Failed to recreate workout in Garmin. The template may have "
                             "invalid configuration."));
    // One request for the 503, one for the 429 and two for the failed recreation make four. A
    // fifth would be a schedule call for a workout that was never made.
    EXPECT_EQ(m_server.requests().size(), 4U);
}

// Goes through the export service, which turns a template into a workout and picks the method by
// the template's id: "123" is a number and leads to a PUT, "x1" is not and leads to a POST.
TEST_F(GarminApiServiceTest, TemplateSyncUpdatesByANumericIdAndCreatesOtherwise)
{
    const GarminTemplateExportService exporter(std::make_shared<GarminApiService>(m_registry));
    m_server.enqueue(ScriptedResponse::json(200, "{}"));
    m_server.enqueue(ScriptedResponse::json(200, R"({"workoutId": 600})"));
    m_server.enqueue(ScriptedResponse::json(404, "{}"));
    m_server.enqueue(ScriptedResponse::json(200, R"({"workoutId": 601})"));

    // The answer {} holds no id, so the 123 comes from the template itself.
    EXPECT_EQ(awaitTask(exporter.syncTemplateToGarmin(easyRun(QStringLiteral("123")))),
              QStringLiteral("123"));
    EXPECT_EQ(awaitTask(exporter.syncTemplateToGarmin(easyRun(QStringLiteral("x1")))),
              QStringLiteral("600"));
    // No falling back to a create after a failed update.
    EXPECT_EQ(awaitTask(exporter.syncTemplateToGarmin(easyRun(QStringLiteral("124")))),
              std::nullopt);
    // Recreating ignores the template's id: 123 is a valid number, yet the request is a POST and
    // the result is the new id 601.
    EXPECT_EQ(awaitTask(exporter.recreateWorkoutForTemplate(easyRun(QStringLiteral("123")))),
              QStringLiteral("601"));
    EXPECT_EQ(calls(),
              (std::vector<QString>{"PUT " + kWorkouts + "/123",
                                    "POST " + kWorkouts,
                                    "PUT " + kWorkouts + "/124",
                                    "POST " + kWorkouts}));
    const auto sent = Json::parse(m_server.requests()[0].body.toStdString());
    EXPECT_EQ(sent["workoutName"], "Easy run");
    EXPECT_EQ(sent["workoutProvider"], "Tavrolo");
    // The template defines no steps, but the workout still gets one segment with one step,
    // described by this default text. The validation test below shows a segment without steps
    // drawing a warning.
    EXPECT_EQ(sent["segments"][0]["steps"][0]["description"], "Training session");
}

TEST_F(GarminApiServiceTest, ValidationOnlyLogs)
{
    // The input mixes faulty and harmless parts. The null ownerId, the complete second step and
    // the 7 among the segments give no message, and the 7 must be passed over without an
    // exception.
    GarminApiService::_validateWorkoutStructure(Json::parse(R"({
        "workoutName": "", "workoutId": 5, "ownerId": null,
        "segments": [
            {"steps": [{"type": "WorkoutRepeatStep", "stepId": 4}, {"targetType": "OPEN"}]},
            {"steps": []}, 7]})"));
    // The lists are compared in order, so this also fixes the order of the checks: the name, then
    // the segments and their steps, and the server's own ids last. Indexes count from 0.
    EXPECT_EQ(
        m_logs.messages(logging::LogLevel::Warning),
        (QStringList{
            "Workout name is empty - Garmin API requires a non-empty workout name",
            "Step 0 in segment 0 missing targetType - Garmin API requires this field",
            "Step 0 contains stepId - this should not be sent to Garmin API",
            "Segment 1 has no steps - workout requires at least one step",
            "workoutId is set in request - this is server-generated and should not be sent"}));
    EXPECT_EQ(m_logs.messages(logging::LogLevel::Error),
              QStringList{"Sport type is missing - this is required by Garmin API"});
}

// A registry without a client must not prevent the service from being built. The problem appears
// at the first call, as the same exception a lost connection gives, so callers need no extra case
// for it.
TEST(GarminApiServiceWithoutClient, FailsWithTheNetworkText)
{
    runtime::ServiceRegistry empty;
    const GarminApiService api(empty);
    try {
        (void)awaitTask(api.getWorkouts());
        ADD_FAILURE() << "no failure";
    } catch (const GarminApiException &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Network error while fetching workouts"));
        EXPECT_EQ(error.statusCode(), 0);
    }
}

} // namespace
} // namespace tavrolo::planning
