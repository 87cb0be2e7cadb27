/*
 * Exercises async functions and await, first with futures made inside the program and then with
 * futures the host passes to main. A run hands back main's future, and the tests read the awaited
 * value from it. The host cases use a second thread, which either completes the future or raises
 * the abort flag while the program waits.
 */
#include "script_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tavrolo::interpreter {
namespace {

using testing::expectOutcomes;

common::Result<Value, RuntimeError>
runWith(const QString &source, const Value &argument, RunLimits limits = {})
{
    return testing::callMain(source, {argument}, std::move(limits));
}

TEST(FuturesTest, AsyncFunctionsYieldCompletedFuturesThatAwaitReads)
{
    // These outcomes describe the future object and not what it holds, so an untyped async main
    // gives Future<dynamic> whatever it returns. When main is synchronous and passes on three(),
    // the declared Future<int> shows instead.
    expectOutcomes({
        {"await reads the value",
         "Future<int> two() async => 2;\nmain() async { return await two() + 1; }\n",
         "Future<dynamic> Instance of 'Future<dynamic>'"},
        {"the result of an awaited chain",
         "Future<int> two() async => 2;\nFuture<int> four() async { return await two() * 2; }\n"
         "main() async => (await four()).toString();\n",
         "Future<dynamic> Instance of 'Future<dynamic>'"},
        {"a future's type argument",
         "Future<double> d() async => 1;\nmain() => d() is Future<double>;\n",
         "bool true"},
        {"an untyped async function's future is of dynamic",
         "f() async => 'a';\nmain() => '${f() is Future<String>} ${f() is Future<dynamic>}';\n",
         "String false true"},
        {"an async throw surfaces at the await",
         "Future<void> bad() async { throw Exception('late'); }\n"
         "main() async { try { await bad(); return 'no'; } on Exception catch (e) { return 'caught "
         "$e'; } }\n"
         "String sync() => 'x';\n",
         "Future<dynamic> Instance of 'Future<dynamic>'"},
        {"await on a plain value",
         "Future<int> three() async => await 3;\nmain() => three();\n",
         "Future<int> Instance of 'Future<int>'"},
        {"the declared type is checked on completion",
         "Future<int> f(dynamic v) async => v;\nmain() async { try { await f('s'); } catch (e) { "
         "return '$e'; } }\n",
         "Future<dynamic> Instance of 'Future<dynamic>'"},
    });
}

TEST(FuturesTest, AwaitedResultsAreTheValuesDartGives)
{
    // Read through a synchronous wrapper: the run's own result is the awaited value.
    const struct
    {
        const char *name;
        const char *body;
        const char *result;
    } cases[] = {
        {"a chain",
         "Future<int> two() async => 2;\nFuture<int> four() async => await two() * 2;\n"
         "main() async => await four();\n",
         "int 4"},
        {"a caught async throw",
         "Future<void> bad() async { throw Exception('late'); }\n"
         "main() async { try { await bad(); return 'no'; } on Exception catch (e) { return 'caught "
         "$e'; } }\n",
         "String caught Exception: late"},
        {"a failed completion cast",
         "Future<int> f(dynamic v) async => v;\nmain() async { try { await f('s'); } catch (e) { "
         "return '$e'; } }\n",
         "String type 'String' is not a subtype of type 'int'"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The value sits one level down: the run returns a future that is already done, and its
        // result is compared as type name and text. In the chain, await binds tighter than the
        // multiplication, so four() is (await two()) * 2 = 4.
        const auto result = testing::runScript(QString::fromUtf8(c.body));
        ASSERT_TRUE(result) << result.error().message.toStdString();
        ASSERT_NE(result->future(), nullptr);
        ASSERT_TRUE(result->future()->done);
        const Value &value = result->future()->result;
        EXPECT_EQ(QString(value.typeName() + u' ' + value.text()).toStdString(), c.result);
    }
}

TEST(FuturesTest, AHostFutureCompletedFromAnotherThreadWakesTheAwait)
{
    auto future = std::make_shared<FutureValue>();
    // Matches the Future<int> that main declares for its parameter.
    future->type.name = QStringLiteral("int");
    // The lambda holds its own shared pointer, so the future outlives either side. The delay gives
    // the program time to reach its await before the value arrives.
    std::thread host([future] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        future->complete(Value::ofInt(41));
    });
    const auto result = runWith(QStringLiteral("main(Future<int> f) async => await f + 1;\n"),
                                Value::ofFuture(future));
    // Joined ahead of the assertions: a failing ASSERT returns from the test, and destroying a
    // thread that is still joinable terminates the process.
    host.join();
    ASSERT_TRUE(result) << result.error().message.toStdString();
    ASSERT_NE(result->future(), nullptr);
    EXPECT_EQ(result->future()->result.intValue, 41 + 1);
}

TEST(FuturesTest, TheAbortFlagEndsAnAwaitOnANeverCompletedFuture)
{
    RunLimits limits;
    limits.abort = std::make_shared<std::atomic<bool>>(false);
    // RunLimits is passed by value, but the copies share one atomic flag through the pointer, so a
    // store made here reaches the run in progress.
    std::thread stopper([flag = limits.abort] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        flag->store(true);
    });
    const auto result =
        runWith(QStringLiteral("main(Future f) async {\n  await f;\n  return 1;\n}\n"),
                Value::ofFuture(std::make_shared<FutureValue>()),
                limits);
    stopper.join();
    // An abort fails the call itself. It does not come back as a failed future inside a successful
    // result, as an uncaught async throw would.
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().aborted);
    EXPECT_EQ(result.error().message.toStdString(), "aborted");
}

} // namespace
} // namespace tavrolo::interpreter
