// The executor and the run_code tool against the real sandbox program.
#include "features/agent/tools/run_code/sandboxed_code_executor.h"

#include "agent_core/confirmation_manager.h"
#include "features/agent/tools/run_code/run_code_tool.h"
#include "features/agent/tools/run_code/visualization_blocks.h"
#include "runtime/clock.h"
#include "runtime/interactive_process.h"
#include "runtime/one_shot.h"
#include "runtime/process_runner.h"
#include "support/await_task.h"
#include "support/build_paths.h"
#include "support/fake_process_runner.h"
#include "support/process_gone.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_tools {
namespace {

using nlohmann::ordered_json;
using tavrolo::testing::awaitTask;
using tavrolo::testing::processGone;

// Answers the program's tool calls from a table by name, as the registry would; names it was
// asked for are kept.
struct FakeTools
{
    // A name with no entry here is answered with an "Unknown tool" error, which tests use to make
    // a call fail.
    std::map<std::string, ordered_json> answers;
    /// The metadata an answer carries beside its result, by tool name.
    std::map<std::string, ordered_json> metadata{};
    // Shared, so that the copies captured by the runner write to the same list the test reads
    // after the run.
    std::shared_ptr<QStringList> called = std::make_shared<QStringList>();

    // Both tables are copied when this is called; answers added afterwards do not reach a runner
    // already handed out.
    SandboxToolRunner runner() const
    {
        return [answers = answers, metadata = metadata, called = called](agent::ToolCall call) {
            return answer(answers, metadata, called, std::move(call));
        };
    }

    // Static, with its parameters taken by value: they live in the coroutine's own frame and do
    // not depend on the lambda that started it.
    static QCoro::Task<agent::ToolExecutionResult>
    answer(std::map<std::string, ordered_json> answers,
           std::map<std::string, ordered_json> metadata,
           std::shared_ptr<QStringList> called,
           agent::ToolCall call)
    {
        // A tool with metadata is answered here and is not added to the called list, so a test
        // that uses metadata cannot check that list.
        if (const auto extra = metadata.find(call.toolName.toStdString()); extra != metadata.end())
            co_return agent::ToolExecutionResult{.toolName = call.toolName,
                                                 .result = answers[call.toolName.toStdString()],
                                                 .metadata = extra->second,
                                                 .arguments = call.arguments};
        *called << call.toolName;
        agent::ToolExecutionResult result;
        result.toolName = call.toolName;
        result.arguments = call.arguments;
        const auto found = answers.find(call.toolName.toStdString());
        if (found == answers.end())
            result.error = QStringLiteral("Unknown tool: ") + call.toolName;
        else
            result.result = found->second;
        co_return result;
    }
};

// Everything is real except the tools: a real process runner, the built sandbox program and the
// shared clock. Tests replace single members before they construct the executor.
SandboxedCodeExecutorParts partsOf(const FakeTools &tools,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    return {.processRunner = std::make_shared<runtime::SystemProcessRunner>(),
            .sandboxProgram = QString::fromUtf8(tavrolo::testing::build_paths::sandboxProgram),
            .runTool = tools.runner(),
            .isGuarded =
                [](const QString &name) {
                    // The real confirmation rules decide, given the tool's name and empty
                    // arguments, so the tests follow whatever list of guarded tools the manager
                    // holds.
                    return agent_core::LocalConfirmationManager().guardsSandboxedCall(name, {});
                },
            .clock = runtime::Clock::shared(),
            .timeout = timeout};
}

// Waits up to 60 seconds, well beyond the default run timeout of 20, so a stuck program ends by
// the executor's own timeout and its result can still be examined.
CodeExecutionResult run(const QString &code,
                        const FakeTools &tools = {},
                        std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    SandboxedCodeExecutor executor(partsOf(tools, timeout));
    return awaitTask(executor.execute(code), std::chrono::seconds(60));
}

// Joins the errors for failure output, so a failed expectation shows what the sandbox reported.
std::string errorsOf(const CodeExecutionResult &result)
{
    return result.errors.join(QStringLiteral("\n---\n")).toStdString();
}

TEST(SandboxedCodeExecutorTest, AOneEntryMapComesBackWithoutErrors)
{
    const CodeExecutionResult result = run(QStringLiteral(
        "Future<Map<String, dynamic>> main() async {\n  return {'answer': 42};\n}\n"));
    EXPECT_TRUE(result.errors.isEmpty()) << errorsOf(result);
    EXPECT_TRUE(result.structuredErrors.empty());
    EXPECT_TRUE(result.toolCalls.empty());
    // An assertion and not an expectation, since the next line dereferences the value.
    ASSERT_TRUE(result.returnValue);
    EXPECT_EQ(result.returnValue->dump(), R"({"answer":42})");
}

TEST(SandboxedCodeExecutorTest, AnEndlessLoopKeepsItsLogsAndEndsTimedOut)
{
    const CodeExecutionResult result =
        run(QStringLiteral("Future<Map<String, dynamic>> main() async {\n"
                           "  logger.log('one');\n  logger.log('two');\n  logger.log('three');\n"
                           "  while (true) {}\n}\n"),
            {},
            // The sandbox's own start takes a few hundred milliseconds of this, more on a busy
            // machine, and the three lines must be written before the loop is stopped.
            std::chrono::milliseconds(2000));
    // The program never returns, so these lines can only have arrived while it was still running;
    // logs sent along with the final result would be lost here.
    EXPECT_EQ(result.logs, (QStringList{"one", "two", "three"}));
    EXPECT_EQ(
        result.errors,
        QStringList{QStringLiteral("Code execution timed out after 30s, possible infinite loop.")});
    // The structured form has a shorter message than the plain error, without the guess about an
    // endless loop. The 30s in both is fixed text, as this run is given 2000 ms.
    ASSERT_EQ(result.structuredErrors.size(), 1u);
    EXPECT_EQ(result.structuredErrors[0].type, ExecutionErrorType::ValidationError);
    EXPECT_EQ(result.structuredErrors[0].message,
              QStringLiteral("Code execution timed out after 30s"));
    EXPECT_FALSE(result.returnValue);
}

TEST(SandboxedCodeExecutorTest, AnAliasWrapperReachesItsToolUnderThatName)
{
    FakeTools tools;
    // The fake ignores the limit argument, so the two rows the program counts come from this
    // table.
    tools.answers["tavrolo_query"] = ordered_json::array({{{"hrv", 61.5}}, {{"hrv", 58}}});
    const CodeExecutionResult result = run(
        QStringLiteral("Future<Map<String, dynamic>> main() async {\n"
                       "  final rows = await tavrolo_query(metrics: ['hrv'], limit: 2) as List;\n"
                       "  return {'rows': rows.length};\n}\n"),
        tools);
    EXPECT_TRUE(result.errors.isEmpty()) << errorsOf(result);
    // The call goes out under the alias itself; it is not turned into another name on the way to
    // the registry.
    EXPECT_EQ(*tools.called, QStringList{QStringLiteral("tavrolo_query")});
    ASSERT_EQ(result.toolCalls.size(), 1u);
    // Only the arguments the program passed are sent, in the order of the wrapper's parameters;
    // optional ones left out do not appear as nulls.
    EXPECT_EQ(result.toolCalls[0].toJson()["arguments"].dump(), R"({"metrics":["hrv"],"limit":2})");
    EXPECT_EQ(result.returnValue->dump(), R"({"rows":2})");
}

// A tool that cut its result says so beside it; the program gets the rows it has, and the note
// reaches the model with the run's logs.
TEST(SandboxedCodeExecutorTest, AResultCutByItsToolIsSaidInTheLogs)
{
    FakeTools tools;
    tools.answers["sqlite_query"] = ordered_json::array({{{"n", 1}}, {{"n", 2}}});
    // Marks the two rows above as a shortened result. The program still receives them as a plain
    // list, because the metadata travels beside the result and not inside it.
    tools.metadata["sqlite_query"] = {
        {"truncated", true}, {"rowsReturned", 2}, {"notice", "The result was cut after 2 rows"}};
    const CodeExecutionResult result =
        run(QStringLiteral("Future<Map<String, dynamic>> main() async {\n"
                           "  final rows = await sqlite_query(sql: 'SELECT n FROM t') as List;\n"
                           "  return {'rows': rows.length};\n}\n"),
            tools);
    // A cut result is no failure: the notice goes to the logs, prefixed with the tool's name, and
    // the errors stay empty.
    EXPECT_TRUE(result.errors.isEmpty()) << errorsOf(result);
    EXPECT_EQ(result.returnValue->dump(), R"({"rows":2})");
    EXPECT_EQ(result.logs,
              QStringList{QStringLiteral("sqlite_query: The result was cut after 2 rows")});
}

// The tag tools read planned session ids too, and a program reaches them through either name;
// they change stored data, so the gate refuses both before anything runs.
TEST(SandboxedCodeExecutorTest, TagWrappersPassPlannedSessionIdsToTheGate)
{
    FakeTools tools;
    // Both tools have an answer ready, so a call that got past the gate would succeed and show up
    // in the called list.
    tools.answers["assign_tag"] = ordered_json::object();
    tools.answers["untag"] = ordered_json::object();
    // Each call has its own try block; otherwise the first refusal would end the program before
    // the second name was tried.
    const CodeExecutionResult result = run(
        QStringLiteral("Future<Map<String, dynamic>> main() async {\n"
                       "  try {\n    await assign_tag(tagId: 't1', plannedSessionIds: ['p1']);\n"
                       "  } catch (e) {}\n"
                       "  try {\n    await untag(tagId: 't1', plannedSessionIds: ['p2']);\n"
                       "  } catch (e) {}\n"
                       "  return {};\n}\n"),
        tools);
    EXPECT_TRUE(tools.called->isEmpty()) << tools.called->join(u',').toStdString();
    // Refused calls are still recorded with their arguments, which is how the test sees that
    // plannedSessionIds passed through both wrappers.
    ASSERT_EQ(result.toolCalls.size(), 2u);
    EXPECT_EQ(result.toolCalls[0].toJson()["arguments"].dump(),
              R"({"tagId":"t1","plannedSessionIds":["p1"]})");
    // The refusal names the tool as the program called it, so the model knows which one to call
    // directly.
    EXPECT_EQ(result.toolCalls[0].error,
              QStringLiteral("This action needs confirmation; call assign_tag directly."));
    EXPECT_EQ(result.toolCalls[1].toolName, QStringLiteral("untag"));
    EXPECT_EQ(result.toolCalls[1].toJson()["arguments"].dump(),
              R"({"tagId":"t1","plannedSessionIds":["p2"]})");
    EXPECT_EQ(result.toolCalls[1].error,
              QStringLiteral("This action needs confirmation; call untag directly."));
}

TEST(SandboxedCodeExecutorTest, ACaughtToolFailureStillCountsAsAnErrorOfTheRun)
{
    // No answers are given, so list_sport_types fails as an unknown tool and the wrapper throws
    // inside the program.
    const CodeExecutionResult result = run(QStringLiteral(
        "Future<Map<String, dynamic>> main() async {\n  try {\n"
        "    await list_sport_types();\n  } catch (e) {\n    logger.log('caught');\n  }\n"
        "  return {'went_on': true};\n}\n"));
    EXPECT_EQ(result.logs, QStringList{QStringLiteral("caught")});
    // Catching the exception lets the program go on, but the executor records the failure on its
    // own side, where the program cannot hide it.
    ASSERT_EQ(result.errors.size(), 1);
    EXPECT_TRUE(result.errors[0].startsWith(
        QStringLiteral("Tool list_sport_types failed.\nError: Unknown tool: list_sport_types")));
    ASSERT_EQ(result.structuredErrors.size(), 1u);
    EXPECT_EQ(result.structuredErrors[0].type, ExecutionErrorType::ToolError);
    EXPECT_EQ(result.structuredErrors[0].toolName, QStringLiteral("list_sport_types"));
    // Errors and a return value can occur together; a reader of the result must not take one to
    // rule out the other.
    ASSERT_TRUE(result.returnValue);
}

TEST(SandboxedCodeExecutorTest, AnErrorsLineCountsInTheCodeAfterItsMovedImport)
{
    const CodeExecutionResult result =
        run(QStringLiteral("import 'dart:math';\n\nFuture<Map<String, dynamic>> main() async {\n"
                           "  throw StateError('no rows for ${max(1, 2)} days');\n}\n"));
    ASSERT_EQ(result.structuredErrors.size(), 1u) << errorsOf(result);
    const StructuredError &error = result.structuredErrors[0];
    EXPECT_EQ(error.type, ExecutionErrorType::RuntimeError);
    EXPECT_EQ(error.line, 2);
    EXPECT_TRUE(error.message.contains(QStringLiteral("no rows for 2 days")));
    // The snippet is cut from the kept code as well, so its numbers agree with the line field.
    EXPECT_TRUE(error.codeSnippet->contains(QStringLiteral(">>> 2:   throw StateError")))
        << error.codeSnippet->toStdString();
    EXPECT_TRUE(result.errors[0].startsWith(QStringLiteral("Execution error:\n")));
}

TEST(SandboxedCodeExecutorTest, AToolThatNeedsConfirmationRunsNothingFromAProgram)
{
    FakeTools tools;
    // An answer is prepared so that only the gate can make this call fail.
    tools.answers["delete_planned_session"] = {{"success", true}};
    const CodeExecutionResult result =
        run(QStringLiteral("Future<dynamic> main() async {\n  try {\n"
                           "    await delete_planned_session(sessionId: 'p1');\n"
                           "  } catch (e) {\n    return '$e';\n  }\n  return 'deleted';\n}\n"),
            tools);
    EXPECT_TRUE(tools.called->isEmpty()) << tools.called->join(u',').toStdString();
    const QString refusal =
        QStringLiteral("This action needs confirmation; call delete_planned_session directly.");
    ASSERT_TRUE(result.returnValue);
    // The program sees the refusal as a thrown exception, so its text has the "Exception: "
    // prefix; the errors list below holds the bare text.
    EXPECT_EQ(*result.returnValue, ordered_json("Exception: " + refusal.toStdString()));
    EXPECT_EQ(result.errors, QStringList{refusal});
    ASSERT_EQ(result.toolCalls.size(), 1u);
    EXPECT_EQ(result.toolCalls[0].error, refusal);
}

TEST(SandboxedCodeExecutorTest, CallsPastTheLimitFailInTheProgram)
{
    FakeTools tools;
    tools.answers["list_tags"] = ordered_json::array();
    // The loop tries 201 calls. Those with i from 0 to 199 succeed, and the one with i = 200
    // throws, so the program returns "200" followed by the error.
    const CodeExecutionResult result =
        run(QStringLiteral("Future<dynamic> main() async {\n  for (var i = 0; i < 201; i++) {\n"
                           "    try {\n      await list_tags();\n    } catch (e) {\n"
                           "      return '$i $e';\n    }\n  }\n  return 'all';\n}\n"),
            tools);
    // The call over the limit is refused before it reaches the tools, so they see exactly 200.
    EXPECT_EQ(tools.called->size(), 200);
    ASSERT_TRUE(result.returnValue);
    EXPECT_EQ(*result.returnValue,
              ordered_json("200 Exception: Tool call limit of 200 reached for this run."));
}

TEST(SandboxedCodeExecutorTest, RefusedCodeStartsNoSandbox)
{
    const auto runner = std::make_shared<tavrolo::testing::FakeProcessRunner>();
    SandboxedCodeExecutorParts parts = partsOf({});
    // The fake runner records starts without running a program, so a sandbox started by mistake
    // would be visible below.
    parts.processRunner = runner;
    SandboxedCodeExecutor executor(parts);
    const CodeExecutionResult result =
        awaitTask(executor.execute(QStringLiteral("import 'DART:IO';\nvoid main() {}")));
    // Validation comes before the start of the process, so refused code costs no sandbox and none
    // of it runs.
    EXPECT_TRUE(runner->interactive.empty());
    EXPECT_EQ(result.errors,
              QStringList{
                  QStringLiteral("Import \"dart:io\" is not allowed in sandboxed code execution")});
    ASSERT_EQ(result.structuredErrors.size(), 1u);
    EXPECT_EQ(result.structuredErrors[0].type, ExecutionErrorType::SecurityError);
}

TEST(SandboxedCodeExecutorTest, ALostProcessIsReportedWithItsDetail)
{
    const auto runner = std::make_shared<tavrolo::testing::FakeProcessRunner>();
    SandboxedCodeExecutorParts parts = partsOf({});
    parts.processRunner = runner;
    SandboxedCodeExecutor executor(parts);
    // The coroutine runs up to its first wait within this call, so the process is already started
    // when the next line looks for it.
    auto task = executor.execute(QStringLiteral("Future<dynamic> main() async => 1;"));
    ASSERT_NE(runner->lastInteractive, nullptr);
    // Ends the process without any result having been sent; the 11 is the signal that the error
    // text then names.
    runner->lastInteractive->end(runtime::ProcessExit{{}, -1, 11});
    const CodeExecutionResult result = awaitTask(std::move(task));
    EXPECT_EQ(result.errors,
              QStringList{
                  QStringLiteral("Sandboxed worker terminated unexpectedly: ended by signal 11")});
    // The detail about the signal is only in the plain error; the structured message stays
    // general.
    ASSERT_EQ(result.structuredErrors.size(), 1u);
    EXPECT_EQ(result.structuredErrors[0].message,
              QStringLiteral("Sandboxed worker terminated unexpectedly."));
}

// The system's runner, keeping the id of every sandbox it starts.
class RecordingRunner final : public runtime::ProcessRunner
{
public:
    // Passed on without recording, as is run below; only interactive starts add an id, and the
    // sandbox is started that way.
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        return m_system.startDetached(program, arguments);
    }

    QCoro::Task<runtime::ProcessResult>
    run(QString program, QStringList arguments, std::chrono::milliseconds timeout) override
    {
        return m_system.run(std::move(program), std::move(arguments), timeout);
    }

    std::unique_ptr<runtime::InteractiveProcess> startInteractive(const QString &program,
                                                                  const QStringList &arguments,
                                                                  std::size_t maxLineBytes) override
    {
        auto process = m_system.startInteractive(program, arguments, maxLineBytes);
        // The id is taken here because the process then belongs to the caller, and the tests need
        // it after the run is over.
        pids.push_back(process->processId());
        return process;
    }

    std::vector<qint64> pids;

private:
    runtime::SystemProcessRunner m_system;
};

// Only awaits: it uses no processor time, so nothing but a kill ends it before its wall clock.
constexpr const char *awaitingProgram = "Future<dynamic> main() async {\n"
                                        "  while (true) {\n"
                                        "    await Future.delayed(const Duration(milliseconds: "
                                        "20));\n  }\n}\n";

TEST(SandboxedCodeExecutorTest, ARunTimedOutLeavesNoProcess)
{
    const auto runner = std::make_shared<RecordingRunner>();
    // The program uses hardly any processor time, so a limit on that would not stop it. It has to
    // be ended by this 1500 ms of wall clock.
    SandboxedCodeExecutorParts parts = partsOf({}, std::chrono::milliseconds(1500));
    parts.processRunner = runner;
    SandboxedCodeExecutor executor(parts);
    const CodeExecutionResult result =
        awaitTask(executor.execute(QString::fromLatin1(awaitingProgram)), std::chrono::seconds(60));
    EXPECT_EQ(
        result.errors,
        QStringList{QStringLiteral("Code execution timed out after 30s, possible infinite loop.")});
    ASSERT_EQ(runner->pids.size(), 1u);
    // Checked at once, without waiting: the process must already be gone when the timed-out result
    // is delivered.
    EXPECT_TRUE(processGone(runner->pids[0]));
}

// Stopping the turn while the program waits for a tool that has not answered: the run ends at
// once, and its process is killed and reaped although the tool call still holds the run.
TEST(SandboxedCodeExecutorTest, AStoppedRunEndsAtOnceAndLeavesNoProcess)
{
    const auto runner = std::make_shared<RecordingRunner>();
    // The scope is shared with the executor through its parts and is the test's handle for
    // stopping a run from outside.
    const auto scope = std::make_shared<CodeRunScope>();
    // Holds the tool call open until the test sets it, so the stop is certain to arrive while the
    // program waits for an answer.
    const auto release = std::make_shared<runtime::OneShot<bool>>();
    const auto called = std::make_shared<int>(0);
    SandboxedCodeExecutorParts parts = partsOf({});
    parts.processRunner = runner;
    parts.scope = scope;
    parts.runTool = [release,
                     called](agent::ToolCall call) -> QCoro::Task<agent::ToolExecutionResult> {
        // Counted before the wait, so the test can tell that the call has arrived although it has
        // not been answered.
        ++*called;
        co_await runtime::OneShot<bool>::wait(release);
        co_return agent::ToolExecutionResult{.toolName = call.toolName};
    };
    SandboxedCodeExecutor executor(parts);
    auto task = executor.execute(
        QStringLiteral("Future<dynamic> main() async {\n  await list_tags();\n  return 1;\n}\n"));
    // Stopping before this point could hit the sandbox while it is still starting, which is a
    // different case from the one tested.
    ASSERT_TRUE(tavrolo::testing::waitFor([&] { return *called == 1; }, std::chrono::seconds(20)));
    ASSERT_EQ(runner->pids.size(), 1u);
    scope->stopAll();
    // The 5 second limit is shorter than the run's own 20 second timeout, so a result in time
    // shows that the stop ended the run.
    const CodeExecutionResult result = awaitTask(std::move(task), std::chrono::seconds(5));
    EXPECT_EQ(result.errors,
              QStringList{
                  QStringLiteral("Sandboxed worker terminated unexpectedly: the run was stopped")});
    EXPECT_FALSE(result.returnValue);
    // Unlike after a timeout, the result may arrive before the process has been reaped, so this
    // check waits for it.
    EXPECT_TRUE(tavrolo::testing::waitFor([&] { return processGone(runner->pids[0]); }));
    // Lets the held tool call finish while the executor and its parts still exist, instead of
    // leaving a suspended coroutine behind.
    release->set(true);
}

TEST(RunCodeToolTest, CodeThatIsMissingOrBlankIsRefused)
{
    // A missing key, a blank string and a null must all be answered alike, as an ordinary failure
    // and not as an exception.
    for (const ordered_json &arguments : {ordered_json::object(),
                                          ordered_json{{"code", "  \n "}},
                                          ordered_json{{"code", nullptr}}}) {
        SCOPED_TRACE(arguments.dump());
        const ordered_json answer = awaitTask(runCodeTool(partsOf({}), arguments));
        EXPECT_EQ(answer["success"], false);
        EXPECT_EQ(answer["error"], "Invalid argument(s): code parameter is required");
        EXPECT_EQ(answer["errors"], ordered_json::array({answer["error"]}));
        // Asked with contains because the answer is const, and reading an absent key with [] is
        // not allowed on a const JSON object.
        EXPECT_FALSE(answer.contains("result"));
    }
}

TEST(RunCodeToolTest, AChartAndASummaryGiveOneVisualizationAndOneChartBlock)
{
    // The chart is emitted as a side effect and the summary is returned, so the two travel
    // separately. The rows get hr values 51, 52 and 53.
    const QString code =
        QStringLiteral("Future<Map<String, dynamic>> main() async {\n"
                       "  final rows = <Map<String, dynamic>>[];\n"
                       "  for (var i = 1; i <= 3; i++) {\n"
                       "    rows.add({'date': '2024-01-0$i', 'hr': 50 + i});\n  }\n"
                       "  emit_visualization({'title': 'HR', 'xField': 'date', 'rows': rows,\n"
                       "    'fields': [{'key': 'hr', 'name': 'HR'}]});\n"
                       "  return {'summary': 'three days'};\n}\n");
    const ordered_json answer = awaitTask(runCodeTool(partsOf({}), {{"code", code.toStdString()}}));
    EXPECT_EQ(answer["success"], true) << answer.dump();
    // The result is only what main returned; the chart does not leak into it.
    EXPECT_EQ(answer["result"], ordered_json({{"summary", "three days"}}));
    ASSERT_EQ(answer["visualizations"].size(), 1u);
    EXPECT_FALSE(answer.contains("error"));
    const auto blocks = buildRunCodeVisualizationBlocks(answer);
    ASSERT_EQ(blocks.size(), 1u);
    // Access through std::get throws if the block is of another kind, so this line also checks
    // that the chart became a widget block.
    const auto &spec = *std::get<agent_chat::AssistantWidgetContentBlock>(blocks[0]).widgetConfig;
    EXPECT_EQ(spec["layout"]["width"], 5);
    EXPECT_EQ(spec["layout"]["height"], 4);
    // The program gives neither a colour nor a size, so these values are defaults filled in on the
    // way to the block.
    EXPECT_EQ(spec["presentation"]["series"][0]["color"], 0xFF2563EB);
}

TEST(RunCodeToolTest, ARefusedChartFailsTheRunButTheProgramGoesOn)
{
    // Only the kind is wrong for the chart; main does not catch anything, so reaching its return
    // shows that the refusal is not thrown into the program.
    const QString code = QStringLiteral(
        "Future<Map<String, dynamic>> main() async {\n"
        "  emit_visualization({'kind': 'pie', 'xField': 'x', 'rows': [{'x': 1, 'y': 2}],\n"
        "    'fields': [{'key': 'y'}]});\n"
        "  return {'after': true};\n}\n");
    const ordered_json answer = awaitTask(runCodeTool(partsOf({}), {{"code", code.toStdString()}}));
    // One refused chart is enough to make success false, yet the returned value is still passed on
    // beside it.
    EXPECT_EQ(answer["success"], false);
    EXPECT_EQ(answer["result"], ordered_json({{"after", true}}));
    // The key is present with an empty list, so readers of the answer need not handle its absence
    // here.
    EXPECT_TRUE(answer["visualizations"].empty());
    EXPECT_EQ(answer["error"],
              "emit_visualization: unsupported kind 'pie'; only 'chart' is supported.");
    EXPECT_EQ(answer["structured_errors"][0]["fix_suggestion"],
              "Set 'kind': 'chart' (or omit it).");
    // The metadata names the source, which tells a chart refusal apart from other errors in the
    // same list.
    EXPECT_EQ(answer["structured_errors"][0]["metadata"],
              ordered_json({{"source", "emit_visualization"}}));
}

} // namespace
} // namespace tavrolo::agent_tools
