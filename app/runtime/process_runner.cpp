#include "runtime/process_runner.h"

#include "runtime/clock.h"
#include "runtime/one_shot.h"
#include "runtime/service_registry.h"

#include <QProcess>

namespace tavrolo::runtime {

namespace {
enum class Step { Done, Failed, TimedOut };

// Waits for `signal` of the process (or a failure to start) within `timeout`, on the event
// loop; the connections and the timer end with the wait.
template<typename Signal>
QCoro::Task<Step> waitFor(QProcess *process, Signal signal, std::chrono::milliseconds timeout)
{
    auto shot = std::make_shared<OneShot<Step>>();
    auto context = std::make_shared<QObject>();
    QObject::connect(process, signal, context.get(), [shot] { shot->set(Step::Done); });
    QObject::connect(
        process, &QProcess::errorOccurred, context.get(), [shot](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                shot->set(Step::Failed);
        });
    shot->onSettled([context]() mutable { context.reset(); });
    OneShot<Step>::timeOutAfter(shot, Clock::shared(), timeout, Step::TimedOut);
    co_return co_await OneShot<Step>::wait(shot);
}
} // namespace

bool SystemProcessRunner::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

QCoro::Task<ProcessResult>
SystemProcessRunner::run(QString program, QStringList arguments, std::chrono::milliseconds timeout)
{
    // Owned by this frame: the runner object may be gone when the program ends.
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    ProcessResult result;
    // Both waits listen before the start: a quick program may finish before the started
    // wait resumes.
    auto startedWait = waitFor(process.get(), &QProcess::started, timeout);
    auto finishedWait = waitFor(process.get(), &QProcess::finished, timeout);
    process->start(QIODevice::ReadOnly);
    if (co_await std::move(startedWait) != Step::Done) {
        result.failure =
            QStringLiteral("Could not start %1: %2").arg(program, process->errorString());
        process->kill();
        co_return result;
    }
    const Step finished = co_await std::move(finishedWait);
    if (finished != Step::Done) {
        process->kill();
        auto killedWait = waitFor(process.get(), &QProcess::finished, std::chrono::seconds(2));
        co_await std::move(killedWait);
        result.failure = QStringLiteral("%1 did not finish in time").arg(program);
    } else if (process->exitStatus() != QProcess::NormalExit) {
        result.failure = QStringLiteral("%1 crashed").arg(program);
    } else {
        result.exitCode = process->exitCode();
    }
    result.standardOutput = process->readAllStandardOutput();
    result.standardError = process->readAllStandardError();
    co_return result;
}

std::shared_ptr<ProcessRunner> processRunner()
{
    if (auto registered = ServiceRegistry::instance().tryFind<ProcessRunner>())
        return registered;
    return std::make_shared<SystemProcessRunner>();
}

} // namespace tavrolo::runtime
