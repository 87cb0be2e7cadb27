/*
 * Runs a program through QProcess and turns its events into the line, error and exit signals of
 * InteractiveProcess. Standard output collects in a buffer that is cut at line breaks, while error
 * output passes on in the chunks it arrives in. One line over the byte cap ends the reading of
 * output for good, but does not itself stop the program.
 */
#include "runtime/interactive_process.h"

#include "runtime/process_runner.h"

#include <QPointer>
#include <QProcess>

namespace tavrolo::runtime {
namespace {

// QProcess with its output cut into lines under a cap.
class SystemInteractiveProcess final : public InteractiveProcess
{
public:
    SystemInteractiveProcess(const QString &program,
                             const QStringList &arguments,
                             std::size_t maxLineBytes)
        : m_maxLineBytes(maxLineBytes)
    {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        connect(&m_process, &QProcess::readyReadStandardOutput, this, [this] { readOutput(); });
        connect(&m_process, &QProcess::readyReadStandardError, this, [this] {
            const QByteArray chunk = m_process.readAllStandardError();
            if (!chunk.isEmpty())
                emit errorOutput(chunk);
        });
        connect(&m_process,
                &QProcess::finished,
                this,
                [this](int exitCode, QProcess::ExitStatus status) {
                    // Takes in what is still unread, so the last complete lines are emitted before
                    // the exit is.
                    readOutput();
                    ProcessExit exit;
                    // On Unix a crashed program's exit code is the signal that ended it.
                    if (status == QProcess::CrashExit)
                        exit.signal = exitCode;
                    else
                        exit.exitCode = exitCode;
                    emit finished(exit);
                });
        // Queued: a start may fail inside `start`, before the owner has connected.
        connect(
            &m_process,
            &QProcess::errorOccurred,
            this,
            [this](QProcess::ProcessError error) {
                // Other errors are left out because a crash also arrives through
                // QProcess::finished, which a failed start does not trigger.
                if (error != QProcess::FailedToStart)
                    return;
                emit finished(ProcessExit{QStringLiteral("Could not start %1: %2")
                                              .arg(m_process.program(), m_process.errorString())});
            },
            Qt::QueuedConnection);
        m_process.start(QIODevice::ReadWrite);
    }

    // Disconnecting comes first, since the wait below could otherwise deliver signals to an object
    // already being destroyed.
    ~SystemInteractiveProcess() override
    {
        // Never left running; the wait for a killed program is short.
        m_process.disconnect(this);
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    void write(const QByteArray &data) override { m_process.write(data); }

    void kill() override { m_process.kill(); }

    [[nodiscard]] qint64 processId() const override { return m_process.processId(); }

private:
    void readOutput()
    {
        if (m_overflowed)
            return;
        m_pending += m_process.readAllStandardOutput();
        // A receiver may destroy this object while handling a line; the pointer on the stack turns
        // null then and is tested before any member is touched again.
        QPointer<SystemInteractiveProcess> alive(this);
        qsizetype start = 0;
        for (qsizetype end = m_pending.indexOf('\n'); end >= 0;
             end = m_pending.indexOf('\n', start)) {
            // The cap excludes the line break, and a line of exactly that length passes. With a
            // cap of 4, "ab\nabcdef\n" emits "ab", stops at the 6-byte line and leaves it at the
            // front of the buffer for the test below.
            if (std::size_t(end - start) > m_maxLineBytes)
                break;
            const QByteArray line = m_pending.mid(start, end - start);
            start = end + 1;
            emit outputLine(line);
            if (!alive || m_overflowed)
                return;
        }
        m_pending.remove(0, start);
        const qsizetype lineEnd = m_pending.indexOf('\n');
        // Without a line break the whole remainder counts as the line so far, so an endless line
        // is caught as it grows instead of filling memory.
        const std::size_t lineLength = std::size_t(lineEnd < 0 ? m_pending.size() : lineEnd);
        if (lineLength > m_maxLineBytes) {
            // Set before the signal, so a further read started by a receiver returns at once.
            m_overflowed = true;
            m_pending.clear();
            emit outputOverflow();
        }
    }

    QProcess m_process;
    std::size_t m_maxLineBytes;
    QByteArray m_pending;
    bool m_overflowed = false;
};

} // namespace

std::unique_ptr<InteractiveProcess> SystemProcessRunner::startInteractive(
    const QString &program, const QStringList &arguments, std::size_t maxLineBytes)
{
    return std::make_unique<SystemInteractiveProcess>(program, arguments, maxLineBytes);
}

} // namespace tavrolo::runtime
