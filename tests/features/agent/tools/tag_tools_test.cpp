/*
 * Drives the agent's tag tools with JSON arguments and compares both the JSON they answer and what
 * the stores hold afterwards. The fixture fills a temporary database with two catalogue tags and
 * puts the repositories in the registry, where the tools look them up. Assign and remove answer
 * with one line of counts: a failed target makes success false even when others were written,
 * while skipped and not-found targets leave it true. Sessions, templates and planned sessions have
 * to be stored before a test can tag them. One test needs no database and checks which span of
 * time a date stands for.
 */
#include "features/agent/tools/tag_tools.h"

#include "data/database/abstract_tags_table.h"
#include "data/database/devices_table.h"
#include "data/database/tags_table.h"
#include "data/database/tavrolo_database.h"
#include "features/agent/tools/tag_tool_frame.h"
#include "features/planning/data/sqlite_planned_training_session_repository.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/tag_services.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/bare_rows.h"
#include "support/scoped_time.h"
#include "support/temp_app_folder.h"
#include "tests/features/agent/tools/tag_services_fixture.h"
#include "tests/features/agent/tools/tool_json.h"
#include "tests/features/training/data/session_rows.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_tools {
namespace {

using common::DateTime;
using Json = ToolMap;
using tavrolo::testing::awaitTask;
using testing::json;

/// A temporary database with the tag services, the planned-session store and two catalogue
/// tags ("t1" Long run, "t2" with only a type code).
class TagToolsTest : public testing::TagServicesTest
{
protected:
    // The base class constructor has already registered the tag services, so the catalogue can be
    // filled here.
    TagToolsTest()
    {
        // Registered under the abstract type, because planned() asks the registry for that type.
        // Only this one store is added, not the full set that registerPlanning() would bring.
        registry.put<planning::AbstractPlannedTrainingSessionRepository>(
            std::make_shared<planning::SqlitePlannedTrainingSessionRepository>(database,
                                                                               folder.path()));
        // This tag has both a custom name and a type code: listings and create answers show "Long
        // run", while the unknown-tag error lists "long_run".
        awaitTask(repository()->insertAbstractTag({.id = QStringLiteral("t1"),
                                                   .tagTypeCode = QStringLiteral("long_run"),
                                                   .customName = QStringLiteral("Long run"),
                                                   .integration = QStringLiteral("tavrolo"),
                                                   .color = QStringLiteral("#112233")}));
        // Without a custom name the tag is shown by its type code, "easy".
        awaitTask(repository()->insertAbstractTag({.id = QStringLiteral("t2"),
                                                   .tagTypeCode = QStringLiteral("easy"),
                                                   .customName = std::nullopt,
                                                   .integration = QStringLiteral("manual"),
                                                   .color = QStringLiteral("#445566")}));
    }

    std::shared_ptr<tags::AbstractTagRepository> repository() { return tagRepository(); }

    // Stores a session of one hour, from second 0 to second 3600 of the test rows' clock, after
    // the device that its row names.
    void storeSession(const char *id)
    {
        auto row = training::testrows::sessionRow(id, 0, 3600);
        database::DeviceEntity device;
        device.id = row.deviceId;
        // A device that is already stored is left alone, so a test may store several sessions on
        // one device.
        awaitTask(database->insert(device, database::InsertMode::InsertOrIgnore));
        awaitTask(database->insert(row));
    }

    // Stores a template row of which only the id is given. Planned sessions made here name "tpl"
    // as their template, so a test stores it before them.
    void storeTemplate()
    {
        tavrolo::testing::storeBareRow(*database,
                                       QStringLiteral("training_session_templates"),
                                       {{QStringLiteral("id"), QStringLiteral("tpl")}});
    }

    // Saves through the repository the tools also find in the registry, so the tags start out in
    // the form the tools read and change.
    void storePlannedSession(const char *id, std::vector<QString> tagIds = {})
    {
        planning::PlannedTrainingSession session;
        session.id = QString::fromUtf8(id);
        session.templateId = QStringLiteral("tpl");
        session.scheduledDate = DateTime::local(2025, 3, 1, 7);
        session.createdDate = DateTime::local(2025, 2, 1);
        session.tagIds = std::move(tagIds);
        awaitTask(planned()->savePlannedSession(session));
    }

    std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> planned()
    {
        return registry.find<planning::AbstractPlannedTrainingSessionRepository>();
    }

    // An unknown id and a session without tags both give an empty list, so emptiness alone does
    // not show that the session exists.
    std::vector<QString> plannedTags(const char *id)
    {
        for (const auto &session : awaitTask(planned()->getPlannedSessions()))
            if (session.id == QString::fromUtf8(id))
                return session.tagIds;
        return {};
    }

    // No order is asked for, so the tests index into the rows only after checking that there is
    // exactly one.
    std::vector<database::Tag> assignments()
    {
        return awaitTask(database->select(database::TagsTable{}));
    }

    // Waits for the tool's task to end, so the rows can be read as soon as this returns.
    Json assign(const Json &arguments) { return awaitTask(assignTagTool(registry, arguments)); }

    Json remove(const Json &arguments) { return awaitTask(removeTagTool(registry, arguments)); }
};

// The complete answer of an assign or remove call that got as far as its targets. Tests compare it
// as a whole, so an additional key would fail them too.
Json outcome(bool success, const char *message)
{
    return {{"success", success}, {"message", message}};
}

TEST_F(TagToolsTest, ListsTheCatalogueByNameIgnoringCaseUnderBothIdKeys)
{
    // In an order by character code the capitals of "Long run" and "Mountains" would come before
    // "easy"; the expected list starts with "easy" and so shows that case is ignored.
    awaitTask(repository()->insertAbstractTag({.id = QStringLiteral("t3"),
                                               .tagTypeCode = QStringLiteral("x"),
                                               .customName = QStringLiteral("Mountains"),
                                               .integration = QStringLiteral("manual"),
                                               .color = QStringLiteral("#000000")}));
    EXPECT_EQ(awaitTask(listTagsTool(registry, Json::object())),
              json(R"([{"tagId": "t2", "id": "t2", "name": "easy"},
                       {"tagId": "t1", "id": "t1", "name": "Long run"},
                       {"tagId": "t3", "id": "t3", "name": "Mountains"}])"));
}

TEST_F(TagToolsTest, CreatesANewTagOrReturnsTheOneOfTheSameNameUnchanged)
{
    // The name is trimmed before use: " 10 km " is stored and answered as "10 km".
    const Json created = awaitTask(createTagTool(registry, json(R"({"name": " 10 km "})")));
    ASSERT_EQ(created["success"], Json(true)) << created.dump();
    EXPECT_EQ(created["alreadyExisted"], Json(false));
    EXPECT_EQ(created["message"], Json("Tag \"10 km\" created successfully"));
    const auto stored = awaitTask(repository()->findAbstractTagByName(QStringLiteral("10 km")));
    ASSERT_TRUE(stored.has_value());
    // The answered id has to be the stored one, since later assign calls are made with it.
    EXPECT_EQ(stored->id.toStdString(), created["tagId"].get<std::string>());
    // The type code is derived from the name, with the blank turned into an underscore: "10 km"
    // gives "10_km".
    EXPECT_EQ(stored->tagTypeCode, QStringLiteral("10_km"));
    EXPECT_EQ(stored->integration, QStringLiteral("manual"));
    // The call named no color, so this is the default.
    EXPECT_EQ(stored->color, QStringLiteral("#808080"));

    // The lookup by name ignores case, so "LONG RUN" finds t1. The answer carries the stored
    // spelling, and the color in the call is not applied.
    const Json existing =
        awaitTask(createTagTool(registry, json(R"({"name": "LONG RUN", "color": "#ffffff"})")));
    EXPECT_EQ(existing,
              json(R"({"success": true, "tagId": "t1", "name": "Long run", "alreadyExisted": true,
                       "message": "Tag \"Long run\" already exists, returning existing tag"})"));
    const auto unchanged =
        awaitTask(repository()->findAbstractTagByName(QStringLiteral("long run")));
    EXPECT_EQ(unchanged->color, QStringLiteral("#112233"));

    // A name of blanks is empty after trimming and is refused like a missing one.
    const Json blank = awaitTask(createTagTool(registry, json(R"({"name": "   "})")));
    EXPECT_EQ(blank["success"], Json(false));
    EXPECT_EQ(blank["message"],
              Json("Failed to create tag: Invalid argument(s): name is required and cannot be "
                   "empty"));
}

TEST_F(TagToolsTest, ADateGetsOneRowForItsWholeLocalDay)
{
    // The comment is trimmed as well: " hard " is stored as "hard".
    EXPECT_EQ(assign(json(R"({"tagId": "t1", "dates": ["2025-01-15"], "comment": " hard "})")),
              outcome(true, "1 tag assigned"));
    const auto rows = assignments();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].abstractTagId, QStringLiteral("t1"));
    EXPECT_TRUE(rows[0].startTime.isAtSameMomentAs(DateTime::local(2025, 1, 15)));
    // The store keeps whole seconds of the day's last microsecond.
    EXPECT_TRUE(rows[0].endTime.isAtSameMomentAs(DateTime::local(2025, 1, 15, 23, 59, 59)));
    // For a date, the day columns hold the same two moments as the times; a session's row differs
    // in endDay.
    EXPECT_TRUE(rows[0].startDay.isAtSameMomentAs(rows[0].startTime));
    EXPECT_TRUE(rows[0].endDay.isAtSameMomentAs(rows[0].endTime));
    EXPECT_FALSE(rows[0].sessionId.has_value());
    EXPECT_EQ(rows[0].comment, std::optional<QString>(QStringLiteral("hard")));
    EXPECT_EQ(rows[0].integration, QStringLiteral("tavrolo"));

    // Targets are handled one by one: the dotted date cannot be read and counts as failed, yet the
    // second date is still written. A text with a time of day is accepted too.
    EXPECT_EQ(assign(json(R"({"tagId": "t1", "dates": ["15.01.2025", "2025-01-16T10:00:00Z"]})")),
              outcome(false, "1 tag assigned, 1 failed"));
    // One row from the first call and one from the readable date of the second.
    EXPECT_EQ(assignments().size(), 2U);
}

TEST(TagDaySpanTest, ADayOfTheDstChangeIsTwentyThreeHours)
{
    // The zone is fixed so that the result does not depend on the machine running the test. In
    // Helsinki the clocks skip one hour on 30 March 2025.
    const tavrolo::testing::ScopedTimeZone helsinki("Europe/Helsinki");
    const auto span = daySpanOf(QStringLiteral("2025-03-30"));
    ASSERT_TRUE(span.has_value());
    EXPECT_TRUE(span->end.isAtSameMomentAs(DateTime::local(2025, 3, 30, 23, 59, 59, 999, 999)));
    // The end is the last microsecond inside the day, so one microsecond is added to get the full
    // length: 24 hours less the skipped one.
    EXPECT_EQ(span->end.difference(span->start) + common::Microseconds(1), std::chrono::hours(23));
    // Time and offset only decide which local day is meant: 08:30 at +03:00 lies on 31 March in
    // Helsinki, so the span starts at that day's midnight.
    const auto ordinary = daySpanOf(QStringLiteral("2025-03-31T08:30:00+03:00"));
    ASSERT_TRUE(ordinary.has_value());
    EXPECT_TRUE(ordinary->start.isAtSameMomentAs(DateTime::local(2025, 3, 31)));
    EXPECT_FALSE(daySpanOf(QStringLiteral("31.03.2025")).has_value());
}

TEST_F(TagToolsTest, WholeCallsWithoutATagOrOneListFailBeforeWriting)
{
    // Arguments that refuse the call as a whole, with the exact message expected.
    struct Case
    {
        const char *arguments;
        const char *message;
    };

    // Empty lists count as not given, so two of them still leave nothing to tag. The tag id is not
    // trimmed, unlike session ids, and the error quotes it with its blanks. Wrong kinds of value
    // are reported without the "Invalid argument(s)" prefix.
    const Case cases[] = {
        {R"({"dates": ["2025-01-15"]})",
         "Failed to assign tag: Invalid argument(s): tagId is required and cannot be empty"},
        {R"({"tagId": "t1", "dates": [], "sessionIds": []})",
         "Failed to assign tag: Invalid argument(s): At least one of dates, sessionIds, "
         "templateIds, or plannedSessionIds must be provided (non-empty list)"},
        {R"({"tagId": "t1", "dates": ["2025-01-15"], "sessionIds": ["s1"]})",
         "Failed to assign tag: Invalid argument(s): Cannot mix dates, sessionIds, templateIds, "
         "and plannedSessionIds in the same call. Use only one type."},
        {R"({"tagId": " t1 ", "dates": ["2025-01-15"]})",
         "Failed to assign tag: Invalid argument(s): AbstractTag with ID \" t1 \" not found. "
         "Available tags: t1 (long_run), t2 (easy)"},
        {R"({"tagId": "t1", "dates": "2025-01-15"})", "Failed to assign tag: dates must be a list"},
        {R"({"tagId": 5, "dates": ["2025-01-15"]})", "Failed to assign tag: tagId must be a text"},
    };
    for (const Case &c : cases) {
        const Json result = assign(json(c.arguments));
        EXPECT_EQ(result["success"], Json(false)) << c.arguments;
        EXPECT_EQ(result["message"], Json(c.message)) << c.arguments;
    }
    // Several of the refused calls held a valid date, so an empty table shows that the checks come
    // before the first write.
    EXPECT_TRUE(assignments().empty());
}

TEST_F(TagToolsTest, SessionsAreTaggedOnceAndUnknownOnesCountAsFailed)
{
    storeSession("s1");
    storeSession("s2");
    // Session ids are trimmed, so " s1 " finds s1. The unknown id fails on its own and does not
    // undo the row already written.
    EXPECT_EQ(assign(json(R"({"tagId": "t1", "sessionIds": [" s1 ", "nope"]})")),
              outcome(false, "1 tag assigned, 1 failed"));
    const auto rows = assignments();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].sessionId, std::optional<QString>(QStringLiteral("s1")));
    // The assignment takes its times from the session itself, here seconds 0 and 3600.
    EXPECT_TRUE(rows[0].startTime.isAtSameMomentAs(training::testrows::at(0)));
    EXPECT_TRUE(rows[0].endTime.isAtSameMomentAs(training::testrows::at(3600)));
    // A session belongs to the day it starts on, so endDay is its start and not its end.
    EXPECT_TRUE(rows[0].endDay.isAtSameMomentAs(rows[0].startTime));

    // A tag the session already carries is skipped, which still counts as success.
    EXPECT_EQ(assign(json(R"({"tagId": "t1", "sessionIds": ["s1"]})")), outcome(true, "1 skipped"));
    // One id twice in a call: one row, the repeat skipped.
    EXPECT_EQ(assign(json(R"({"tagId": "t2", "sessionIds": ["s2", "s2"]})")),
              outcome(true, "1 tag assigned, 1 skipped"));
    // One row for t1 on s1 and one for t2 on s2; the skipped targets added none.
    EXPECT_EQ(assignments().size(), 2U);
}

TEST_F(TagToolsTest, PlannedSessionsCarryTheTagOnceAndLoseItAgain)
{
    storeTemplate();
    storePlannedSession("p1");
    storePlannedSession("p2", {QStringLiteral("t2")});
    // The first "p1" adds the tag, the second finds it there and is skipped, and "gone" fails
    // because no such planned session is stored.
    EXPECT_EQ(assign(json(R"({"tagId": "t1", "plannedSessionIds": ["p1", "p1", "gone"]})")),
              outcome(false, "1 tag assigned, 1 skipped, 1 failed"));
    // A planned session keeps its tags in its own list, so this is where the result is looked up,
    // not in the assignment rows.
    EXPECT_EQ(plannedTags("p1"), std::vector<QString>{QStringLiteral("t1")});

    // p2 carries only t2, so removing t1 from it is "not found". That is no failure, and success
    // stays true.
    EXPECT_EQ(remove(json(R"({"tagId": "t1", "plannedSessionIds": ["p1", "p2"]})")),
              outcome(true, "1 tag removed, 1 not found"));
    EXPECT_TRUE(plannedTags("p1").empty());
    EXPECT_EQ(plannedTags("p2"), std::vector<QString>{QStringLiteral("t2")});
}

TEST_F(TagToolsTest, RemovingByDateTakesOffDayAndSessionAssignmentsOfThatDay)
{
    storeSession("s1");
    ASSERT_EQ(assign(json(R"({"tagId": "t1", "sessionIds": ["s1"]})"))["success"], Json(true));
    // The session's moment can fall on different dates in different time zones, so the day is
    // worked out in local time, as the tool does for dates.
    const QString day = training::testrows::at(0).toLocal().date().toString(Qt::ISODate);
    // Now t1 has two rows on that day, one for the session and one for the day itself.
    ASSERT_EQ(assign({{"tagId", "t1"}, {"dates", {day.toStdString()}}})["success"], Json(true));
    ASSERT_EQ(assign(json(R"({"tagId": "t2", "dates": ["2025-02-01"]})"))["success"], Json(true));

    // The counts are per date given, not per row: both rows of the day go, yet the answer says one
    // removed. The second date has no rows and is not found.
    EXPECT_EQ(remove({{"tagId", "t1"}, {"dates", {day.toStdString(), "2024-06-01"}}}),
              outcome(true, "1 tag removed, 1 not found"));
    const auto left = assignments();
    // Of three rows only the one of the other tag on another day is left.
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left[0].abstractTagId, QStringLiteral("t2"));

    // The session exists but does not carry t2; the template below is not even stored in this
    // test. Both cases are answered alike, as not found.
    EXPECT_EQ(remove(json(R"({"tagId": "t2", "sessionIds": ["s1"]})")),
              outcome(true, "1 not found"));
    EXPECT_EQ(remove(json(R"({"tagId": "t2", "templateIds": ["tpl"]})")),
              outcome(true, "1 not found"));
}

TEST_F(TagToolsTest, TemplatesAreLinkedOnceAndUnlinked)
{
    storeTemplate();
    // The repeated id finds the link made a moment earlier in the same call, so it is skipped
    // instead of linked twice.
    EXPECT_EQ(assign(json(R"({"tagId": "t1", "templateIds": ["tpl", "tpl"]})")),
              outcome(true, "1 tag assigned, 1 skipped"));
    EXPECT_EQ(assign(json(R"({"tagId": "t1", "templateIds": ["tpl"]})")),
              outcome(true, "1 skipped"));
    EXPECT_EQ(remove(json(R"({"tagId": "t1", "templateIds": ["tpl"]})")),
              outcome(true, "1 tag removed"));
    // Removing a link that is already gone is answered as not found and still succeeds.
    EXPECT_EQ(remove(json(R"({"tagId": "t1", "templateIds": ["tpl"]})")),
              outcome(true, "1 not found"));
}

} // namespace
} // namespace tavrolo::agent_tools
