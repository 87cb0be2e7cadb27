#include "runtime/process_runner.h"

#include "support/await_task.h"

#include <gtest/gtest.h>

namespace tavrolo::runtime {
namespace {

using tavrolo::testing::awaitTask;

TEST(ProcessRunnerTest, AnAwaitedRunGivesExitCodeAndBothOutputsWithArgumentsPassedAsTheyAre)
{
    SystemProcessRunner runner;
    // The argument reaches the program as one word: no shell splits or expands it.
    const ProcessResult result =
        awaitTask(runner.run(QStringLiteral("/bin/sh"),
                             {QStringLiteral("-c"),
                              QStringLiteral("printf '%s' \"$0\"; echo oops >&2; exit 3"),
                              QStringLiteral("a b $HOME;x")},
                             std::chrono::seconds(10)));
    EXPECT_TRUE(result.finished()) << result.failure.toStdString();
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.standardOutput, QByteArray("a b $HOME;x"));
    EXPECT_EQ(result.standardError, QByteArray("oops\n"));
}

TEST(ProcessRunnerTest, AMissingProgramOrOneThatRunsTooLongAnswersAFailure)
{
    SystemProcessRunner runner;
    const ProcessResult missing = awaitTask(
        runner.run(QStringLiteral("/nonexistent/tavrolo-tool"), {}, std::chrono::seconds(10)));
    EXPECT_FALSE(missing.finished());

    const ProcessResult slow = awaitTask(runner.run(
        QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, std::chrono::milliseconds(200)));
    EXPECT_FALSE(slow.finished());
    EXPECT_TRUE(slow.failure.contains(QStringLiteral("did not finish in time")));
}

} // namespace
} // namespace tavrolo::runtime
