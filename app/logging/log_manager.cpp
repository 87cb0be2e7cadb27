/*
 * Filters log calls by level and hands the ones that pass to an output. getLogger() leads to the
 * one LogManager, and a Logger stamps its events with that manager's time. initialize() picks a
 * file logger or a console logger; before that, logger() makes a console logger on demand. A
 * replaced time source dates the events, and it also decides the name of the daily file if it is
 * set before initialize().
 */
#include "logging/log_manager.h"

#include "config/app_directory.h"
#include "logging/log_outputs.h"

#include <chrono>

namespace tavrolo::logging {

namespace {
std::unique_ptr<Logger> makeConsoleLogger()
{
    return std::make_unique<Logger>(developmentConsoleLevel(),
                                    std::make_shared<ConsoleLogOutput>());
}
} // namespace

LogLevel developmentConsoleLevel()
{
#ifdef NDEBUG
    return LogLevel::Off;
#else
    return LogLevel::All;
#endif
}

Logger::Logger(LogLevel minimumLevel, std::shared_ptr<LogOutput> output)
    : m_minimumLevel(minimumLevel)
    , m_output(std::move(output))
{}

void Logger::log(LogLevel level,
                 const QString &message,
                 const std::optional<QString> &error,
                 const std::optional<QString> &stackTrace)
{
    // Off has its own test because an event logged at level Off, 10000, is not below a minimum of
    // Off and would pass the first one.
    if (level < m_minimumLevel || m_minimumLevel == LogLevel::Off || !m_output)
        return;
    LogEvent event{level, message, error, stackTrace, LogManager::instance().nowMicros()};
    try {
        m_output->output(event);
    } catch (...) {
        // Logging never fails its caller.
    }
}

void Logger::debug(const QString &message,
                   const std::optional<QString> &error,
                   const std::optional<QString> &stackTrace)
{
    log(LogLevel::Debug, message, error, stackTrace);
}

void Logger::info(const QString &message,
                  const std::optional<QString> &error,
                  const std::optional<QString> &stackTrace)
{
    log(LogLevel::Info, message, error, stackTrace);
}

void Logger::warning(const QString &message,
                     const std::optional<QString> &error,
                     const std::optional<QString> &stackTrace)
{
    log(LogLevel::Warning, message, error, stackTrace);
}

void Logger::error(const QString &message,
                   const std::optional<QString> &error,
                   const std::optional<QString> &stackTrace)
{
    log(LogLevel::Error, message, error, stackTrace);
}

LogManager &LogManager::instance()
{
    static LogManager manager;
    return manager;
}

void LogManager::initialize(bool isSecondaryWindow)
{
    if (isSecondaryWindow) {
        m_logger = makeConsoleLogger();
        m_logFilePath.clear();
    } else {
        // The path is settled once: a process that runs past midnight goes on writing to the file
        // of its starting day.
        m_logFilePath = dailyLogFilePath(config::tavroloAppDirectory(), nowMicros());
        m_logger = std::make_unique<Logger>(LogLevel::Info,
                                            std::make_shared<CustomLogOutput>(m_logFilePath));
    }
    m_initialized = true;
}

// m_initialized stays false here, so isInitialized() tells a logger made on demand from one set by
// initialize() or useLogger().
Logger &LogManager::logger()
{
    // Made once: a reference handed out earlier stays valid until initialize() or reset().
    if (!m_logger)
        m_logger = makeConsoleLogger();
    return *m_logger;
}

void LogManager::setTimeSource(std::function<qint64()> nowMicros)
{
    m_nowMicros = std::move(nowMicros);
}

qint64 LogManager::nowMicros() const
{
    if (m_nowMicros)
        return m_nowMicros();
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

void LogManager::useLogger(std::unique_ptr<Logger> logger)
{
    // Destroys the earlier logger, so references taken from logger() before this call must not be
    // used again. With null the manager counts as uninitialized, and the next logger() call makes
    // a console logger.
    m_logger = std::move(logger);
    m_initialized = m_logger != nullptr;
    m_logFilePath.clear();
}

void LogManager::reset()
{
    // The time source is kept; setTimeSource() with null removes it.
    m_logger.reset();
    m_initialized = false;
    m_logFilePath.clear();
}

Logger &getLogger()
{
    return LogManager::instance().logger();
}

} // namespace tavrolo::logging
