/*
 * Runs real system programs through the two ways of starting one: an awaited run that returns a
 * single result, and an interactive process that reports through signals while it runs. In both, a
 * program that cannot start is an ordinary result with a failure text. The interactive tests
 * attach a record right after the start and then turn the event loop until the record holds an
 * end.
 */
#include "runtime/process_runner.h"

#include "runtime/interactive_process.h"
#include "support/await_task.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

namespace tavrolo::runtime {
namespace {

using tavrolo::testing::awaitTask;

TEST(ProcessRunnerTest, AnAwaitedRunGivesExitCodeAndBothOutputsWithArgumentsPassedAsTheyAre)
{
    // With "sh -c", the first argument after the script becomes $0, so the script prints back
    // exactly the word it was given. An extra shell in between would have expanded $HOME and cut
    // the word at the semicolon.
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

    // The program would need 30 seconds and gets 200 ms, so the answer comes from the time limit.
    const ProcessResult slow = awaitTask(runner.run(
        QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, std::chrono::milliseconds(200)));
    EXPECT_FALSE(slow.finished());
    EXPECT_TRUE(slow.failure.contains(QStringLiteral("did not finish in time")));
}

// What an interactive program gave: its lines, its error output and how it ended.
struct InteractiveRecord
{
    // The handlers hold this record's address, so it must not be copied or moved while the process
    // can still emit.
    explicit InteractiveRecord(InteractiveProcess &process)
    {
        QObject::connect(&process, &InteractiveProcess::outputLine, [this](const QByteArray &line) {
            lines << line;
        });
        QObject::connect(
            &process, &InteractiveProcess::outputOverflow, [this] { overflowed = true; });
        // Error output comes in chunks of any size, not in lines, so it is joined before it is
        // compared.
        QObject::connect(&process,
                         &InteractiveProcess::errorOutput,
                         [this](const QByteArray &chunk) { errors += chunk; });
        QObject::connect(&process, &InteractiveProcess::finished, [this](const ProcessExit &exit) {
            end = exit;
        });
    }

    QList<QByteArray> lines;
    QByteArray errors;
    bool overflowed = false;
    // Empty until the process reports its end, which is what the tests wait for.
    std::optional<ProcessExit> end;
};

TEST(ProcessRunnerTest, AnInteractiveProgramReadsWritesAndEndsWithItsCode)
{
    SystemProcessRunner runner;
    const auto process = runner.startInteractive(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("read a; echo \"got $a\"; printf 'x\\ny'; echo oops >&2; exit 5")},
        100);
    InteractiveRecord record(*process);
    process->write("one two\n");
    ASSERT_TRUE(testing::waitFor([&] { return record.end.has_value(); }));
    // The script ends its output with "x", a line end and "y". The "y" has no line end after it,
    // so it is not reported as a line.
    EXPECT_EQ(record.lines, (QList<QByteArray>{"got one two", "x"}));
    EXPECT_EQ(record.errors, QByteArray("oops\n"));
    EXPECT_FALSE(record.overflowed);
    EXPECT_TRUE(record.end->failure.isEmpty());
    EXPECT_EQ(record.end->exitCode, 5);
    EXPECT_EQ(record.end->signal, 0);
}

TEST(ProcessRunnerTest, AnInteractiveProgramIsCutOffPastItsLineCapOrKilledOrNotFound)
{
    SystemProcessRunner runner;
    const auto chatty = runner.startInteractive(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("echo short; head -c 300 /dev/zero; echo; echo after")},
        100);
    InteractiveRecord chattyRecord(*chatty);
    ASSERT_TRUE(testing::waitFor([&] { return chattyRecord.end.has_value(); }));
    // The 300 zero bytes hold no line end and pass the cap of 100, so reading stops there: neither
    // they nor the later "after" arrive as lines.
    EXPECT_EQ(chattyRecord.lines, QList<QByteArray>{"short"});
    EXPECT_TRUE(chattyRecord.overflowed);

    const auto endless =
        runner.startInteractive(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, 100);
    InteractiveRecord endlessRecord(*endless);
    // A process id of 0 means not started yet; waiting for a real one makes sure that kill() has a
    // program to end.
    ASSERT_TRUE(testing::waitFor([&] { return endless->processId() != 0; }));
    endless->kill();
    ASSERT_TRUE(testing::waitFor([&] { return endlessRecord.end.has_value(); }));
    EXPECT_EQ(endlessRecord.end->signal, 9);

    const auto missing =
        runner.startInteractive(QStringLiteral("/nonexistent/tavrolo-tool"), {}, 100);
    // Connected only after startInteractive() has returned, so the failed start must be reported
    // later, from the event loop.
    InteractiveRecord missingRecord(*missing);
    ASSERT_TRUE(testing::waitFor([&] { return missingRecord.end.has_value(); }));
    EXPECT_FALSE(missingRecord.end->failure.isEmpty());
}

} // namespace
} // namespace tavrolo::runtime
