/*
 * Runs the tools that read, list, delete, update and schedule planned sessions against
 * database-backed planning stores. Two fixtures extend the tag services fixture: one registers the
 * repositories by hand and stores four sessions, the other uses the planning registration and
 * stores one. Each test passes JSON arguments to a tool, checks the JSON answer and, where the
 * tool writes, reads the store again. Failures come back as results with an error or message text,
 * not as exceptions. Calls within a test share the database, so later counts depend on earlier
 * calls.
 */
#include "features/agent/tools/planned_session_tools.h"

#include "data/database/tavrolo_database.h"
#include "features/planning/data/planning_registration.h"
#include "features/planning/data/sqlite_planned_training_session_repository.h"
#include "features/planning/data/sqlite_training_session_template_repository.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/tag_services.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"
#include "tests/features/agent/tools/tag_services_fixture.h"
#include "tests/features/agent/tools/tool_json.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavrolo::agent_tools {
namespace {

using common::DateTime;
using Json = ToolMap;
using planning::PlannedSessionStatus;
using tavrolo::testing::awaitTask;
using testing::json;

/// A temporary database with the planning stores, one tagged template and planned sessions
/// on three days of March 2025.
class PlannedSessionToolsTest : public testing::TagServicesTest
{
protected:
    // Registers both stores under their abstract types, then saves the tag, the template that
    // refers to it and the sessions. The tag with the id t1 is the one that results show as
    // "tempo".
    PlannedSessionToolsTest()
    {
        registry.put<planning::AbstractPlannedTrainingSessionRepository>(planned);
        registry.put<planning::AbstractTrainingSessionTemplateRepository>(templates);
        storeTempoTag();
        planning::TrainingSessionTemplate tempo;
        tempo.id = QStringLiteral("tpl");
        tempo.title = QStringLiteral("Tempo");
        tempo.tagIds = {QStringLiteral("t1")};
        awaitTask(templates->saveTemplate(tempo));
        // p1 and p2 share a day, at 07:00 and 18:00; p3 and p4 fall on later days. 30 March 2025
        // is also the day European clocks go forward, so in such a zone this calendar day has 23
        // hours.
        store("p1", DateTime::local(2025, 3, 30, 7), PlannedSessionStatus::completed);
        store("p2", DateTime::local(2025, 3, 30, 18), PlannedSessionStatus::skipped);
        store("p3", DateTime::local(2025, 3, 31, 7), PlannedSessionStatus::scheduled);
        // No template has the id "nothing", so this session gets the fallback name in results.
        store("p4", DateTime::local(2025, 4, 2, 7), PlannedSessionStatus::rescheduled, "nothing");
    }

    void
    store(const char *id, DateTime at, PlannedSessionStatus status, const char *templateId = "tpl")
    {
        planning::PlannedTrainingSession session;
        session.id = QString::fromUtf8(id);
        session.templateId = QString::fromUtf8(templateId);
        session.scheduledDate = at;
        session.status = status;
        session.createdDate = DateTime::local(2025, 3, 1);
        awaitTask(planned->savePlannedSession(session));
    }

    // Needs an array under "sessions" whose entries have text ids. The order is kept, so comparing
    // ids checks sorting as well as selection.
    static std::vector<std::string> idsOf(const Json &result)
    {
        std::vector<std::string> ids;
        for (const Json &session : result["sessions"])
            ids.push_back(session["id"].get<std::string>());
        return ids;
    }

    // Members are built after the base class, whose database and folder these two need, and before
    // the constructor body that registers them.
    std::shared_ptr<planning::SqlitePlannedTrainingSessionRepository> planned =
        std::make_shared<planning::SqlitePlannedTrainingSessionRepository>(database, folder.path());
    std::shared_ptr<planning::SqliteTrainingSessionTemplateRepository> templates =
        std::make_shared<planning::SqliteTrainingSessionTemplateRepository>(database,
                                                                            folder.path());
};

TEST_F(PlannedSessionToolsTest, OneDateAloneGivesThatCalendarDayWithTheTemplatesNameAndTags)
{
    const Json day =
        awaitTask(getPlannedSessionsTool(registry, json(R"({"startDate": "2025-03-30"})")));
    ASSERT_EQ(day["success"], Json(true)) << day.dump();
    // A lone startDate covers the whole day: 07:00 and 18:00 are in, 07:00 on 31 March is out. The
    // result then reports that date as both start and end.
    EXPECT_EQ(idsOf(day), (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(day["count"], Json(2));
    EXPECT_EQ(day["dateRange"]["startDate"], day["dateRange"]["endDate"]);
    // The session itself stores just a template id; its name and tags come from the template,
    // where the tag id t1 is resolved to "tempo".
    EXPECT_EQ(day["sessions"][0]["name"], Json("Tempo"));
    EXPECT_EQ(day["sessions"][0]["tags"], json(R"(["tempo"])"));
    EXPECT_EQ(day["sessions"][0]["tagIds"], json(R"(["t1"])"));
    EXPECT_EQ(day["sessions"][0]["status"], Json("completed"));

    const Json all = awaitTask(getPlannedSessionsTool(registry, Json::object()));
    EXPECT_EQ(all["count"], Json(4));
    // p4 has the latest date of the four, hence index 3. A template that cannot be found changes
    // the name but does not drop the session.
    EXPECT_EQ(all["sessions"][3]["name"], Json("Unknown Template"));
    EXPECT_EQ(all["dateRange"], json(R"({"startDate": null, "endDate": null})"));

    struct Case
    {
        const char *arguments;
        const char *error;
    };

    // A text that fails a check carries the "Invalid argument(s): " prefix, while a value of the
    // wrong JSON kind gives the bare message.
    const Case refusals[] = {
        {R"({"startDate": "30.03.2025"})",
         "Invalid argument(s): Invalid startDate format. Use ISO8601 format (e.g., "
         "\"2025-01-15T00:00:00Z\")"},
        {R"({"startDate": "2025-03-31", "endDate": "2025-03-30"})",
         "Invalid argument(s): startDate cannot be after endDate"},
        {R"({"endDate": 20250330})", "endDate must be a text"},
    };
    for (const Case &c : refusals) {
        const Json refused = awaitTask(getPlannedSessionsTool(registry, json(c.arguments)));
        EXPECT_EQ(refused["error"], Json(c.error)) << c.arguments;
        // A refusal keeps the shape of a normal answer, with an empty list and a count of zero.
        EXPECT_EQ(refused["sessions"], Json::array());
        EXPECT_EQ(refused["count"], Json(0));
    }
}

TEST_F(PlannedSessionToolsTest, ListsSortedAndFilteredByStatus)
{
    // Statuses sort by their names, so descending order gives skipped, scheduled, rescheduled,
    // completed.
    const Json byStatus = awaitTask(
        listScheduledSessionsTool(registry, json(R"({"sortBy": "status", "sortOrder": "desc"})")));
    ASSERT_EQ(byStatus["success"], Json(true)) << byStatus.dump();
    EXPECT_EQ(idsOf(byStatus), (std::vector<std::string>{"p2", "p3", "p4", "p1"}));
    EXPECT_EQ(byStatus["statusCounts"],
              json(R"({"skipped": 1, "scheduled": 1, "rescheduled": 1, "completed": 1})"));
    EXPECT_FALSE(byStatus.contains("statusFilter"));

    // p1 is on 30 March, before the given startDate, and still comes back, because this tool
    // filters by date when both ends are given. In getPlannedSessionsTool a lone date selects its
    // day. The status matches in any case but is echoed as written.
    const Json completed = awaitTask(listScheduledSessionsTool(
        registry, json(R"({"statusFilter": "COMPLETED", "startDate": "2025-03-31"})")));
    EXPECT_EQ(idsOf(completed), (std::vector<std::string>{"p1"}));
    EXPECT_EQ(completed["statusFilter"], Json("COMPLETED"));
    EXPECT_EQ(completed["message"], Json("Successfully retrieved 1 scheduled sessions"));
    // A single date does not filter but is echoed.
    EXPECT_FALSE(completed["dateRange"]["startDate"].is_null());

    const Json ranged = awaitTask(listScheduledSessionsTool(
        registry, json(R"({"startDate": "2025-03-31", "endDate": "2025-04-30"})")));
    EXPECT_EQ(idsOf(ranged), (std::vector<std::string>{"p3", "p4"}));

    const Json refused =
        awaitTask(listScheduledSessionsTool(registry, json(R"({"sortBy": "date"})")));
    EXPECT_EQ(refused["success"], Json(false));
    EXPECT_EQ(refused["message"],
              Json("Failed to list scheduled sessions: Invalid argument(s): Invalid sortBy value. "
                   "Valid options: scheduledDate, createdDate, status"));
    // A value of the wrong kind lacks the argument prefix here too, but the tool's general failure
    // text still comes first.
    EXPECT_EQ(
        awaitTask(listScheduledSessionsTool(registry, json(R"({"sortOrder": 1})")))["message"],
        Json("Failed to list scheduled sessions: sortOrder must be a text"));
}

// The calls build on each other: the first removes p1, which makes p1 the failing id in the
// second.
TEST_F(PlannedSessionToolsTest, DeletesEachIdOnItsOwnAndSaysWhatWasDeleted)
{
    // The spaces around the id are trimmed before the lookup, and the answer names the trimmed id.
    const Json one =
        awaitTask(deletePlannedSessionTool(registry, json(R"({"sessionId": " p1 "})")));
    EXPECT_EQ(one["success"], Json(true)) << one.dump();
    EXPECT_EQ(one["message"],
              Json("Planned training session for 2025-03-30 07:00:00 deleted successfully"));
    EXPECT_EQ(one["deleted"][0]["sessionId"], Json("p1"));

    // p2 is deleted, p1 fails, and the number and the blank text are skipped without counting as
    // failures. One failure makes success false but does not undo the deletion of p2, so two of
    // the four sessions remain.
    const Json mixed = awaitTask(
        deletePlannedSessionTool(registry, json(R"({"sessionIds": ["p2", "p1", 5, "  "]})")));
    EXPECT_EQ(mixed["success"], Json(false));
    EXPECT_EQ(mixed["deletedCount"], Json(1));
    EXPECT_EQ(mixed["failed"],
              json(R"([{"sessionId": "p1", "error": "Exception: Session not found"}])"));
    EXPECT_EQ(mixed["message"], Json("Deleted 1 session(s), 1 failed"));
    EXPECT_EQ(awaitTask(planned->getPlannedSessions()).size(), 2U);

    // The conflict is refused before either id is touched, so p3 and p4 remain.
    const Json both = awaitTask(
        deletePlannedSessionTool(registry, json(R"({"sessionId": "p3", "sessionIds": ["p4"]})")));
    EXPECT_EQ(both["error"],
              Json("Invalid argument(s): Provide either sessionId or sessionIds, not both"));
    EXPECT_EQ(both["deletedCount"], Json(0));
    EXPECT_EQ(awaitTask(planned->getPlannedSessions()).size(), 2U);
}

/// The planning services as the application registers them, with one planned session.
class UpdatePlannedSessionToolTest : public testing::TagServicesTest
{
protected:
    // The registration must come first, because the repositories are looked up in the registry and
    // not built here.
    UpdatePlannedSessionToolTest()
    {
        registerPlanning();
        planning::TrainingSessionTemplate easy;
        easy.id = QStringLiteral("tpl");
        easy.title = QStringLiteral("Easy");
        awaitTask(
            registry.find<planning::AbstractTrainingSessionTemplateRepository>()->saveTemplate(
                easy));
        // No status is set here, and a later test relies on it reading back as scheduled. The
        // notes are there to show that an update can leave them alone.
        planning::PlannedTrainingSession session;
        session.id = QStringLiteral("p1");
        session.templateId = QStringLiteral("tpl");
        session.scheduledDate = DateTime::local(2025, 3, 30, 7);
        session.createdDate = DateTime::local(2025, 3, 1);
        session.notes = QStringLiteral("keep me");
        awaitTask(sessions()->savePlannedSession(session));
    }

    std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> sessions()
    {
        return registry.find<planning::AbstractPlannedTrainingSessionRepository>();
    }

    // Reads the store anew on each call, so it shows what was saved and not what the tool
    // reported. It takes the first session, so it needs at least one and is sure to mean p1 only
    // while that is the sole session.
    planning::PlannedTrainingSession stored()
    {
        return awaitTask(sessions()->getPlannedSessions()).front();
    }

    Json update(const char *arguments)
    {
        return awaitTask(updatePlannedSessionTool(registry, json(arguments)));
    }
};

TEST_F(UpdatePlannedSessionToolTest, NullKeepsAValueAndAnEmptyTextStoresIt)
{
    const Json moved = update(
        R"({"sessionId": " p1 ", "status": "Completed", "notes": null,
            "scheduledDate": "2025-03-31T07:00:00Z"})");
    ASSERT_EQ(moved["success"], Json(true)) << moved.dump();
    // The answer repeats the id as written, with its spaces, although the lookup found p1.
    EXPECT_EQ(moved["sessionId"], Json(" p1 "));
    EXPECT_EQ(moved["status"], Json("completed"));
    EXPECT_EQ(moved["scheduledDate"], Json("2025-03-31T07:00:00.000Z"));
    EXPECT_EQ(stored().notes, std::optional<QString>(QStringLiteral("keep me")));
    EXPECT_EQ(stored().status, PlannedSessionStatus::completed);
    // The fixture sets no modified date, so this value comes from the update.
    EXPECT_TRUE(stored().modifiedDate.has_value());

    EXPECT_EQ(update(R"({"sessionId": "p1", "notes": ""})")["success"], Json(true));
    // Qt treats a null and an empty QString as equal, so this tells a stored text from a missing
    // value. A null argument would have kept "keep me".
    EXPECT_EQ(stored().notes, std::optional<QString>(QString()));

    struct Case
    {
        const char *arguments;
        const char *error;
    };

    // Unlike the argument errors of the schedule tool, these come without the "Invalid
    // argument(s): " prefix. "done" is refused because it is none of the four status names, while
    // "Completed" above passed despite its capital.
    const Case refusals[] = {
        {R"({"sessionId": "  "})", "sessionId is required"},
        {R"({"sessionId": "p9"})", "Planned session not found: p9"},
        {R"({"sessionId": "p1", "scheduledDate": "31.03.2025"})",
         "Invalid scheduledDate format: 31.03.2025. Use ISO8601 format."},
        {R"({"sessionId": "p1", "status": "done"})",
         "Invalid status: done. Valid statuses: scheduled, completed, skipped, rescheduled"},
    };
    for (const Case &c : refusals) {
        const Json refused = update(c.arguments);
        EXPECT_EQ(refused["success"], Json(false)) << c.arguments;
        EXPECT_EQ(refused["error"], Json(c.error)) << c.arguments;
    }
    EXPECT_EQ(stored().status, PlannedSessionStatus::completed);
}

TEST_F(UpdatePlannedSessionToolTest, SchedulesOneOrSeveralDatesAndNothingWhenOneIsNoDate)
{
    // The answer repeats the notes with their spaces, but the stored notes are trimmed to "easy".
    const Json one = awaitTask(scheduleTrainingSessionTool(
        registry, json(R"({"templateId": "tpl", "scheduledDate": "2026-03-30T07:00:00Z",
                 "status": "COMPLETED", "notes": " easy "})")));
    ASSERT_EQ(one["success"], Json(true)) << one.dump();
    EXPECT_EQ(one["scheduledDate"], Json("2026-03-30T07:00:00.000Z"));
    EXPECT_EQ(one["status"], Json("completed"));
    EXPECT_EQ(one["notes"], Json(" easy "));
    // Kept in a variable because the iterator found next points into this list and would dangle if
    // the list were a temporary.
    const auto storedNow = awaitTask(sessions()->getPlannedSessions());
    const auto made = std::ranges::find(storedNow,
                                        QString::fromStdString(one["sessionId"].get<std::string>()),
                                        &planning::PlannedTrainingSession::id);
    ASSERT_NE(made, storedNow.end());
    EXPECT_EQ(made->status, PlannedSessionStatus::completed);
    EXPECT_EQ(made->notes, std::optional<QString>(QStringLiteral("easy")));
    EXPECT_EQ(one["failedCount"], Json(0));
    // sessionsCreated belongs to the answer for a list of dates and is left out for a single date.
    EXPECT_FALSE(one.contains("sessionsCreated"));

    const Json two = awaitTask(scheduleTrainingSessionTool(
        registry,
        json(R"({"templateId": "tpl", "scheduledDates": ["2026-04-01", "2026-04-02"]})")));
    EXPECT_EQ(two["sessionsCreated"], Json(2)) << two.dump();
    // One session from the fixture, one from the single date and two from the list make four.
    EXPECT_EQ(awaitTask(sessions()->getPlannedSessions()).size(), 4U);

    struct Case
    {
        const char *arguments;
        const char *error;
    };

    // "soon" refuses the whole call: the valid 2026-04-01 beside it is not stored either, so a
    // list is never half scheduled because of a bad date. The message for an unknown template
    // lists the stored ones by id and title.
    const Case refusals[] = {
        {R"({"templateId": "tpl", "scheduledDates": ["2026-04-01", "soon"]})",
         "Invalid argument(s): Invalid date format in scheduledDates: soon. Use ISO8601 format "
         "(e.g., \"2025-01-15T09:00:00Z\")"},
        {R"({"templateId": " ", "scheduledDate": "2026-04-01"})",
         "Invalid argument(s): templateId is required and cannot be empty"},
        {R"({"templateId": "nope", "scheduledDate": "2026-04-01"})",
         "Invalid argument(s): Template with ID \"nope\" not found. Available templates: { id: "
         "\"tpl\", name: \"Easy\" }"},
        {R"({"templateId": "tpl", "scheduledDate": "2026-04-01", "scheduledDates": ["2026-04-02"]})",
         "Invalid argument(s): Provide either scheduledDate or scheduledDates, not both"},
    };
    for (const Case &c : refusals) {
        const Json refused = awaitTask(scheduleTrainingSessionTool(registry, json(c.arguments)));
        EXPECT_EQ(refused["success"], Json(false)) << c.arguments;
        EXPECT_EQ(refused["error"], Json(c.error)) << c.arguments;
    }
    EXPECT_EQ(awaitTask(sessions()->getPlannedSessions()).size(), 4U);
}

// Values of the wrong kind are errors of the call, not texts to read: nothing is stored or
// changed, and the answer is the tool's general failure.
TEST_F(UpdatePlannedSessionToolTest, ValuesOfTheWrongKindChangeNothing)
{
    // The first entry sets validateTemplate to false, and the numeric template id must be refused
    // even so.
    const char *const schedules[] = {
        R"({"templateId": 5, "validateTemplate": false, "scheduledDate": "2026-04-01"})",
        R"({"templateId": "tpl", "scheduledDate": 20260401})",
        R"({"templateId": "tpl", "scheduledDate": "2026-04-01", "notes": 5})",
        R"({"templateId": "tpl", "scheduledDate": "2026-04-01", "status": true})",
    };
    for (const char *arguments : schedules) {
        SCOPED_TRACE(arguments);
        const Json refused = awaitTask(scheduleTrainingSessionTool(registry, json(arguments)));
        EXPECT_EQ(refused["success"], Json(false));
        const std::string error = refused.value("error", std::string());
        // The missing prefix tells a value of the wrong kind from a refused argument. The message
        // must then be the general failure text followed by the same error.
        EXPECT_FALSE(error.starts_with("Invalid argument(s): ")) << error;
        EXPECT_EQ(refused["message"], Json("Failed to schedule training session: " + error));
    }
    EXPECT_EQ(awaitTask(sessions()->getPlannedSessions()).size(), 1U);

    const char *const updates[] = {
        R"({"sessionId": "p1", "scheduledDate": 20250401})",
        R"({"sessionId": "p1", "status": 1})",
    };
    for (const char *arguments : updates) {
        SCOPED_TRACE(arguments);
        const Json refused = update(arguments);
        EXPECT_EQ(refused["success"], Json(false));
        EXPECT_EQ(
            refused["message"],
            Json("Failed to update planned session: " + refused.value("error", std::string())));
    }
    // Both values are still those of the fixture: the number 20250401 was not read as 1 April.
    EXPECT_EQ(stored().scheduledDate, DateTime::local(2025, 3, 30, 7));
    EXPECT_EQ(stored().status, PlannedSessionStatus::scheduled);
    // Notes and the template id are taken in their text form, whatever their kind.
    EXPECT_EQ(update(R"({"sessionId": "p1", "notes": 5})")["success"], Json(true));
    EXPECT_EQ(stored().notes, std::optional<QString>(QStringLiteral("5")));
}

} // namespace
} // namespace tavrolo::agent_tools
