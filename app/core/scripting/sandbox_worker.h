#pragma once

#include "runtime/runtime_fwd.h"

#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <memory>

namespace tavrolo::runtime {
class InteractiveProcess;
struct ProcessExit;
} // namespace tavrolo::runtime

namespace tavrolo::scripting {

/// The sandbox's own limit when the caller names none: 30 s and a margin.
inline constexpr std::chrono::milliseconds defaultWallClockLimit{35000};

/// What one run may send before the excess is dropped.
struct SandboxIntakeCaps
{
    int maxLogLines = 2000;
    std::size_t maxLogBytes = std::size_t(1) << 20;
    std::size_t maxReturnValueBytes = std::size_t(1) << 20;
    std::size_t maxVisualizationBytes = std::size_t(16) << 20;
};

/// The application's handle on one sandbox process: starts the program at the path its owner
/// gives (never looked up through PATH, no shell), hands it the generated source, turns each of
/// its messages into a signal and carries tool replies back. Its output is taken in under the
/// caps; a log line or chart past them is dropped with one log line saying so, and a return
/// value past its cap ends the run as a runtime error. After the first of `compileFailed`,
/// `runtimeFailed`, `finished` or `lost` no further signal comes. The process never outlives
/// its worker: it is killed and reaped when the worker goes, and when the application quits
/// (the run is then lost).
class SandboxWorker final : public QObject
{
    Q_OBJECT

public:
    SandboxWorker(std::shared_ptr<runtime::ProcessRunner> runner,
                  QString programPath,
                  SandboxIntakeCaps caps = {},
                  QObject *parent = nullptr);
    ~SandboxWorker() override;

    /// Starts the process with the program's generated source; once per worker. The process
    /// ends itself `wallClockLimit` after its start, should the caller's own time-out not come.
    void start(const QString &source,
               std::chrono::milliseconds wallClockLimit = defaultWallClockLimit);
    /// Answers the tool request `id` with its result; the result is written, not copied.
    void sendToolResult(std::int64_t id, const nlohmann::ordered_json &result);
    /// Fails the tool request `id`: the program's exception carries `error`.
    void sendToolFailure(std::int64_t id, const QString &error);
    /// Ends the process at once; no signal follows.
    void kill();
    /// The process's id while it runs, else 0.
    [[nodiscard]] qint64 processId() const;

signals:
    void logged(const QString &message);
    void visualized(const nlohmann::ordered_json &artifact);
    void toolRequested(std::int64_t id,
                       const QString &toolName,
                       const nlohmann::ordered_json &arguments);
    void compileFailed(const QString &message, const QString &stackTrace);
    void runtimeFailed(const QString &message, const QString &stackTrace);
    /// The program returned; its value as the host reads it.
    void finished(const nlohmann::ordered_json &returnValue);
    /// The process ended without a final message: the exit code or signal and the last line of
    /// its error output, or why it could not start.
    void lost(const QString &detail);

private:
    void takeLine(const QByteArray &line);
    void takeMessage(const nlohmann::ordered_json &message, std::size_t lineBytes);
    void takeLog(const QString &text);
    void takeErrorOutput(const QByteArray &chunk);
    void takeExit(const runtime::ProcessExit &exit);
    void loseRun(const QString &detail);
    /// Kills and reaps the process now; the run is lost with `detail` unless already decided.
    void endProcess(const QString &detail);
    /// Marks the run decided; false when it already was.
    bool decide();

    std::shared_ptr<runtime::ProcessRunner> m_runner;
    QString m_programPath;
    SandboxIntakeCaps m_caps;
    std::unique_ptr<runtime::InteractiveProcess> m_process;
    bool m_decided = false;
    int m_logLines = 0;
    std::size_t m_logBytes = 0;
    bool m_logCapped = false;
    std::size_t m_visualizationBytes = 0;
    bool m_visualizationsCapped = false;
    QByteArray m_errorLine;
    QString m_lastErrorLine;
    std::size_t m_errorBytesLogged = 0;
};

} // namespace tavrolo::scripting
