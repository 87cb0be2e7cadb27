#pragma once

#include "logging/log_manager.h"

#include <QDate>

namespace tavrolo::logging {

/// Prints every event on the console; used behind a filter that passes events only in
/// debug builds.
class ConsoleLogOutput final : public LogOutput
{
public:
    void output(const LogEvent &event) override;
};

/// The main window's output: warnings and above to the console, info and above appended
/// to the daily file and published on LogManager's stream. A day's lines past the daily cap
/// are left out of the file, after one line that says so: no flood of events can fill the disk.
class CustomLogOutput final : public LogOutput
{
public:
    static constexpr qint64 defaultDailyCapBytes = qint64{50} * 1000 * 1000;

    explicit CustomLogOutput(QString filePath, qint64 dailyCapBytes = defaultDailyCapBytes);
    void output(const LogEvent &event) override;

private:
    /// Whether the line fits the cap of its day; writes the notice once when it does not.
    bool fitsDailyCap(const LogEvent &event, qint64 lineBytes);

    QString m_filePath;
    qint64 m_dailyCapBytes;
    /// The local day whose lines are counted, the bytes written in it, and whether its cap was
    /// reached.
    QDate m_day;
    qint64 m_dayBytes = 0;
    bool m_capReached = false;
};

/// The daily log file for the local date of the given time.
[[nodiscard]] QString dailyLogFilePath(const QString &appDirectory, qint64 timeMicros);

} // namespace tavrolo::logging
