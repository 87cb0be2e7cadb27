#pragma once

#include "runtime/interactive_process.h"
#include "runtime/process_runner.h"

#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

namespace tavrolo::testing {

/// A started program the test plays: what the owner wrote is kept, and the test emits its
/// output lines, error output and end through the signals.
class FakeInteractiveProcess final : public runtime::InteractiveProcess
{
public:
    void write(const QByteArray &data) override { written += data; }

    void kill() override
    {
        if (killed || ended)
            return;
        killed = true;
        emit finished(runtime::ProcessExit{{}, -1, 9});
    }

    [[nodiscard]] qint64 processId() const override { return killed || ended ? 0 : 4242; }

    /// Ends the program as `exit` says.
    void end(const runtime::ProcessExit &exit)
    {
        ended = true;
        emit finished(exit);
    }

    /// The lines written so far, without their line breaks.
    [[nodiscard]] QList<QByteArray> writtenLines() const
    {
        QList<QByteArray> lines = written.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    QByteArray written;
    bool killed = false;
    bool ended = false;
};

/// Records the programs it is asked to start or run; an awaited run answers what `answer`
/// gives for it (exit code 0 and no output when unset), on a later turn of the event loop; an
/// interactive start gives a `FakeInteractiveProcess`.
class FakeProcessRunner final : public runtime::ProcessRunner
{
public:
    using Call = std::pair<QString, QStringList>;
    using Answer = std::function<runtime::ProcessResult(const QString &, const QStringList &)>;

    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        started.emplace_back(program, arguments);
        return startSucceeds;
    }

    QCoro::Task<runtime::ProcessResult>
    run(QString program, QStringList arguments, std::chrono::milliseconds timeout) override
    {
        ran.emplace_back(program, arguments);
        lastTimeout = timeout;
        runtime::ProcessResult result;
        result.exitCode = 0;
        if (answer)
            result = answer(program, arguments);
        co_return result;
    }

    std::unique_ptr<runtime::InteractiveProcess> startInteractive(const QString &program,
                                                                  const QStringList &arguments,
                                                                  std::size_t maxLineBytes) override
    {
        interactive.emplace_back(program, arguments);
        lastMaxLineBytes = maxLineBytes;
        auto process = std::make_unique<FakeInteractiveProcess>();
        lastInteractive = process.get();
        return process;
    }

    bool startSucceeds = true;
    Answer answer;
    std::vector<Call> started;
    std::vector<Call> ran;
    std::chrono::milliseconds lastTimeout{0};
    std::vector<Call> interactive;
    /// The program started last, while its owner keeps it.
    QPointer<FakeInteractiveProcess> lastInteractive;
    std::size_t lastMaxLineBytes = 0;
};

} // namespace tavrolo::testing
