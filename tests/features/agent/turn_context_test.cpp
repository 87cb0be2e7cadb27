/*
 * Checks what the agent learns from the stored sessions before a turn: the integrations that have
 * rows, and the sport types of each. The fixture writes bare sessions into a temporary database,
 * then awaits the reader built from the registry and the tool server. The sport types come through
 * the registered tool, so leaving that tool out empties them while the integrations are still
 * read.
 */
#include "features/agent/turn_context.h"

#include "data/database/tavrolo_database.h"
#include "features/agent/mcp.h"
#include "features/agent/tools/list_sport_types_tool.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/bare_rows.h"
#include "support/log_capture.h"
#include "support/registry_database_test.h"

#include <gtest/gtest.h>

namespace tavrolo::agent::turn_context_tests {
namespace {

using tavrolo::testing::awaitTask;

/// A temporary database in a registry of the test's own, with the sport-type tool registered.
class StoredDataTurnContextTest : public tavrolo::testing::RegistryDatabaseTest
{
protected:
    StoredDataTurnContextTest()
    {
        // Capturing this is enough because the fixture owns both the registry and the tool server
        // that keeps the callback.
        mcp->registerTool(QStringLiteral("list_sport_types"), [this](ToolMap arguments) {
            return agent_tools::listSportTypesTool(registry, std::move(arguments));
        });
    }

    void storeSession(const char *id, const char *integration, const char *type)
    {
        tavrolo::testing::storeBareSession(*database, id, integration, type);
    }

    TurnContext read() { return awaitTask(storedDataTurnContext(registry, mcp)()); }

    std::shared_ptr<MCP> mcp = std::make_shared<MCP>();
};

TEST_F(StoredDataTurnContextTest, NamesTheIntegrationsWithRowsAndEachOnesSportTypes)
{
    // An empty database is a valid state: the read succeeds and both parts come back empty.
    const TurnContext empty = read();
    EXPECT_TRUE(empty.integrations.isEmpty());
    EXPECT_TRUE(empty.sportTypes.empty());

    // Two garmin running sessions collapse into one entry, and cycling sorts before running
    // although it was stored later.
    storeSession("i1", "intervals", "running");
    storeSession("g1", "garmin", "running");
    storeSession("g2", "garmin", "cycling");
    storeSession("g3", "garmin", "running");
    const TurnContext context = read();
    // The integrations in their fixed order, whatever order the rows came in.
    EXPECT_EQ(context.integrations,
              (QStringList{QStringLiteral("garmin"), QStringLiteral("intervals")}));
    EXPECT_EQ(sportTypesText(context.sportTypes),
              QStringLiteral("{intervals: [running], garmin: [cycling, running]}"));
}

TEST_F(StoredDataTurnContextTest, WithoutTheSportTypeToolOnlyTheIntegrationsAreRead)
{
    storeSession("g1", "garmin", "running");
    const TurnContext context =
        awaitTask(storedDataTurnContext(registry, std::make_shared<MCP>())());
    EXPECT_EQ(context.integrations, QStringList{QStringLiteral("garmin")});
    EXPECT_TRUE(context.sportTypes.empty());
}

TEST(StoredDataTurnContextFailureTest, WithoutTheDatabaseTheReadFails)
{
    // This registry holds no database, so the read must throw instead of passing for a user
    // without data.
    runtime::ServiceRegistry registry;
    EXPECT_ANY_THROW(awaitTask(storedDataTurnContext(registry, std::make_shared<MCP>())()));
}

} // namespace
} // namespace tavrolo::agent::turn_context_tests
