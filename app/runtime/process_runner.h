#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace tavrolo::runtime {

class InteractiveProcess;

/// What an awaited program run gave.
struct ProcessResult
{
    /// Set when the program could not be started, crashed or ran out of time; the other
    /// fields then hold what was read before.
    QString failure;
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;

    [[nodiscard]] bool finished() const { return failure.isEmpty(); }
};

/// Starts other programs: a program and its arguments, each passed as it is, never through a
/// shell.
class ProcessRunner
{
public:
    static constexpr std::chrono::milliseconds defaultRunTimeout{std::chrono::seconds(10)};

    virtual ~ProcessRunner() = default;

    /// Starts the program without waiting for it; false when it could not be started.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;

    /// Runs the program to its end without a nested event loop; one that is still running
    /// after `timeout` is killed and answers a failure.
    virtual QCoro::Task<ProcessResult>
    run(QString program,
        QStringList arguments,
        std::chrono::milliseconds timeout = defaultRunTimeout) = 0;

    /// Starts the program with its input and output kept open; an output line longer than
    /// `maxLineBytes` stops the reading (`outputOverflow`). A failure to start arrives as
    /// `finished` with its text.
    [[nodiscard]] virtual std::unique_ptr<InteractiveProcess> startInteractive(
        const QString &program, const QStringList &arguments, std::size_t maxLineBytes) = 0;
};

/// QProcess.
class SystemProcessRunner final : public ProcessRunner
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override;
    QCoro::Task<ProcessResult>
    run(QString program, QStringList arguments, std::chrono::milliseconds timeout) override;
    [[nodiscard]] std::unique_ptr<InteractiveProcess> startInteractive(
        const QString &program, const QStringList &arguments, std::size_t maxLineBytes) override;
};

/// The runner registered in the service registry, else the system's.
[[nodiscard]] std::shared_ptr<ProcessRunner> processRunner();

} // namespace tavrolo::runtime
