/*
 * Runs small scripts through a ScriptRunner and checks what comes back: host calls answered on the
 * GUI thread, the time limit, separate globals per run, and errors and futures as results. Each
 * test compiles a source, obtains a run from prepare(), and passes both to run(). Host functions
 * posted to the GUI thread are made from that same run, so prepare() has to come before the call
 * is built. Time is a manual clock, so a limit passes only when a test advances it.
 */
#include "core/scripting/script_runner.h"

#include "interpreter/json_values.h"
#include "support/await_task.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace tavrolo::scripting {
namespace {

using interpreter::Value;
using nlohmann::ordered_json;

// Must match the package and file name that compiled() registers, or the library and its main
// would not be found under it.
const QString uri = QStringLiteral("package:sandbox/main.dart");

// Uses EXPECT because ASSERT needs a function returning void; a source that fails to compile is
// reported and yields an empty program.
interpreter::Program compiled(const QString &source)
{
    auto program = interpreter::compileProgram({{"sandbox", {{"main.dart", source}}}});
    EXPECT_TRUE(program) << (program ? QString() : program.error().text()).toStdString();
    return program ? *program : interpreter::Program();
}

ScriptCall callOf(const QString &source, std::vector<Value> arguments = {})
{
    return ScriptCall{compiled(source), uri, QStringLiteral("main"), std::move(arguments), {}};
}

// Plays the tool behind the host function. The script's arguments arrive as a JSON array, name
// first and map second: "missing" gives a Failure, and any other name gives n plus one. The
// arguments are taken by value, so the coroutine owns them for as long as it runs.
QCoro::Task<HostAnswer> answerOnGuiThread(ordered_json arguments, int *calls, bool *onGuiThread)
{
    ++*calls;
    *onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    if (arguments[0] == "missing")
        co_return common::Failure{QStringLiteral("no such tool")};
    co_return ordered_json{{"n", arguments[1]["n"].get<int>() + 1}};
}

TEST(ScriptRunnerTest, AHostCallPostedToTheGuiThreadDeliversItsAnswerOrItsFailure)
{
    auto clock = std::make_shared<runtime::ManualClock>();
    ScriptRunner runner(clock);
    const auto run = runner.prepare();
    int calls = 0;
    bool onGuiThread = false;
    const Value tool = run->postedHostFunction(QStringLiteral("tool"), [&](ordered_json arguments) {
        return answerOnGuiThread(std::move(arguments), &calls, &onGuiThread);
    });

    const ScriptResult result = testing::awaitTask(runner.run(
        run,
        callOf(QStringLiteral("main(tool) async {\n"
                              "  final n = (await tool('count', {'n': 1}))['n'];\n"
                              "  try {\n    await tool('missing', {});\n  } catch (e) {\n"
                              "    return '$n $e';\n  }\n}\n"),
               {tool})));

    ASSERT_TRUE(result) << result.error().error.message.toStdString();
    // The count call turns 1 into 2, and the Failure of the second call is thrown inside the
    // script, where its catch puts the text after the number.
    EXPECT_EQ(result->text(), u"2 Exception: no such tool");
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(onGuiThread);
}

TEST(ScriptRunnerTest, AFutureNeverCompletedEndsTimedOutAtTheLimitAndDropsTheCallsStillWaiting)
{
    auto clock = std::make_shared<runtime::ManualClock>();
    ScriptRunner runner(clock);
    const auto run = runner.prepare();
    int toolCalls = 0;
    bool onGuiThread = false;
    const Value tool = run->postedHostFunction(QStringLiteral("tool"), [&](ordered_json arguments) {
        return answerOnGuiThread(std::move(arguments), &toolCalls, &onGuiThread);
    });
    // Atomic because the script sets it from another thread while this one polls it.
    std::atomic<bool> waiting = false;
    const Value hang = Value::ofHostFunction(QStringLiteral("hang"), [&](const auto &) {
        waiting = true;
        // Nobody completes this future, so the script's await can end only through the time limit.
        return Value::ofFuture(std::make_shared<interpreter::FutureValue>());
    });

    std::optional<ScriptResult> result;
    std::exception_ptr error;
    bool done = false;
    // The run is started without waiting for it, since this thread still has to move the clock
    // while the script hangs.
    auto capture = testing::detail::capture(
        runner.run(run,
                   callOf(QStringLiteral("main(tool, hang) async {\n  tool('count', {'n': 1});\n"
                                         "  await hang();\n  return 1;\n}\n"),
                          {tool, hang})),
        result,
        error,
        done);
    // The tool's call is queued for the GUI thread, which turns no event before the limit.
    while (!waiting)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // One millisecond short of the limit the run must not be aborted yet; the next advance reaches
    // the limit exactly.
    clock->advance(ScriptRunner::defaultTimeLimit - runtime::Milliseconds(1));
    EXPECT_FALSE(run->abortFlag()->load());
    clock->advance(runtime::Milliseconds(1));
    testing::detail::spinUntil(done, std::chrono::seconds(30));

    ASSERT_FALSE(error);
    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(*result);
    EXPECT_TRUE(result->error().timedOut);
    EXPECT_EQ(result->error().error.message, u"timed out");
    // Gives a tool call that was still queued its chance to run, so the zero below shows that it
    // was dropped and not merely late.
    QCoreApplication::processEvents();
    EXPECT_EQ(toolCalls, 0);
    EXPECT_EQ(clock->pendingTimers(), 0);
}

TEST(ScriptRunnerTest, TwoRunsOfOneTextShareItsTreeButNotItsGlobals)
{
    ScriptRunner runner(std::make_shared<runtime::ManualClock>());
    const QString source =
        QStringLiteral("var counter = 0;\nmain() {\n  counter++;\n  return counter;\n}\n");
    const ScriptCall first = callOf(source);
    const ScriptCall second = callOf(source);
    // The same library pointer shows that compiling one text twice yields one shared tree.
    EXPECT_EQ(first.program.library(uri).get(), second.program.library(uri).get());
    // The first call is run again at the end to cover a repeated program as well as a repeated
    // text. Each run starts from counter 0 and returns 1; kept globals would give 2 and then 3.
    for (const ScriptCall &call : {first, second, first}) {
        const ScriptResult result = testing::awaitTask(runner.run(runner.prepare(), call));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->intValue, 1);
    }
}

TEST(ScriptRunnerTest, AProgramThatFailsEndsWithItsErrorAndAReturnedFutureIsAwaited)
{
    ScriptRunner runner(std::make_shared<runtime::ManualClock>());
    const ScriptResult failed = testing::awaitTask(
        runner.run(runner.prepare(), callOf(QStringLiteral("main() => throw 'broken';"))));
    ASSERT_FALSE(failed);
    EXPECT_FALSE(failed.error().timedOut);
    EXPECT_EQ(failed.error().error.message, u"broken");

    const ScriptResult awaited = testing::awaitTask(runner.run(
        runner.prepare(), callOf(QStringLiteral("main() async => DateTime.utc(2025, 3, 30, 7);"))));
    ASSERT_TRUE(awaited);
    // The result is the date itself and not the future that the async main returns, so it converts
    // to its ISO text.
    EXPECT_EQ(interpreter::jsonFromValue(*awaited), "2025-03-30T07:00:00.000Z");
}

} // namespace
} // namespace tavrolo::scripting
