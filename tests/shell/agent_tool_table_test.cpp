// The assistant's tool table as the start-up registers it, under the aliases of the agent
// configuration in force.
#include "agent_core/agent_config.h"
#include "agent_core/agent_config_service.h"
#include "agent_core/confirmation_floor.h"
#include "agent_core/confirmation_manager.h"
#include "agent_core/tool_aliases.h"
#include "data/database/read_only_query.h"
#include "features/agent/agent_tool_registry.h"
#include "features/agent/mcp.h"
#include "features/agent/tool_execution_progress.h"
#include "features/agent/tools/run_code/run_code_tool.h"
#include "logging/log_level.h"
#include "runtime/service_registry.h"
#include "shell/internal/agent_rows.h"
#include "support/await_task.h"
#include "support/build_paths.h"
#include "support/log_capture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrolo::shell {
namespace {

using nlohmann::ordered_json;
using runtime::ServiceRegistry;

// Registers the tools in the process-wide registry, under a configuration that each test supplies
// as a JSON document. The document is written to a file and loaded as the cached configuration, so
// it takes the same way in as a stored one.
class AgentToolTableTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        auto &registry = ServiceRegistry::instance();
        // The registry outlives the test, so these entries are taken out for the next one to
        // register its own. A test that puts another type there needs a line here as well.
        registry.remove<agent_core::AgentConfigService>();
        registry.remove<database::ReadOnlyQueryConnection>();
        registry.remove<agent::MCP>();
        registry.remove<agent::AgentToolRegistry>();
        registry.remove<agent::AgentToolExecutor>();
        registry.remove<agent::ToolExecutionProgressController>();
        registry.remove<agent_tools::SandboxProgramLocation>();
    }

    /// The tools registered under a configuration whose alias map is `aliases`.
    QStringList registeredWith(const ordered_json &aliases)
    {
        // Starts from the complete defaults and changes only the version and the alias map. The
        // map is replaced as a whole, not merged, so no default alias stays beside the given ones.
        ordered_json document = agent_core::AgentConfig::defaults().toJson();
        document["version"] = "aliases-test";
        document["tools"]["aliases"] = aliases;
        return registeredUnder(document);
    }

    /// The tools registered under the configuration `document`.
    QStringList registeredUnder(const ordered_json &document)
    {
        const QString path = m_folder.filePath(QStringLiteral("agent_config_cache.json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(document.dump()));
        // Closed before the load, so the buffered bytes are in the file when the service reads it.
        file.close();
        auto service = std::make_shared<agent_core::AgentConfigService>();
        // The path is captured by value, so the function still works after this method has
        // returned.
        service->initialize([path] { return path; }, {}, {});
        EXPECT_TRUE(service->loadFromCache());
        // The service goes in with its configuration loaded before the tools are registered,
        // because their aliases are taken from it.
        ServiceRegistry::instance().put(service);
        internal::registerAgentTools(ServiceRegistry::instance());
        return ServiceRegistry::instance().find<agent::MCP>()->registeredTools();
    }

    // Returns the names found and not just a yes or no, so a failed check can print them.
    static QStringList olderNamesIn(const QStringList &tools)
    {
        QStringList older;
        for (const char *name : {"tavrolo_query",
                                 "get_users_sport_types",
                                 "get_users_tags",
                                 "get_users_metrics",
                                 "untag",
                                 "get_training_session_by_id"}) {
            if (tools.contains(QString::fromLatin1(name)))
                older << QString::fromLatin1(name);
        }
        return older;
    }

    QTemporaryDir m_folder;
};

// Two aliases are configured. The one for metric_query is registered; the one for run_code is
// dropped, as that tool is not among those that take aliases. Since the map is not empty, none of
// the older names appears either.
TEST_F(AgentToolTableTest, OnlyTheConfiguredAliasesOfTheSixAliasedToolsAreRegistered)
{
    const QStringList tools = registeredWith({{"metric_query", "query_v1"}, {"run_code", "code"}});

    // An alias is listed directly after its tool. indexOf() gives -1 for a missing name and the
    // right side cannot fall below 0, so this also fails when query_v1 is absent.
    EXPECT_EQ(tools.indexOf(QStringLiteral("query_v1")),
              tools.indexOf(QStringLiteral("metric_query")) + 1);
    EXPECT_TRUE(olderNamesIn(tools).isEmpty()) << olderNamesIn(tools).join(u',').toStdString();
    EXPECT_FALSE(tools.contains(QStringLiteral("code")));
    EXPECT_EQ(tools.last(), QStringLiteral("get_skill"));
}

TEST_F(AgentToolTableTest, EveryToolEitherOnlyReadsOrWaitsForTheUser)
{
    // The tools that change nothing stored. A new tool is one or the other: added here, or
    // among the writing tools, each of which the user approves first.
    const QStringList reads{QStringLiteral("sqlite_query"),
                            QStringLiteral("metric_query"),
                            QStringLiteral("list_training_templates"),
                            QStringLiteral("list_sport_types"),
                            QStringLiteral("list_tags"),
                            QStringLiteral("list_metrics"),
                            QStringLiteral("get_readiness"),
                            QStringLiteral("get_planned_sessions"),
                            QStringLiteral("list_scheduled_sessions"),
                            QStringLiteral("get_training_session"),
                            QStringLiteral("run_code"),
                            QStringLiteral("get_skill")};
    const QStringList tools = registeredWith(ordered_json::object());
    const agent_core::LocalConfirmationManager gate(
        agent_core::AgentConfig::defaults().confirmationRules);

    for (const QString &tool : tools) {
        SCOPED_TRACE(tool.toStdString());
        // Older names can be in the table too, while `reads` holds only the tools' own names, so
        // each name is translated first.
        const bool reading = reads.contains(agent_core::toCanonicalToolName(tool));
        // Two booleans that must differ: a tool counted as both reading and writing fails, and so
        // does one counted as neither.
        EXPECT_NE(reading, agent_core::writesStoredData(tool));
        // A program cannot ask the user, so it may call no writing tool.
        EXPECT_EQ(gate.guardsSandboxedCall(tool, QString()), !reading);
    }
    // The other direction: the loop above sees only registered tools, so a writing name without a
    // registered tool would pass it unnoticed.
    for (const QString &tool : agent_core::writingToolNames())
        EXPECT_TRUE(tools.contains(tool)) << tool.toStdString();
}

TEST_F(AgentToolTableTest, AnOlderNameRunsItsToolUnderThatName)
{
    (void)registeredWith(ordered_json::object());
    // The alias map given above is empty, and the older names are still registered then. Only a
    // map with entries replaces them, as the first test shows.
    const auto mcp = ServiceRegistry::instance().find<agent::MCP>();

    const agent::ToolExecutionResult result =
        tavrolo::testing::awaitTask(mcp->execute(agent::ToolCall{
            .toolName = QStringLiteral("tavrolo_query"), .arguments = ordered_json::object()}));

    // The result carries the name used in the call, not the tool's own name.
    EXPECT_EQ(result.toolName, QStringLiteral("tavrolo_query"));
    // The query tool's own refusal: it ran, and refused a call without metrics.
    ASSERT_TRUE(result.error.has_value());
    EXPECT_TRUE(result.error->contains(QStringLiteral("Metrics list cannot be empty")))
        << result.error->toStdString();
}

TEST_F(AgentToolTableTest, AnAliasThatIsAToolsOwnNameIsIgnoredWithAWarning)
{
    // Made before the registration, which is when the warning is logged.
    tavrolo::testing::LogCapture log;
    // The first alias would give remove_tag a name that already belongs to another tool. The
    // second is an ordinary alias, here for the very tool whose name is contested.
    const QStringList tools =
        registeredWith({{"remove_tag", "list_tags"}, {"list_tags", "get_users_tags"}});

    // Counted, not just looked for, since a second entry under the same name is what must not
    // happen.
    EXPECT_EQ(tools.count(QStringLiteral("list_tags")), 1);
    const auto mcp = ServiceRegistry::instance().find<agent::MCP>();
    // "list_tags" still lists: called without arguments it does not ask for a tag to remove.
    const agent::ToolExecutionResult listed =
        tavrolo::testing::awaitTask(mcp->execute(agent::ToolCall{
            .toolName = QStringLiteral("list_tags"), .arguments = ordered_json::object()}));
    const agent::ToolExecutionResult removed =
        tavrolo::testing::awaitTask(mcp->execute(agent::ToolCall{
            .toolName = QStringLiteral("remove_tag"), .arguments = ordered_json::object()}));
    // Both calls lack arguments. If "list_tags" ran remove_tag, the two errors would be equal.
    EXPECT_NE(listed.error, removed.error);
    EXPECT_EQ(log.messages(logging::LogLevel::Warning)
                  .filter(QStringLiteral("Ignoring the alias \"list_tags\" of remove_tag"))
                  .size(),
              1);
}

TEST_F(AgentToolTableTest, AProgramCannotCallAToolAConfiguredRuleGuards)
{
    // A rule that asks only for some messages: the code tool does not know the turn's message,
    // so the rule holds for the program whatever the message.
    ordered_json document = agent_core::AgentConfig::defaults().toJson();
    document["version"] = "rules-test";
    // Added to the default rules, which stay in force. Its pattern fits only the exact text "never
    // said", and the rule must guard the program's call all the same.
    document["confirmationRules"].push_back({{"intentType", "tag_creation"},
                                             {"toolName", "create_tag"},
                                             {"prompt", "Create the tag?"},
                                             {"matchesInputPattern", "^never said$"}});
    (void)registeredUnder(document);
    // run_code starts a separate program, so its location has to be registered before the call
    // below.
    ServiceRegistry::instance().put(
        std::make_shared<agent_tools::SandboxProgramLocation>(agent_tools::SandboxProgramLocation{
            QString::fromUtf8(tavrolo::testing::build_paths::sandboxProgram)}));
    const auto mcp = ServiceRegistry::instance().find<agent::MCP>();

    // The program catches what create_tag throws and would return that text, or "created", as its
    // value. The refusal is expected in `error` instead, so a catch inside the program does not
    // turn it into an ordinary result. The limit of 60 s leaves time for the program to start and
    // run.
    const agent::ToolExecutionResult ran = tavrolo::testing::awaitTask(
        mcp->execute(
            agent::ToolCall{.toolName = QStringLiteral("run_code"),
                            .arguments = {{"code",
                                           "Future<dynamic> main() async {\n  try {\n"
                                           "    await create_tag(name: 'x');\n  } catch (e) {\n"
                                           "    return '$e';\n  }\n  return 'created';\n}\n"}}}),
        std::chrono::seconds(60));

    ASSERT_TRUE(ran.error.has_value());
    EXPECT_TRUE(ran.error->contains(
        QStringLiteral("This action needs confirmation; call create_tag directly.")))
        << ran.error->toStdString();
}

} // namespace
} // namespace tavrolo::shell
