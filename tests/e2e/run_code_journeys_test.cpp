// The code tool in the application as main composes it, over the real sandbox program from the
// build folder: a program's chart becomes a block of the assistant's answer in the chat page, and
// a program cannot delete a planned session without the user's approval.
#include "features/agent/tool_executor.h"
#include "features/agent/tools/run_code/run_code_tool.h"
#include "features/agent_chat/service/turn_record.h"
#include "navigation/command_entry_points.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "support/await_task.h"
#include "support/build_paths.h"
#include "support/fake_http_server.h"
#include "support/llm_preset.h"
#include "support/process_gone.h"
#include "tests/e2e/agent_chat_steps.h"
#include "tests/e2e/agent_tool_steps.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

// The test program is not beside the build's sandbox program; the application's is.
void useTheBuildsSandbox()
{
    runtime::ServiceRegistry::instance().put(
        std::make_shared<agent_tools::SandboxProgramLocation>(agent_tools::SandboxProgramLocation{
            QString::fromUtf8(tavrolo::testing::build_paths::sandboxProgram)}));
}

TEST_F(Journey, AProgramsChartBecomesAChatBlock)
{
    useTheBuildsSandbox();
    const agent::AgentToolResult ran = callRegisteredTool(
        "run_code",
        {{"code",
          "Future<Map<String, dynamic>> main() async {\n"
          "  final tags = await list_tags() as List;\n"
          "  emit_visualization({'title': 'Load', 'xField': 'day',\n"
          "    'fields': [{'key': 'load', 'name': 'Load'}],\n"
          "    'rows': [{'day': 'Mon', 'load': 40}, {'day': 'Tue', 'load': 55}]});\n"
          "  return {'tags': tags.length};\n}\n"}});
    ASSERT_TRUE(ran.success) << ran.error.toStdString();
    // The program sees the tags the tool itself lists, however many other journeys stored.
    const agent::AgentToolResult tags = callRegisteredTool("list_tags", {});
    ASSERT_TRUE(tags.success) << tags.error.toStdString();
    ASSERT_TRUE(tags.data.is_array()) << tags.data.dump();
    EXPECT_EQ(ran.data["result"], agent::ToolMap({{"tags", tags.data.size()}}));
    ASSERT_EQ(ran.data["visualizations"].size(), 1u);

    const auto hook =
        runtime::ServiceRegistry::instance().tryFind<agent_chat::RunCodeVisualizationHook>();
    ASSERT_NE(hook, nullptr);
    const auto blocks = hook->build(ran.data);
    ASSERT_EQ(blocks.size(), 1u);
    const auto &spec = *std::get<agent_chat::AssistantWidgetContentBlock>(blocks[0]).widgetConfig;
    EXPECT_EQ(spec["title"], "Load");
    EXPECT_EQ(spec["presentation"]["xAxisType"], "category");
    shoot(QStringLiteral("62-run-code-chart-tool"));
}

TEST_F(Journey, AProgramCannotDeleteAPlannedSessionUnasked)
{
    useTheBuildsSandbox();
    ToolMadeTempo tempo(QStringLiteral("Sandbox tempo"));
    ASSERT_TRUE(tempo.created().success) << tempo.created().error.toStdString();
    const agent::AgentToolResult scheduled = tempo.schedule(QDate::currentDate());
    ASSERT_TRUE(scheduled.success) << scheduled.error.toStdString();
    const std::optional<agent::ToolMap> sessionId = tempo.sessionId();
    const QString day = QDate::currentDate().toString(Qt::ISODate);

    const QString program =
        QStringLiteral("Future<dynamic> main() async {\n  try {\n"
                       "    await delete_planned_session(sessionId: '%1');\n"
                       "  } catch (e) {\n    return '$e';\n  }\n  return 'deleted';\n}\n")
            .arg(QString::fromStdString(sessionId->get<std::string>()));
    const agent::AgentToolResult ran =
        callRegisteredTool("run_code", {{"code", program.toStdString()}});
    EXPECT_FALSE(ran.success);
    EXPECT_TRUE(ran.error.contains(
        QStringLiteral("This action needs confirmation; call delete_planned_session directly.")))
        << ran.error.toStdString();

    const agent::AgentToolResult listed = callRegisteredTool(
        "get_planned_sessions", {{"startDate", day.toStdString()}, {"endDate", day.toStdString()}});
    ASSERT_TRUE(listed.success) << listed.error.toStdString();
    EXPECT_NE(listed.data.dump().find(sessionId->get<std::string>()), std::string::npos)
        << listed.data.dump();
}

// Asked through the palette's window, the model answers with a program whose chart the chat
// draws from the run's own rows; the turn ends on the chart, without asking the model again.
class RunCodeChatJourney : public Journey
{
protected:
    void SetUp() override
    {
        Journey::SetUp();
        useTheBuildsSandbox();
        answerTheUserRecord(m_backend);
        acceptCloudAi();
    }

    void TearDown() override
    {
        forgetCloudAi();
        Journey::TearDown();
    }

    // Asks in the palette's window; the model answers with one run of `code`. The chat page.
    QWidget *askWithProgram(const QString &message, const char *code)
    {
        const nlohmann::ordered_json arguments{{"code", code}};
        m_llm.enqueueStream(tavrolo::testing::OpenAiStreamBuilder()
                                .toolCall(0,
                                          QStringLiteral("call_run"),
                                          QStringLiteral("run_code"),
                                          QString::fromStdString(arguments.dump()))
                                .done()
                                .bytes());
        runtime::fireAndForget(
            navigation::runEntryPoint(QString::fromLatin1(navigation::entry_points::agentChat),
                                      RunningApp::instance().window(),
                                      {message},
                                      runtime::ServiceRegistry::instance()));
        return waitForWidget(QStringLiteral("agent_chat_page"));
    }

    tavrolo::testing::FakeHttpServer m_backend;
    tavrolo::testing::FakeHttpServer m_model;
    tavrolo::testing::LlmPreset m_llm{m_model};
};

// The week's rows are made by the program itself, so the chart does not depend on stored data.
constexpr const char *weekChartProgram = R"(Future<Map<String, dynamic>> main() async {
  final loads = [42, 55, 38, 61, 47, 70, 52];
  final rows = <Map<String, dynamic>>[];
  num total = 0;
  for (var i = 0; i < loads.length; i++) {
    total += loads[i];
    rows.add({'day': '2026-12-${14 + i}', 'load': loads[i], 'easy': 40});
  }
  emit_visualization({'title': 'Training load by day', 'xField': 'day',
    'fields': [{'key': 'load', 'name': 'Load', 'graphType': 'bar'},
               {'key': 'easy', 'name': 'Easy ceiling', 'color': '#10B981'}],
    'rows': rows});
  logger.log('charted ${rows.length} days');
  return {'days': rows.length, 'total': total};
}
)";

TEST_F(RunCodeChatJourney, AProgramsChartShowsInTheAssistantsAnswer)
{
    const SignedInBackend signedIn(m_backend.baseUrl());
    const RelayAt relay(m_llm.rootUrl());
    ASSERT_TRUE(relay.ready());
    QWidget *page =
        askWithProgram(QStringLiteral("Chart my training load by day"), weekChartProgram);
    ASSERT_NE(page, nullptr) << describeVisible();
    ASSERT_TRUE(answered(page, QStringLiteral("Here is the generated visualization.")))
        << describeVisible(page);
    EXPECT_EQ(m_model.requests().size(), 1U);

    const agent_chat::AgentMessage &reply =
        *sessionOf(page)->state().currentConversation->messages().back();
    std::vector<agent_chat::AssistantWidgetContentBlock> charts;
    for (const agent_chat::AssistantContentBlock &block : reply.assistantContentBlocks)
        if (const auto *chart = std::get_if<agent_chat::AssistantWidgetContentBlock>(&block))
            charts.push_back(*chart);
    ASSERT_EQ(charts.size(), 1U);
    ASSERT_TRUE(charts[0].widgetConfig.has_value());
    EXPECT_EQ((*charts[0].widgetConfig)["title"], "Training load by day");
    EXPECT_EQ((*charts[0].widgetConfig)["presentation"]["xAxisType"], "date");
    EXPECT_EQ((*charts[0].widgetConfig)["data"]["rows"].size(), 7U);
    QWidget *chart = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        chart = page->findChild<QWidget *>(QStringLiteral("rendered_widget_") + charts[0].widgetId);
        return chart && chart->isVisible();
    })) << describeVisible(page);
    EXPECT_TRUE(page->findChild<QWidget *>(QStringLiteral("agent_message_") + reply.id)
                    ->isAncestorOf(chart));
    EXPECT_NE(chart->findChild<QWidget *>(QStringLiteral("chartCanvas")), nullptr);

    // The run's record keeps what the program returned and the chart's size, not its rows.
    ASSERT_EQ(reply.toolResults.size(), 1U);
    const std::string kept = reply.toolResults[0].result.dump();
    EXPECT_NE(kept.find(R"("total":365)"), std::string::npos) << kept;
    EXPECT_NE(kept.find(R"("rowCount":7)"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("2026-12-17"), std::string::npos) << kept;
    waitForStillScreen();
    shoot(QStringLiteral("63-run-code-chart-in-chat"));
}

// The sandbox processes this application has started and not yet reaped.
std::vector<qint64> runningSandboxes()
{
    std::vector<qint64> found;
    const QString parent = QString::number(QCoreApplication::applicationPid());
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces, the fields after it do not.
        const QString line = QString::fromUtf8(stat.readAll());
        const qsizetype nameEnd = line.lastIndexOf(u')');
        const QStringList after = line.mid(nameEnd + 2).split(u' ');
        if (line.contains(QStringLiteral("(tavrolo-sandbox)")) && after.size() > 1
            && after[1] == parent)
            found.push_back(entry.toLongLong());
    }
    return found;
}

// Asked for a program that only waits, the user stops the turn: its sandbox is killed and reaped
// then, not at the run's 30 s limit nor at the sandbox's own.
TEST_F(RunCodeChatJourney, StoppingTheTurnEndsTheProgramsSandboxAtOnce)
{
    const SignedInBackend signedIn(m_backend.baseUrl());
    const RelayAt relay(m_llm.rootUrl());
    ASSERT_TRUE(relay.ready());
    QWidget *page =
        askWithProgram(QStringLiteral("Wait for a while"),
                       "Future<Map<String, dynamic>> main() async {\n  while (true) {\n"
                       "    await Future.delayed(const Duration(milliseconds: 50));\n  }\n}\n");
    ASSERT_NE(page, nullptr) << describeVisible();
    std::vector<qint64> sandboxes;
    ASSERT_TRUE(waitUntil([&] {
        sandboxes = runningSandboxes();
        return !sandboxes.empty();
    })) << describeVisible(page);
    ASSERT_TRUE(clickWhenShown(QStringLiteral("agent_chat_cancel"))) << describeVisible(page);
    EXPECT_TRUE(waitUntil([&] { return runningSandboxes().empty(); }, 5s));
    for (const qint64 pid : sandboxes)
        EXPECT_TRUE(tavrolo::testing::processGone(pid)) << pid;
    waitForStillScreen();
    shoot(QStringLiteral("64-run-code-stopped"));
}

} // namespace
} // namespace tavrolo::e2e
