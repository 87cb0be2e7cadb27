/*
 * Passes C++ callbacks to a program as arguments of main and checks what crosses the boundary in
 * both directions: plain values, exceptions, futures finished on other threads, and the abort
 * flag. The callbacks record their calls in local variables, which the tests compare once the run
 * has ended. Those locals are captured by reference, so they must outlive the run.
 */
#include "script_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace tavrolo::interpreter {
namespace {

using testing::callMain;
using testing::outcomeText;

// The shape the embedding gives a script: a logger over a host callback, set by the entry.
const char *const loggerProgram = R"(class Logger {
  final Function _callback;
  Logger(this._callback);
  void log(dynamic message) => _callback(message?.toString() ?? 'null');
}
var logger = Logger((m) {});
int twice(int v) {
  logger.log('twice $v');
  return v * 2;
}
main(log, add) {
  logger = Logger(log);
  logger.log(null);
  final sum = add(twice(2), 3.5);
  logger.log(sum);
  return {'sum': sum, 'echo': add('a', 'b')};
}
)";

TEST(HostFunctionsTest, AProgramCallsHostFunctionsPassedToItAndExchangesPlainValues)
{
    QStringList lines;
    const Value log = Value::ofHostFunction(QStringLiteral("log"), [&](const auto &arguments) {
        lines << arguments.at(0).text();
        return Value::null();
    });
    const Value add = Value::ofHostFunction(QStringLiteral("add"), [](const auto &arguments) {
        const Value &a = arguments.at(0);
        const Value &b = arguments.at(1);
        // Numbers are added as doubles, so the int 4 from twice(2) and 3.5 give 7.5. Other
        // arguments come back as a list, which lets one function return both a scalar and a
        // collection.
        if (a.isNumber() && b.isNumber())
            return Value::ofDouble(a.asDouble() + b.asDouble());
        return Value::ofList({a, b}, RuntimeType{QStringLiteral("String"), {}, false});
    });

    const auto result = callMain(QString::fromUtf8(loggerProgram), {log, add});

    EXPECT_EQ(outcomeText(result), "Map<String, Object> {sum: 7.5, echo: [a, b]}");
    EXPECT_EQ(lines.join(u'|').toStdString(), "null|twice 2|7.5");
}

TEST(HostFunctionsTest, AHostThrowIsThrownInTheProgramWhereItCanBeCaught)
{
    const Value fail = Value::ofHostFunction(QStringLiteral("fail"), [](const auto &arguments) {
        throw HostThrow{Value::ofObject(QStringLiteral("Exception"), arguments.at(0).text())};
        // Never reached, but it makes the lambda's deduced return type Value; with the throw alone
        // it would be void.
        return Value::null();
    });
    const auto caught =
        callMain(QStringLiteral("main(fail) {\n  try {\n    fail('no data');\n  } catch (e) {\n"
                                "    return 'caught $e';\n  }\n}\n"),
                 {fail});
    EXPECT_EQ(outcomeText(caught), "String caught Exception: no data");

    const auto uncaught =
        callMain(QStringLiteral("main(fail) {\n  var x = 1;\n  return fail('boom');\n}\n"), {fail});
    ASSERT_FALSE(uncaught);
    EXPECT_EQ(uncaught.error().message, u"Exception: boom");
    EXPECT_EQ(uncaught.error().stackTrace.value(0).toStdString(),
              "#0      main (package:sandbox/main.dart:3:10)");

    const Value broken = Value::ofHostFunction(QStringLiteral("broken"), [](const auto &) {
        throw std::runtime_error("socket closed");
        return Value::null();
    });
    const auto failed = callMain(QStringLiteral("main(broken) => broken();\n"), {broken});
    // An ordinary C++ exception is turned into an error too, prefixed with the name the host
    // function was registered under.
    EXPECT_EQ(outcomeText(failed), "error: broken: socket closed");
    const auto named = callMain(QStringLiteral("main(broken) => broken(x: 1);\n"), {broken});
    // A named argument is refused before the callback runs; otherwise the message would be "socket
    // closed" again.
    EXPECT_EQ(outcomeText(named),
              "error: NoSuchMethodError: Closure call with mismatched arguments: function "
              "'broken'");
}

TEST(HostFunctionsTest, AHostFutureCompletedOnAnotherThreadWakesTheAwaitWithItsValueOrError)
{
    std::vector<std::thread> workers;
    const Value tool = Value::ofHostFunction(QStringLiteral("tool"), [&](const auto &arguments) {
        auto future = std::make_shared<FutureValue>();
        const QString name = arguments.at(0).text();
        // The callback returns its future at once and the worker settles it later, so the script
        // is likely to be waiting by then. The name is copied because the arguments belong to the
        // call, which may be over when the thread reads it.
        workers.emplace_back([future, name] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (name == u"missing")
                future->fail(Value::ofObject(QStringLiteral("Exception"), name), {});
            else
                future->complete(
                    Value::ofMap({{Value::ofString(QStringLiteral("rows")), Value::ofInt(3)}},
                                 RuntimeType{QStringLiteral("String"), {}, false}));
        });
        return Value::ofFuture(future);
    });

    const auto result = callMain(QStringLiteral(R"(main(tool) async {
  final rows = (await tool('sessions'))['rows'];
  try {
    await tool('missing');
  } catch (e) {
    return '$rows $e';
  }
}
)"),
                                 {tool});
    // Both workers are joined before the first ASSERT, since an early return would destroy
    // joinable threads and terminate the process.
    for (std::thread &worker : workers)
        worker.join();

    ASSERT_TRUE(result) << result.error().message.toStdString();
    ASSERT_NE(result->future(), nullptr);
    // The 3 was read from the first tool's map before the second await failed, so one string shows
    // both the value and the caught error.
    EXPECT_EQ(result->future()->result.text().toStdString(), "3 Exception: missing");
}

TEST(HostFunctionsTest, NoHostFunctionIsCalledOnceTheAbortFlagIsSet)
{
    RunLimits limits;
    limits.abort = std::make_shared<std::atomic<bool>>(false);
    int ticks = 0;
    int notes = 0;
    const Value tick = Value::ofHostFunction(QStringLiteral("tick"), [&](const auto &) {
        // The third tick raises the flag from inside a host call. That call still finishes, but
        // the note() after it must not start, which leaves three ticks and two notes.
        if (++ticks == 3)
            limits.abort->store(true);
        return Value::null();
    });
    const Value note = Value::ofHostFunction(QStringLiteral("note"), [&](const auto &) {
        ++notes;
        return Value::null();
    });
    const QString loop = QStringLiteral("main(tick, note) {\n  while (true) {\n    tick();\n"
                                        "    note();\n  }\n}\n");

    const auto stopped = callMain(loop, {tick, note}, limits);
    ASSERT_FALSE(stopped);
    EXPECT_TRUE(stopped.error().aborted);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(notes, 2);

    // Set before the run: nothing is called at all.
    const auto before = callMain(loop, {tick, note}, limits);
    // The flag is still set from the first run, because the copies of limits share it. The
    // counters therefore have to stay at 3 and 2.
    ASSERT_FALSE(before);
    EXPECT_TRUE(before.error().aborted);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(notes, 2);
}

} // namespace
} // namespace tavrolo::interpreter
