#pragma once

#include <QString>

#include <optional>

namespace tavrolo::logging {

/// Levels in ascending order; the values are the numeric levels.
enum class LogLevel : int {
    All = 0,
    Trace = 1000,
    Debug = 2000,
    Info = 3000,
    Warning = 4000,
    Error = 5000,
    Fatal = 6000,
    Off = 10000,
};

/// "info", "warning", ...
[[nodiscard]] QString levelName(LogLevel level);

/// One log call. The time is microseconds since the Unix epoch.
struct LogEvent
{
    LogLevel level = LogLevel::Info;
    QString message;
    std::optional<QString> error;
    std::optional<QString> stackTrace;
    qint64 timeMicros = 0;
};

} // namespace tavrolo::logging
