/*
 * Writes log events to stderr and to the daily text file. CustomLogOutput first prints warnings
 * and above, then checks info and above against the day's byte count, appends the line and emits
 * it on LogManager. The count lives in the object and starts from the size the file has at the
 * first counted event. Errors thrown by appendLine() end in CustomLogOutput::output().
 */
#include "logging/log_outputs.h"

#include "logging/log_format.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace tavrolo::logging {

namespace {
void printToConsole(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Opens and closes the file for each line, and makes the folder again if it has gone meanwhile.
void appendLine(const QString &filePath, const QString &line)
{
    const QFileInfo info(filePath);
    if (!QDir().mkpath(info.absolutePath()))
        throw std::runtime_error("cannot create folder " + info.absolutePath().toStdString());
    QFile file(filePath);
    if (!file.open(QIODevice::Append | QIODevice::WriteOnly))
        throw std::runtime_error(file.errorString().toStdString());
    const QByteArray bytes = line.toLatin1() + '\n';
    if (file.write(bytes) != bytes.size())
        throw std::runtime_error(file.errorString().toStdString());
}
} // namespace

void ConsoleLogOutput::output(const LogEvent &event)
{
    printToConsole(consoleText(event));
}

CustomLogOutput::CustomLogOutput(QString filePath, qint64 dailyCapBytes)
    : m_filePath(std::move(filePath))
    , m_dailyCapBytes(dailyCapBytes)
{}

bool CustomLogOutput::fitsDailyCap(const LogEvent &event, qint64 lineBytes)
{
    const QDate day = QDateTime::fromMSecsSinceEpoch(event.timeMicros / 1000).toLocalTime().date();
    if (day != m_day) {
        // The file of the first day may hold lines of an earlier run of that day already.
        m_dayBytes = m_day.isValid() ? 0 : QFileInfo(m_filePath).size();
        m_day = day;
        m_capReached = false;
    }
    // A line that lands exactly on the cap still fits: with 90 of 100 bytes used, 10 more pass and
    // 11 do not.
    if (m_dayBytes + lineBytes <= m_dailyCapBytes) {
        m_dayBytes += lineBytes;
        return true;
    }
    if (!m_capReached) {
        // Set before the write, so a notice that fails to be written is not tried again that day.
        m_capReached = true;
        const LogEvent notice{LogLevel::Warning,
                              QStringLiteral("[Logging] The log reached its limit of %1 MB for "
                                             "the day; its further lines are left out")
                                  .arg(m_dailyCapBytes / 1'000'000.0, 0, 'g', 3),
                              std::nullopt,
                              std::nullopt,
                              event.timeMicros};
        appendLine(m_filePath, fileLine(notice));
    }
    return false;
}

void CustomLogOutput::output(const LogEvent &event)
{
    if (event.level >= LogLevel::Warning)
        printToConsole(consoleText(event));
    if (event.level < LogLevel::Info)
        return;
    const QString line = fileLine(event);
    try {
        // The extra byte is the line feed; appendLine() writes one byte for each character, so
        // size() is the byte count.
        if (!fitsDailyCap(event, line.size() + 1))
            return;
        appendLine(m_filePath, line);
        // Comes after appendLine(): a line over the cap, or one whose write threw, is not emitted.
        emit LogManager::instance().logEvent(line, event.timeMicros);
    } catch (const std::exception &e) {
        // Goes straight to the console, because a log call from here could come back into this
        // output.
        printToConsole(QStringLiteral("Failed to write log file: ") + QString::fromUtf8(e.what()));
    }
}

QString dailyLogFilePath(const QString &appDirectory, qint64 timeMicros)
{
    // The local date names the file: at UTC+1, a time of 23:30 UTC already gets the next day's
    // name.
    const QDate date = QDateTime::fromMSecsSinceEpoch(timeMicros / 1000).toLocalTime().date();
    return QDir(appDirectory)
        .filePath(QStringLiteral("logs/tavrolo_logs_") + date.toString(QStringLiteral("yyyy-MM-dd"))
                  + QStringLiteral(".txt"));
}

} // namespace tavrolo::logging
