#pragma once

#include "logging/log_level.h"

#include <QObject>

#include <functional>
#include <memory>

namespace tavrolo::logging {

/// Where the events that pass a logger's filter go.
class LogOutput
{
public:
    virtual ~LogOutput() = default;
    virtual void output(const LogEvent &event) = 0;
};

/// One logger: a minimum level and an output.
class Logger final
{
public:
    Logger(LogLevel minimumLevel, std::shared_ptr<LogOutput> output);

    void log(LogLevel level,
             const QString &message,
             const std::optional<QString> &error = {},
             const std::optional<QString> &stackTrace = {});
    void debug(const QString &message,
               const std::optional<QString> &error = {},
               const std::optional<QString> &stackTrace = {});
    void info(const QString &message,
              const std::optional<QString> &error = {},
              const std::optional<QString> &stackTrace = {});
    void warning(const QString &message,
                 const std::optional<QString> &error = {},
                 const std::optional<QString> &stackTrace = {});
    void error(const QString &message,
               const std::optional<QString> &error = {},
               const std::optional<QString> &stackTrace = {});

    [[nodiscard]] LogLevel minimumLevel() const { return m_minimumLevel; }

private:
    LogLevel m_minimumLevel;
    std::shared_ptr<LogOutput> m_output;
};

/// The one logger of the process and its stream of written file lines.
class LogManager final : public QObject
{
    Q_OBJECT

public:
    static LogManager &instance();

    /// Main window: a logger that writes info and above to the daily file in the folder
    /// "logs" of the application folder and warnings and above to the console. Secondary
    /// window: a console logger that prints only in debug builds.
    void initialize(bool isSecondaryWindow);

    /// The current logger; before initialize() a fresh console logger.
    [[nodiscard]] Logger &logger();

    [[nodiscard]] bool isInitialized() const { return m_initialized; }

    /// The daily file of this process; empty before initialize() and in secondary windows.
    [[nodiscard]] QString logFilePath() const { return m_logFilePath; }

    /// Replaces the time source (microseconds since the epoch); null restores the system time.
    void setTimeSource(std::function<qint64()> nowMicros);
    [[nodiscard]] qint64 nowMicros() const;

    /// Replaces the current logger until reset() (tests capture events with their own output).
    void useLogger(std::unique_ptr<Logger> logger);

    /// Back to the state before initialize().
    void reset();

signals:
    /// A line written to the log file, with its time in microseconds since the epoch.
    void logEvent(const QString &line, qint64 timeMicros);

private:
    LogManager() = default;

    std::unique_ptr<Logger> m_logger;
    bool m_initialized = false;
    QString m_logFilePath;
    std::function<qint64()> m_nowMicros;
};

[[nodiscard]] Logger &getLogger();

/// The level of the development-only console loggers: everything in debug builds, nothing in
/// release builds.
[[nodiscard]] LogLevel developmentConsoleLevel();

} // namespace tavrolo::logging
