#pragma once

#include "logging/log_manager.h"

namespace tavrolo::logging {

/// Prints every event on the console; used behind a filter that passes events only in
/// debug builds.
class ConsoleLogOutput final : public LogOutput
{
public:
    void output(const LogEvent &event) override;
};

/// The main window's output: warnings and above to the console, info and above appended
/// to the daily file and published on LogManager's stream.
class CustomLogOutput final : public LogOutput
{
public:
    explicit CustomLogOutput(QString filePath);
    void output(const LogEvent &event) override;

private:
    QString m_filePath;
};

/// The daily log file for the local date of the given time.
[[nodiscard]] QString dailyLogFilePath(const QString &appDirectory, qint64 timeMicros);

} // namespace tavrolo::logging
