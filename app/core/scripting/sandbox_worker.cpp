/*
 * Runs one sandbox process and translates its line-based JSON messages into Qt signals. Output
 * goes from takeLine through takeMessage to the signals, while error output is gathered on the
 * side so that takeExit can name a cause. m_decided is the state they share: whichever path first
 * settles the run sets it, it is not cleared again, and later messages, replies and exits are then
 * ignored. A worker therefore serves a single run.
 */
#include "core/scripting/sandbox_worker.h"

#include "common/json_member.h"
#include "interpreter/sandbox/sandbox_messages.h"
#include "logging/log_manager.h"
#include "runtime/interactive_process.h"
#include "runtime/process_runner.h"

#include <QCoreApplication>

namespace tavrolo::scripting {
namespace {

using nlohmann::ordered_json;

// The error output written to the debug log of one run, at most.
constexpr std::size_t maxErrorOutputLogged = 64 * 1024;
// The last error line kept for the report of a lost run, at most.
constexpr qsizetype maxErrorLineKept = 500;

// Whole multiples of 1 MiB are shown as MiB and anything else as exact bytes: 16777216 gives "16
// MiB", 1500000 gives "1500000 bytes".
QString sizeText(std::size_t bytes)
{
    return bytes % (std::size_t(1) << 20) == 0
               ? QString::number(bytes >> 20) + QStringLiteral(" MiB")
               : QString::number(bytes) + QStringLiteral(" bytes");
}

} // namespace

SandboxWorker::SandboxWorker(std::shared_ptr<runtime::ProcessRunner> runner,
                             QString programPath,
                             SandboxIntakeCaps caps,
                             QObject *parent)
    : QObject(parent)
    , m_runner(std::move(runner))
    , m_programPath(std::move(programPath))
    , m_caps(caps)
{
    // A run still going when the application quits is not left to the operating system.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            endProcess(QStringLiteral("the application quit"));
        });
}

SandboxWorker::~SandboxWorker()
{
    // Members are destroyed before QObject drops the connections, so a line or an exit reported
    // while m_process is torn down could still arrive; takeLine and takeExit return early once
    // this is set.
    m_decided = true;
}

void SandboxWorker::start(const QString &source, std::chrono::milliseconds wallClockLimit)
{
    // A second call does nothing, and neither does a start after kill().
    if (m_process || m_decided)
        return;
    m_process = m_runner->startInteractive(m_programPath, {}, sandbox::maxMessageLineBytes);
    runtime::InteractiveProcess *process = m_process.get();
    connect(process, &runtime::InteractiveProcess::outputLine, this, &SandboxWorker::takeLine);
    connect(process, &runtime::InteractiveProcess::outputOverflow, this, [this] {
        loseRun(QStringLiteral("an output line was longer than ")
                + sizeText(sandbox::maxMessageLineBytes));
    });
    connect(
        process, &runtime::InteractiveProcess::errorOutput, this, &SandboxWorker::takeErrorOutput);
    connect(process, &runtime::InteractiveProcess::finished, this, &SandboxWorker::takeExit);
    // The sandbox checks that it is still this process's child once its parent's end kills it.
    process->write(QByteArray::fromStdString(sandbox::messageLine(
        sandbox::startMessage(source, QCoreApplication::applicationPid(), wallClockLimit))));
}

void SandboxWorker::sendToolResult(std::int64_t id, const ordered_json &result)
{
    // Tool work may finish after the run has ended, so a late reply is dropped here and callers
    // need not check first.
    if (!m_process || m_decided)
        return;
    m_process->write(QByteArray::fromStdString(sandbox::toolReplySuccessLine(id, result)));
}

void SandboxWorker::sendToolFailure(std::int64_t id, const QString &error)
{
    if (!m_process || m_decided)
        return;
    m_process->write(
        QByteArray::fromStdString(sandbox::messageLine(sandbox::toolReplyFailure(id, error))));
}

void SandboxWorker::kill()
{
    // Set before the process is killed, so that the exit this causes is not reported as a lost
    // run.
    m_decided = true;
    if (m_process)
        m_process->kill();
}

qint64 SandboxWorker::processId() const
{
    return m_process ? m_process->processId() : 0;
}

void SandboxWorker::endProcess(const QString &detail)
{
    if (!m_process)
        return;
    // Deciding before the reset keeps signals raised during the teardown quiet. The process is
    // released even if the run had already been settled; only the lost signal depends on it.
    const bool wasDecided = !decide();
    m_process.reset();
    if (!wasDecided)
        emit lost(detail);
}

// The gate in front of the final signals: only the first caller gets true and may emit one.
bool SandboxWorker::decide()
{
    if (m_decided)
        return false;
    m_decided = true;
    return true;
}

void SandboxWorker::loseRun(const QString &detail)
{
    if (!decide())
        return;
    // A process that still runs is not trusted to end by itself.
    if (m_process && m_process->processId() != 0)
        m_process->kill();
    emit lost(detail);
}

void SandboxWorker::takeLine(const QByteArray &line)
{
    // Lines still arriving after a final message or a kill are discarded.
    if (m_decided)
        return;
    const std::optional<ordered_json> message =
        sandbox::parseMessageLine(std::string_view(line.constData(), std::size_t(line.size())));
    if (!message) {
        loseRun(QStringLiteral("an output line was not a JSON object"));
        return;
    }
    takeMessage(*message, std::size_t(line.size()));
}

void SandboxWorker::takeMessage(const ordered_json &message, std::size_t lineBytes)
{
    const std::string type = message.value("type", "");
    if (type == "log") {
        takeLog(sandbox::textField(message, "message"));
    } else if (type == "visualization") {
        // Dropped charts count too, so the total only grows and nothing passes once the cap is
        // exceeded. With 15 MiB taken of 16, a 2 MiB line is dropped, and so is a tiny one after
        // it.
        m_visualizationBytes += lineBytes;
        if (m_visualizationBytes <= m_caps.maxVisualizationBytes) {
            emit visualized(message.value("artifact", ordered_json()));
        } else if (!m_visualizationsCapped) {
            m_visualizationsCapped = true;
            emit logged(QStringLiteral("Charts past ") + sizeText(m_caps.maxVisualizationBytes)
                        + QStringLiteral(" of data were dropped."));
        }
    } else if (type == "tool") {
        // The id is what ties a reply to its request; without one the program could not be
        // answered, so the run is given up.
        const auto *id = common::jsonMember(message, "id");
        if (!id || !id->is_number_integer()) {
            loseRun(QStringLiteral("a tool request had no id"));
            return;
        }
        // Missing or non-object arguments become an empty object, so receivers always get an
        // object.
        const auto arguments = message.find("args");
        emit toolRequested(id->get<std::int64_t>(),
                           sandbox::textField(message, "toolName"),
                           arguments != message.end() && arguments->is_object()
                               ? *arguments
                               : ordered_json::object());
    } else if (type == "compile_error" || type == "runtime_error") {
        // Decided before emitting, so a slot that calls kill() or an exit that follows cannot
        // produce a second final signal.
        if (!decide())
            return;
        const QString text = sandbox::textField(message, "message");
        const QString stack = sandbox::textField(message, "stackTrace");
        if (type == "compile_error")
            emit compileFailed(text, stack);
        else
            emit runtimeFailed(text, stack);
    } else if (type == "done") {
        if (!decide())
            return;
        // The size is that of the whole message line, so the JSON around the value counts towards
        // the cap as well.
        if (lineBytes > m_caps.maxReturnValueBytes) {
            emit runtimeFailed(QStringLiteral("The return value is larger than ")
                                   + sizeText(m_caps.maxReturnValueBytes)
                                   + QStringLiteral("; return a smaller summary."),
                               {});
            return;
        }
        emit finished(message.value("returnValue", ordered_json()));
    }
}

void SandboxWorker::takeLog(const QString &text)
{
    if (m_logCapped)
        return;
    ++m_logLines;
    m_logBytes += std::size_t(text.toUtf8().size());
    if (m_logLines <= m_caps.maxLogLines && m_logBytes <= m_caps.maxLogBytes) {
        emit logged(text);
        return;
    }
    m_logCapped = true;
    emit logged(QStringLiteral("Log lines past ") + QString::number(m_caps.maxLogLines)
                + QStringLiteral(" lines or ") + sizeText(m_caps.maxLogBytes)
                + QStringLiteral(" were dropped."));
}

// Chunks may break anywhere, so the unfinished tail waits in m_errorLine: "ab\ncd" yields "ab",
// and a following "e\n" yields "cde".
void SandboxWorker::takeErrorOutput(const QByteArray &chunk)
{
    m_errorLine += chunk;
    qsizetype start = 0;
    for (qsizetype end = m_errorLine.indexOf('\n'); end >= 0;
         end = m_errorLine.indexOf('\n', start)) {
        const QString line =
            QString::fromUtf8(m_errorLine.mid(start, end - start)).left(maxErrorLineKept);
        start = end + 1;
        // Blank lines are skipped so that they do not replace the last useful line in the report.
        if (line.trimmed().isEmpty())
            continue;
        m_lastErrorLine = line;
        // Checked before adding, so the logged total can pass the limit by at most one shortened
        // line.
        if (m_errorBytesLogged < maxErrorOutputLogged) {
            m_errorBytesLogged += std::size_t(line.size());
            logging::getLogger().debug(QStringLiteral("[Sandbox] ") + line);
        }
    }
    m_errorLine.remove(0, start);
    // A line without an end is kept only up to what a report shows.
    if (m_errorLine.size() > maxErrorLineKept)
        m_errorLine = m_errorLine.right(maxErrorLineKept);
}

void SandboxWorker::takeExit(const runtime::ProcessExit &exit)
{
    if (m_decided)
        return;
    // The added newline completes a last line the process left open, so that it can still appear
    // in the detail below.
    takeErrorOutput(QByteArrayLiteral("\n"));
    // A failure text from the runner takes precedence; otherwise the detail reads like "exit code
    // 1; out of memory", with the last error line after the semicolon.
    QString detail = exit.failure;
    if (detail.isEmpty()) {
        detail = exit.signal != 0
                     ? QStringLiteral("ended by signal ") + QString::number(exit.signal)
                     : QStringLiteral("exit code ") + QString::number(exit.exitCode);
        if (!m_lastErrorLine.isEmpty())
            detail += QStringLiteral("; ") + m_lastErrorLine;
    }
    loseRun(detail);
}

} // namespace tavrolo::scripting
