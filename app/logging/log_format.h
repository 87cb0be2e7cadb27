#pragma once

#include "logging/log_level.h"

#include <QStringList>

namespace tavrolo::logging {

/// The printed lines of an event: "[I] message", "Error: ...", and for warnings and above
/// "StackTrace:" with the trace.
[[nodiscard]] QStringList printedLines(const LogEvent &event);

/// Local date-time as "2025-03-01 07:05:09.123456"; the microsecond digits are left out
/// when they are zero.
[[nodiscard]] QString formatLogTime(qint64 timeMicros);

/// The printed lines joined by spaces, without ANSI sequences or characters outside
/// printable ASCII, trimmed.
[[nodiscard]] QString cleanFileText(const QStringList &lines);

/// The file line of an event, without the line feed.
[[nodiscard]] QString fileLine(const LogEvent &event);

/// The console block of an event: each printed line prefixed with the time and level.
[[nodiscard]] QString consoleText(const LogEvent &event);

} // namespace tavrolo::logging
