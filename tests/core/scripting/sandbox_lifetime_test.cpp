// The sandbox process never outlives its run: its parent's end, the end of its input and its own
// wall clock each end it, and the worker kills and reaps it when the application quits.
#include "core/scripting/sandbox_worker.h"
#include "interpreter/sandbox/sandbox_messages.h"
#include "interpreter/script_programs.h"
#include "runtime/process_runner.h"
#include "support/build_paths.h"
#include "support/process_gone.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace tavrolo::scripting {
namespace {

using testing::processGone;
using testing::waitFor;

QString sandboxProgram()
{
    return QString::fromUtf8(tavrolo::testing::build_paths::sandboxProgram);
}

// Says it runs, then only awaits: no processor time, so the processor limit never comes.
QString awaitingSource()
{
    return interpreter::testing::sandboxSource(
               QStringLiteral("Future<dynamic> main() async {\n  logger.log('waiting');\n"
                              "  while (true) {\n"
                              "    await Future.delayed(const Duration(milliseconds: 20));\n"
                              "  }\n}\n"))
        .source;
}

// A start message whose own limit is far past every wait of these tests, so that only the end
// under test can explain the process's.
QByteArray startLine(std::int64_t parentPid)
{
    return QByteArray::fromStdString(sandbox::messageLine(
        sandbox::startMessage(awaitingSource(), parentPid, std::chrono::minutes(2))));
}

// The sandbox started by this process straight, so that its input can be closed and its start
// message be any.
struct DirectSandbox
{
    explicit DirectSandbox(const QByteArray &line)
    {
        process.start(sandboxProgram(), {});
        process.write(line);
    }

    ~DirectSandbox()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    [[nodiscard]] bool saysWaiting()
    {
        output += process.readAllStandardOutput();
        return output.contains("waiting");
    }

    QProcess process;
    QByteArray output;
};

TEST(SandboxLifetimeTest, ClosingItsInputEndsARunThatOnlyAwaits)
{
    DirectSandbox sandbox(startLine(QCoreApplication::applicationPid()));
    ASSERT_TRUE(waitFor([&] { return sandbox.saysWaiting(); }, std::chrono::seconds(20)))
        << sandbox.process.readAllStandardError().toStdString();
    sandbox.process.closeWriteChannel();
    ASSERT_TRUE(waitFor([&] { return sandbox.process.state() == QProcess::NotRunning; },
                        std::chrono::seconds(10)));
    EXPECT_EQ(sandbox.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sandbox.process.exitCode(), 2);
    EXPECT_TRUE(sandbox.process.readAllStandardError().contains("the input ended"));
}

// The parent's end kills the sandbox only from the moment the sandbox asked for that. One whose
// parent had already ended has been handed to another parent, which the start message unmasks.
TEST(SandboxLifetimeTest, ASandboxWhoseParentIsNotTheOneExpectedRunsNothing)
{
    DirectSandbox sandbox(startLine(QCoreApplication::applicationPid() + 1));
    ASSERT_TRUE(waitFor([&] { return sandbox.process.state() == QProcess::NotRunning; },
                        std::chrono::seconds(20)));
    EXPECT_EQ(sandbox.process.exitCode(), 5);
    EXPECT_TRUE(sandbox.process.readAllStandardError().contains(
        "the application that started it has ended"));
    EXPECT_FALSE(sandbox.process.readAllStandardOutput().contains("waiting"));
}

// Waits for a line of the descriptor that contains `text`.
bool readUntil(int descriptor, const std::string &text, std::chrono::milliseconds timeout)
{
    std::string seen;
    QElapsedTimer clock;
    clock.start();
    while (seen.find(text) == std::string::npos) {
        const qint64 left = timeout.count() - clock.elapsed();
        if (left <= 0)
            return false;
        pollfd ready{descriptor, POLLIN, 0};
        if (::poll(&ready, 1, int(left)) <= 0)
            continue;
        char chunk[4096];
        const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
        if (count <= 0)
            return false;
        seen.append(chunk, std::size_t(count));
    }
    return true;
}

TEST(SandboxLifetimeTest, ASandboxWhoseParentIsKilledIsGoneWithinASecond)
{
    // The orphaned sandbox comes to this process, which can then tell how and when it ended.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0), 0);
    const auto noLongerReaper = qScopeGuard([] { prctl(PR_SET_CHILD_SUBREAPER, 0, 0, 0, 0); });
    int input[2];
    int output[2];
    int report[2];
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
    const std::string program = sandboxProgram().toStdString();
    // The sandbox's parent is a process of its own that only starts it and waits; this process
    // keeps the sandbox's input and output open, so that only the parent's end can end it.
    const pid_t parent = fork();
    ASSERT_GE(parent, 0);
    if (parent == 0) {
        const pid_t sandbox = fork();
        if (sandbox == 0) {
            dup2(input[0], STDIN_FILENO);
            dup2(output[1], STDOUT_FILENO);
            char *const arguments[] = {const_cast<char *>(program.c_str()), nullptr};
            execv(program.c_str(), arguments);
            _exit(127);
        }
        if (::write(report[1], &sandbox, sizeof sandbox) != sizeof sandbox)
            _exit(1);
        for (;;)
            pause();
    }
    ::close(input[0]);
    ::close(output[1]);
    ::close(report[1]);
    const auto closePipes = qScopeGuard([&] {
        ::close(input[1]);
        ::close(output[0]);
        ::close(report[0]);
    });
    pid_t sandbox = 0;
    ASSERT_EQ(::read(report[0], &sandbox, sizeof sandbox), ssize_t(sizeof sandbox));
    const auto noneLeft = qScopeGuard([&] {
        ::kill(parent, SIGKILL);
        ::waitpid(parent, nullptr, 0);
        if (::kill(sandbox, SIGKILL) == 0)
            ::waitpid(sandbox, nullptr, 0);
    });
    const QByteArray line = startLine(parent);
    ASSERT_EQ(::write(input[1], line.constData(), std::size_t(line.size())), line.size());
    ASSERT_TRUE(readUntil(output[0], "waiting", std::chrono::seconds(20)));

    ASSERT_EQ(::kill(parent, SIGKILL), 0);
    ASSERT_EQ(::waitpid(parent, nullptr, 0), parent);
    QElapsedTimer sinceKill;
    sinceKill.start();
    int status = 0;
    pid_t reaped = 0;
    while (reaped == 0 && sinceKill.elapsed() < 1000) {
        reaped = ::waitpid(sandbox, &status, WNOHANG);
        if (reaped == 0)
            ::usleep(5000);
    }
    ASSERT_EQ(reaped, sandbox) << "still running " << sinceKill.elapsed() << " ms after";
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

// A worker over the real program, with what it logged and how it was lost.
struct WatchedWorker
{
    WatchedWorker()
    {
        QObject::connect(
            &worker, &SandboxWorker::logged, [this](const QString &text) { logs << text; });
        QObject::connect(
            &worker, &SandboxWorker::lost, [this](const QString &detail) { lost = detail; });
    }

    SandboxWorker worker{std::make_shared<runtime::SystemProcessRunner>(), sandboxProgram()};
    QStringList logs;
    std::optional<QString> lost;
};

TEST(SandboxLifetimeTest, ARunThatOnlyAwaitsEndsAtItsWallClockLimit)
{
    WatchedWorker run;
    QElapsedTimer sinceStart;
    sinceStart.start();
    run.worker.start(awaitingSource(), std::chrono::milliseconds(1500));
    const qint64 pid = run.worker.processId();
    ASSERT_TRUE(waitFor([&] { return run.lost.has_value(); }, std::chrono::seconds(30)));
    EXPECT_GE(sinceStart.elapsed(), 1500);
    EXPECT_EQ(run.logs, QStringList{QStringLiteral("waiting")});
    EXPECT_TRUE(run.lost->contains(QStringLiteral("exit code 6")));
    EXPECT_TRUE(run.lost->contains(QStringLiteral("wall-clock limit of 1500 ms")))
        << run.lost->toStdString();
    EXPECT_TRUE(processGone(pid));
}

TEST(SandboxLifetimeTest, QuittingTheApplicationKillsAndReapsARunningSandbox)
{
    WatchedWorker run;
    run.worker.start(awaitingSource());
    const qint64 pid = run.worker.processId();
    ASSERT_TRUE(waitFor([&] { return !run.logs.isEmpty(); }, std::chrono::seconds(20)));
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    ASSERT_TRUE(run.lost);
    EXPECT_EQ(*run.lost, QStringLiteral("the application quit"));
    EXPECT_EQ(run.worker.processId(), 0);
    EXPECT_TRUE(processGone(pid));
}

} // namespace
} // namespace tavrolo::scripting
