// The assistant's data tools in the application as main composes it: the SQL, session,
// readiness and tag tools answer through the executor the chats use, and a tag the assistant
// puts on a session shows on that session's open page.
#include "features/agent/agent_tool_registry.h"
#include "features/agent/tool_executor.h"
#include "features/tags/data/tag_repository.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fixtures.h"
#include "tests/e2e/agent_tool_steps.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"
#include "tests/e2e/journey_steps.h"
#include "tests/e2e/recorded_files.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

// Looks each tool up by name, then runs two of them through callRegisteredTool. Tags are inserted
// straight into the repository in between, so the list and the SQL count both have known rows to
// find.
TEST_F(Journey, TheAssistantsDataToolsAnswerUnderTheirNamesAndOlderOnes)
{
    RunningApp::firstStart();
    auto &registry = runtime::ServiceRegistry::instance();
    // A missing name is reported and the loop goes on, so one run shows all that are missing.
    for (const char *name : {"sqlite_query",
                             "get_training_session",
                             "get_training_session_by_id",
                             "get_readiness",
                             "list_tags",
                             "get_users_tags",
                             "create_tag",
                             "assign_tag",
                             "remove_tag",
                             "untag",
                             "get_planned_sessions",
                             "list_scheduled_sessions",
                             "schedule_training_session",
                             "update_planned_session",
                             "delete_planned_session"})
        EXPECT_TRUE(agent::findAgentTool(registry, QString::fromUtf8(name)).has_value()) << name;

    // Inserted as b and then a, so the order expected below cannot come from insertion order. The
    // outcome of the inserts is not checked here; a failed one shows up as a missing id in the
    // list.
    const auto repository = registry.find<tags::AbstractTagRepository>();
    for (const char *id : {"journey-tag-b", "journey-tag-a"})
        tavrolo::testing::awaitTask(
            repository->insertAbstractTag({.id = QString::fromUtf8(id),
                                           .tagTypeCode = QString::fromUtf8(id),
                                           .customName = QString::fromUtf8(id).toUpper(),
                                           .integration = QStringLiteral("manual"),
                                           .color = QStringLiteral("#808080")}));
    const agent::AgentToolResult listed = callRegisteredTool("list_tags", agent::ToolMap::object());
    ASSERT_TRUE(listed.success) << listed.error.toStdString();
    std::vector<std::string> ids;
    for (const agent::ToolMap &tag : listed.data)
        ids.push_back(tag["tagId"].get<std::string>());
    // The whole list is compared, so any further tag returned by the tool would fail it as well.
    EXPECT_EQ(ids, (std::vector<std::string>{"journey-tag-a", "journey-tag-b"}));

    // The pattern is bound to the question mark instead of being written into the SQL. Its percent
    // sign matches any ending, so journey-tag-a and journey-tag-b are both counted and the single
    // row holds 2 under the alias tags.
    const agent::AgentToolResult counted =
        callRegisteredTool("sqlite_query",
                           {{"sql", "SELECT COUNT(*) AS tags FROM abstract_tags WHERE id LIKE ?"},
                            {"parameters", {"journey-tag-%"}}});
    ASSERT_TRUE(counted.success) << counted.error.toStdString();
    EXPECT_EQ(counted.data, agent::ToolMap::parse(R"([{"tags": 2}])"));
    // Begins with an allowed SELECT but carries a second statement, so the first word alone must
    // not decide.
    const agent::AgentToolResult refused =
        callRegisteredTool("sqlite_query", {{"sql", "SELECT 1; DELETE FROM abstract_tags"}});
    EXPECT_FALSE(refused.success);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("Only SELECT, WITH, and PRAGMA queries")))
        << refused.error.toStdString();
}

// The page is opened before the tag is created, so a chip can appear only if the open page picks
// up a change made through the tools. The ids pass from step to step: storedSessionOn gives the
// session's, create_tag the tag's, and assign_tag takes both.
TEST_F(Journey, ATagTheAssistantPutsOnASessionShowsOnItsOpenPage)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    // Later lookups go by date alone, so the ride needs a day with no other session.
    const QDate rideDate = dayWithNoStoredSession(QDate::currentDate().addDays(-2));
    ASSERT_TRUE(importNewSession(recordedFitMovedTo(
        recordedRide, rideDate, homeFolder() + QStringLiteral("/assistant-tagged.fit"))));
    dismissOverlays();
    const auto stored = storedSessionOn(rideDate);
    ASSERT_TRUE(stored);
    ASSERT_NE(openStoredRide(rideDate), nullptr) << describeVisible();
    // Starting with no chip is what lets the count of one at the end stand for this assignment.
    ASSERT_TRUE(visibleWidgets(QStringLiteral("session_tag_chip")).isEmpty());

    const agent::AgentToolResult created =
        callRegisteredTool("create_tag", {{"name", "Assistant picked"}});
    ASSERT_TRUE(created.success) << created.error.toStdString();
    // Only success is checked: it shows that the tools find the session under the id read from the
    // store before that id is used for tagging.
    const agent::AgentToolResult session = callRegisteredTool(
        "get_training_session_by_id", {{"sessionId", stored->first.toStdString()}});
    ASSERT_TRUE(session.success) << session.error.toStdString();
    // The inner braces around the session id make an array with one element, since the tool takes
    // a list of sessions.
    const agent::AgentToolResult assigned = callRegisteredTool(
        "assign_tag",
        {{"tagId", created.data["tagId"]}, {"sessionIds", {stored->first.toStdString()}}});
    ASSERT_TRUE(assigned.success) << assigned.error.toStdString();
    EXPECT_EQ(assigned.data["message"], agent::ToolMap("1 tag assigned"));

    // The tool's return does not mean the page has been updated, so the chip is waited for. The
    // count must be exactly one, so a chip shown twice would fail too.
    EXPECT_TRUE(waitUntil([] {
        return visibleWidgets(QStringLiteral("session_tag_chip")).size() == 1;
    })) << describeVisible();
}

} // namespace
} // namespace tavrolo::e2e
