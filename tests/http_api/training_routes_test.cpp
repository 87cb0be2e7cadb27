/*
 * Sends requests to the training template and session routes of a running server and checks both
 * the answer and what was stored. Templates come first, because a session is normally scheduled
 * from the ID of an existing one. Refusals are listed in tables of a body and its expected answer,
 * followed by a check that nothing was saved where that matters. The last tests go around the API:
 * they write to the database file from elsewhere, or close the database before a request.
 */
#include "http_api/training_routes.h"

#include "api_test_fixture.h"
#include "data/database/tavrolo_database.h"
#include "features/planning/planning_repositories.h"

#include <QProcess>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace tavrolo::http_api {
namespace {

using Json = nlohmann::ordered_json;

// The smallest structure the routes accept in these tests: one step of 600 seconds. The list is
// made with Json::array because nested braces alone can be read by the library as an object.
const Json oneStep = Json::array({Json{{"name", "Warm up"},
                                       {"intensityClass", "warmUp"},
                                       {"length", {{"unit", "second"}, {"value", 600}}}}});

class TrainingRoutesTest : public testing::ApiServerTest
{
protected:
    // Served without a login, so the requests below need no credentials.
    void SetUp() override { serve(); }

    std::string createTemplate(const Json &body)
    {
        const auto answer = postJson("/api/v1/training/templates", body);
        // A failed creation is reported here, but the test goes on. An answer without the ID gives
        // an empty string, while a body that is not a JSON object makes value() throw.
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        return json(answer).value("templateId", std::string());
    }

    std::vector<planning::TrainingSessionTemplate> storedTemplates()
    {
        // Reads through the repository and not through the listing route, so a fault in the
        // listing cannot hide what was really stored.
        return tavrolo::testing::awaitTask(
            m_registry.find<planning::AbstractTrainingSessionTemplateRepository>()->getTemplates());
    }
};

TEST_F(TrainingRoutesTest, CreatedTemplateIsStoredTrimmedAndListed)
{
    // The blanks around the title, the capitals of the type and the whole number are all changed
    // on the way in: they are stored as "Tempo", run and 55.0.
    const std::string id = createTemplate(
        {{"title", " Tempo "}, {"workoutType", "RUN"}, {"structure", oneStep}, {"tssPlanned", 55}});
    const auto stored = storedTemplates();
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored.front().id.toStdString(), id);
    EXPECT_EQ(stored.front().title, QStringLiteral("Tempo"));
    EXPECT_EQ(stored.front().workoutType, planning::WorkoutType::run);
    // No display unit was sent, so this is the default.
    EXPECT_EQ(stored.front().structureDisplayUnit, QStringLiteral("meter"));
    EXPECT_EQ(stored.front().tssPlanned, 55.0);

    const auto list = json(request("GET", "/api/v1/training/templates"));
    EXPECT_EQ(list["count"], 1);
    const auto &item = list["templates"][0];
    EXPECT_EQ(item["title"], "Tempo");
    EXPECT_EQ(item["workoutType"], "run");
    // The listing gives the number of steps in the structure, not the steps themselves.
    EXPECT_EQ(item["structureSteps"], 1);
    // A description that was not sent is listed as null and not left out. The item is const, and
    // reading a key from a const JSON object requires the key to exist.
    EXPECT_TRUE(item["description"].is_null());
}

TEST_F(TrainingRoutesTest, TemplateRefusals)
{
    // Sixteen repetitions wrapped around one plain step make 17 levels, one more than the 16
    // allowed.
    Json deep = {{"length", {{"unit", "second"}, {"value", 1}}}};
    for (int i = 0; i < 16; ++i)
        deep = {{"type", "repetition"},
                {"length", {{"unit", "repetition"}, {"value", 2}}},
                {"steps", {deep}}};

    struct Case
    {
        Json body;
        int status;
        // Empty when only the start of the message is fixed, as for a step without a length.
        std::string message;
    };

    // A list as the body is valid JSON but is refused like broken JSON, because the route takes an
    // object. A title of blanks counts as missing, since it is trimmed first. A title that is a
    // number is answered with 500, unlike the other refusals.
    const std::vector<Case> cases{
        {Json::array(), 400, "Invalid JSON format in request body"},
        {{{"workoutType", "run"}, {"structure", oneStep}},
         400,
         "Field \"title\" is required and cannot be empty"},
        {{{"title", "  "}, {"workoutType", "run"}, {"structure", oneStep}},
         400,
         "Field \"title\" is required and cannot be empty"},
        {{{"title", "T"}, {"structure", oneStep}}, 400, "Field \"workoutType\" is required"},
        {{{"title", "T"}, {"workoutType", "yoga"}, {"structure", oneStep}},
         400,
         "Invalid workoutType: yoga. Valid types: swim, bike, run, xTrain, mtb, strength, xcSki, "
         "rowing, walk, other"},
        {{{"title", "T"}, {"workoutType", "run"}, {"structure", Json::array()}},
         400,
         "Field \"structure\" is required and cannot be empty"},
        {{{"title", "T"}, {"workoutType", "run"}, {"structure", {{{"name", "no length"}}}}},
         400,
         ""},
        {{{"title", "T"}, {"workoutType", "run"}, {"structure", {deep}}},
         400,
         "Invalid structure format: steps nest deeper than 16 levels"},
        {{{"title", "T"},
          {"workoutType", "run"},
          {"structure", oneStep},
          {"structureDisplayUnit", "km"}},
         400,
         "Invalid structureDisplayUnit: km. Valid units: meter, mile, kilometer, yard"},
        {{{"title", 5}, {"workoutType", "run"}, {"structure", oneStep}},
         500,
         "Failed to create training template"},
    };
    for (const Case &c : cases) {
        const auto answer = postJson("/api/v1/training/templates", c.body);
        EXPECT_EQ(answer.status, c.status) << c.body.dump();
        if (!c.message.empty())
            EXPECT_EQ(message(answer), c.message) << c.body.dump();
        else
            EXPECT_TRUE(
                QString::fromStdString(message(answer)).startsWith(u"Invalid structure format: "));
    }
    // Holds for the 500 as well: no case in the table left a template behind.
    EXPECT_TRUE(storedTemplates().empty());
}

TEST_F(TrainingRoutesTest, SchedulingOneOrSeveralDates)
{
    const std::string templateId =
        createTemplate({{"title", "Tempo"}, {"workoutType", "run"}, {"structure", oneStep}});

    // The status is accepted in any mix of capitals seen here and answered in lower case. The
    // notes come back with their blanks, although they are stored without them, as the end of this
    // test shows.
    const auto single = json(postJson("/api/v1/training/sessions/schedule",
                                      {{"templateId", templateId},
                                       {"scheduledDate", "2025-01-15T09:00:00Z"},
                                       {"status", "Skipped"},
                                       {"notes", " easy "}}));
    EXPECT_EQ(single["scheduledDate"], "2025-01-15T09:00:00.000Z");
    EXPECT_EQ(single["status"], "skipped");
    EXPECT_EQ(single["notes"], " easy ");
    // The message names the local time, so the expected text is converted in the same way and does
    // not depend on the time zone of the machine. The first 19 characters are the length of a date
    // and time down to the second, such as 2025-01-15 09:00:00.
    const common::DateTime local = common::DateTime::utc(2025, 1, 15, 9, 0, 0).toLocal();
    EXPECT_EQ(single["message"],
              QStringLiteral("Training session scheduled successfully for %1")
                  .arg(local.toString().left(19))
                  .toStdString());

    // Dates with a time but no zone and a date alone are accepted in one list, and each makes its
    // own session.
    const auto three = json(postJson(
        "/api/v1/training/sessions/schedule",
        {{"templateId", templateId},
         {"scheduledDates", {"2025-02-01T07:00:00", "2025-02-02T07:00:00", "2025-02-03"}}}));
    EXPECT_EQ(three["sessionsCreated"], 3);
    EXPECT_EQ(three["sessions"].size(), 3U);
    EXPECT_EQ(three["message"], "Successfully scheduled 3 training sessions");

    const auto listed = json(request("GET", "/api/v1/training/sessions"));
    // The single session and the three from the list.
    EXPECT_EQ(listed["count"], 4);
    const auto stored = tavrolo::testing::awaitTask(
        m_registry.find<planning::AbstractPlannedTrainingSessionRepository>()
            ->getPlannedSessions());
    // Stops the test here if the count is wrong, because front() needs an entry.
    ASSERT_EQ(stored.size(), 4U);
    // The session of January 15 was scheduled first and also has the earliest date. Its stored
    // notes are trimmed.
    EXPECT_EQ(stored.front().notes, QStringLiteral("easy"));
}

TEST_F(TrainingRoutesTest, SchedulingRefusals)
{
    const std::string templateId =
        createTemplate({{"title", "Tempo"}, {"workoutType", "run"}, {"structure", oneStep}});
    // One more than the 366 allowed. All are the same day, so the limit counts entries and not
    // different dates.
    Json tooMany = Json::array();
    for (int i = 0; i < 367; ++i)
        tooMany.push_back("2025-01-01");

    struct Case
    {
        Json body;
        int status;
        std::string message;
    };

    // An ID with blanks around it is looked up as sent and quoted with its blanks in the 404, so
    // it is not trimmed like a title. In a list with one bad date, the message names that date. An
    // ID that is a number gets the 500.
    const std::vector<Case> cases{
        {{{"scheduledDate", "2025-01-01"}},
         400,
         "Field \"templateId\" is required and cannot be empty"},
        {{{"templateId", templateId}},
         400,
         "Either \"scheduledDate\" or \"scheduledDates\" must be provided"},
        {{{"templateId", templateId},
          {"scheduledDate", "2025-01-01"},
          {"scheduledDates", {"2025-01-02"}}},
         400,
         "Provide either \"scheduledDate\" or \"scheduledDates\", not both"},
        {{{"templateId", templateId}, {"scheduledDate", "soon"}},
         400,
         "Invalid scheduledDate format. Use ISO8601 format (e.g., \"2025-01-15T09:00:00Z\")"},
        {{{"templateId", templateId}, {"scheduledDates", {"2025-01-01", "later"}}},
         400,
         "Invalid date format in scheduledDates: later. Use ISO8601 format (e.g., "
         "\"2025-01-15T09:00:00Z\")"},
        {{{"templateId", templateId}, {"scheduledDate", "2025-01-01"}, {"status", "done"}},
         400,
         "Invalid status: done. Valid statuses: scheduled, completed, skipped, rescheduled"},
        {{{"templateId", " " + templateId + " "}, {"scheduledDate", "2025-01-01"}},
         404,
         "Template with ID \" " + templateId + " \" not found"},
        {{{"templateId", templateId}, {"scheduledDates", tooMany}},
         400,
         "At most 366 dates can be scheduled at once"},
        {{{"templateId", 7}, {"scheduledDate", "2025-01-01"}},
         500,
         "Failed to schedule training session"},
    };
    for (const Case &c : cases) {
        const auto answer = postJson("/api/v1/training/sessions/schedule", c.body);
        // Cut to 200 characters because the body with 367 dates is several thousand long.
        EXPECT_EQ(answer.status, c.status) << c.body.dump().substr(0, 200);
        EXPECT_EQ(message(answer), c.message) << c.body.dump().substr(0, 200);
    }
    const auto missing = json(postJson("/api/v1/training/sessions/schedule",
                                       {{"templateId", "nope"}, {"scheduledDate", "2025-01-01"}}));
    // The details of the 404 list what could have been used, as the ID followed by the title in
    // brackets.
    EXPECT_EQ(missing["details"], "Available templates: " + templateId + " (Tempo)");

    // Without validation an unknown template is scheduled.
    const auto unchecked = postJson(
        "/api/v1/training/sessions/schedule",
        {{"templateId", "nope"}, {"scheduledDate", "2025-01-01"}, {"validateTemplate", false}});
    EXPECT_EQ(unchecked.status, 200);
}

// Every text a client posts is bounded as the editor that makes it is: a 400 names the field,
// and nothing is stored. The longest allowed texts pass.
TEST_F(TrainingRoutesTest, TextsLongerThanTheirEditorTakesAreRefusedNamingTheField)
{
    const auto text = [](qsizetype length) {
        return std::string(static_cast<std::size_t>(length), 'a');
    };
    // A one-step structure whose only variable part is the name, to test the length of texts
    // inside a structure.
    const auto withStep = [](const std::string &name) {
        return Json::array({Json{{"name", name}, {"length", {{"unit", "second"}, {"value", 60}}}}});
    };
    // Each of the 250 repetitions holds one step, and both count, which makes 500. The step added
    // after the loop is number 501, the first one too many.
    Json manySteps = Json::array();
    for (int i = 0; i < 250; ++i)
        manySteps.push_back({{"type", "repetition"},
                             {"length", {{"unit", "repetition"}, {"value", 2}}},
                             {"steps", withStep("s")}});
    manySteps.push_back(withStep("one more")[0]);
    // Parentheses are needed: they make a list of 101 copies, while braces would make a list of
    // the two values 101 and "tag".
    const Json tags(101, "tag");

    struct Case
    {
        Json body;
        std::string message;
    };

    // Has no title on purpose; the cases add it, so that each can choose its length.
    const Json base = {{"workoutType", "run"}, {"structure", oneStep}};
    // Copies the base and then overwrites or adds the given keys, so the cases do not affect each
    // other.
    const auto with = [&base](Json changes) {
        Json body = base;
        for (auto &[key, value] : changes.items())
            body[key] = value;
        return body;
    };
    // The second title has 524,288 characters and still gets the message of its field, so a long
    // text is not turned away earlier for the size of its body.
    const std::vector<Case> refused{
        {with({{"title", text(201)}}), "Field \"title\" cannot be longer than 200 characters"},
        {with({{"title", text(1 << 19)}}), "Field \"title\" cannot be longer than 200 characters"},
        {with({{"title", "T"}, {"description", text(2001)}}),
         "Field \"description\" cannot be longer than 2000 characters"},
        {with({{"title", "T"}, {"structure", manySteps}}),
         "Field \"structure\" cannot hold more than 500 steps"},
        {with({{"title", "T"}, {"structure", withStep(text(201))}}),
         "Field \"structure\" cannot hold a text longer than 200 characters"},
        {with({{"title", "T"}, {"tagIds", tags}}),
         "Field \"tagIds\" cannot hold more than 100 tags"},
        {with({{"title", "T"}, {"tagIds", {text(201)}}}),
         "Field \"tagIds\" cannot be longer than 200 characters"},
    };
    for (const Case &c : refused) {
        const auto answer = postJson("/api/v1/training/templates", c.body);
        EXPECT_EQ(answer.status, 400) << c.message;
        EXPECT_EQ(message(answer), c.message);
    }
    EXPECT_TRUE(storedTemplates().empty());

    // The title is 204 characters as sent and 200 once trimmed. That it passes shows that the
    // limit is applied after trimming.
    const std::string templateId = createTemplate(with({{"title", "  " + text(200) + "  "},
                                                        {"description", text(2000)},
                                                        {"structure", withStep(text(200))}}));
    // The schedules below need a real ID, so the test ends here without one.
    ASSERT_FALSE(templateId.empty());
    // The ID of 201 characters is unknown too, yet it gets a 400 and not a 404: its length is
    // checked before it is looked up.
    const std::vector<Case> refusedSchedules{
        {{{"templateId", templateId}, {"scheduledDate", "2025-01-01"}, {"notes", text(2001)}},
         "Field \"notes\" cannot be longer than 2000 characters"},
        {{{"templateId", text(201)}, {"scheduledDate", "2025-01-01"}},
         "Field \"templateId\" cannot be longer than 200 characters"},
    };
    for (const Case &c : refusedSchedules) {
        const auto answer = postJson("/api/v1/training/sessions/schedule", c.body);
        EXPECT_EQ(answer.status, 400) << c.message;
        EXPECT_EQ(message(answer), c.message);
    }
    // Exactly the longest notes allowed.
    const auto scheduled = postJson(
        "/api/v1/training/sessions/schedule",
        {{"templateId", templateId}, {"scheduledDate", "2025-01-01"}, {"notes", text(2000)}});
    EXPECT_EQ(scheduled.status, 200);
}

// A listing answered again with nothing committed since is the same; once any connection to
// the file has committed, this process's own or another process's, the next answer shows it.
TEST_F(TrainingRoutesTest, AListingShowsEveryWriteToTheFileWhoeverMadeIt)
{
    // One template and one session, since listed() below reads a value only from a list with a
    // single entry.
    const std::string templateId =
        createTemplate({{"title", "Tempo"}, {"workoutType", "run"}, {"structure", oneStep}});
    ASSERT_EQ(postJson("/api/v1/training/sessions/schedule",
                       {{"templateId", templateId},
                        {"scheduledDate", "2025-01-15T09:00:00Z"},
                        {"notes", "first"}})
                  .status,
              200);
    const QString file = database::TavroloDatabase::databaseFilePath();
    // Opens its own connection to the file, so the write does not pass through the database object
    // of the server. A failed ASSERT leaves only this lambda, and the test continues.
    const auto inThisProcess = [&file](const QByteArray &sql) {
        sqlite3 *handle = nullptr;
        ASSERT_EQ(
            sqlite3_open_v2(file.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
        // Waits up to five seconds for a lock that the server may hold, where SQLite would
        // otherwise report at once that the file is busy.
        sqlite3_busy_timeout(handle, 5000);
        EXPECT_EQ(sqlite3_exec(handle, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(handle);
        sqlite3_close(handle);
    };
    const auto inAnotherProcess = [&file](const QByteArray &sql) {
        QProcess child;
        // The build must define this macro as a string literal with the path of the child program,
        // which takes the file and the SQL as its two arguments.
        child.start(QStringLiteral(SQLITE_WRITE_CHILD_PROGRAM), {file, QString::fromUtf8(sql)});
        ASSERT_TRUE(child.waitForFinished(30'000));
        // The child exits with 0 only after its SQL has succeeded, so the change is in the file
        // before the next listing is requested.
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    };

    const struct
    {
        const char *writer;
        std::function<void(const QByteArray &)> write;
    } cases[] = {{"another connection of this process", inThisProcess},
                 {"another process", inAnotherProcess}};

    // Gives the field of the only entry, or an empty string when there are none or several, so a
    // wrong count shows up as a wrong text.
    const auto listed = [this](const char *target, const char *key, const char *field) {
        const auto list = json(request("GET", target));
        return list[key].size() == 1 ? list[key][0][field].get<std::string>() : std::string();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.writer);
        // Twice, so that the second answer is the kept one.
        for (int i = 0; i < 2; ++i) {
            (void)listed("/api/v1/training/sessions", "sessions", "notes");
            (void)listed("/api/v1/training/templates", "templates", "title");
        }
        // The text differs for each writer, so the second round cannot pass on what the first one
        // wrote. It contains no quotes and can stand inside the SQL literals below.
        const QByteArray text = QByteArray(c.writer).replace(' ', '-');
        // Changes both tables, as each has its own listing to refresh. No condition is needed with
        // one row in each.
        c.write("UPDATE planned_training_sessions SET notes = '" + text
                + "'; UPDATE training_session_templates SET title = '" + text + "'");
        EXPECT_EQ(listed("/api/v1/training/sessions", "sessions", "notes"), text.toStdString());
        EXPECT_EQ(listed("/api/v1/training/templates", "templates", "title"), text.toStdString());
    }
}

// Nothing stored is no success: with the database gone every save fails and the answer says so.
TEST_F(TrainingRoutesTest, ScheduleWhoseEverySaveFailedIsAnError)
{
    // The server keeps running; only its storage is gone, so the request is received and fails
    // when saving.
    m_database->close();
    // Without the template check, the request gets as far as the saves; otherwise the lookup of
    // "t" would come first.
    const auto answer = postJson("/api/v1/training/sessions/schedule",
                                 {{"templateId", "t"},
                                  {"scheduledDates", {"2025-01-01", "2025-01-02"}},
                                  {"validateTemplate", false}});
    EXPECT_EQ(answer.status, 500);
    EXPECT_EQ(message(answer), "Failed to schedule training session");
    // One line for each of the two dates: the first failed save does not keep the second from
    // being tried.
    EXPECT_EQ(
        m_log.messages(logging::LogLevel::Error).filter(u"Failed to save planned session: ").size(),
        2);
}

} // namespace
} // namespace tavrolo::http_api
