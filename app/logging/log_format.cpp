/*
 * Turns a LogEvent into text for the log file and the console. printedLines() breaks the event
 * into lines, and both targets start from that list: fileLine() squeezes it into one clean line,
 * while consoleText() keeps the lines apart.
 */
#include "logging/log_format.h"

#include <QDateTime>
#include <QRegularExpression>

namespace tavrolo::logging {

QString levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::All:
        return QStringLiteral("all");
    case LogLevel::Trace:
        return QStringLiteral("trace");
    case LogLevel::Debug:
        return QStringLiteral("debug");
    case LogLevel::Info:
        return QStringLiteral("info");
    case LogLevel::Warning:
        return QStringLiteral("warning");
    case LogLevel::Error:
        return QStringLiteral("error");
    case LogLevel::Fatal:
        return QStringLiteral("fatal");
    case LogLevel::Off:
        return QStringLiteral("off");
    }
    // Reached only by a value that matches no enumerator, such as one cast from an int.
    return QStringLiteral("info");
}

QStringList printedLines(const LogEvent &event)
{
    QStringList lines;
    lines << QLatin1Char('[') + levelName(event.level).left(1).toUpper() + QStringLiteral("] ")
                 + event.message;
    if (event.error)
        lines << QStringLiteral("Error: ") + *event.error;
    if (event.level >= LogLevel::Warning && event.stackTrace
        && !event.stackTrace->trimmed().isEmpty()) {
        lines << QStringLiteral("StackTrace:") << *event.stackTrace;
    }
    return lines;
}

QString formatLogTime(qint64 timeMicros)
{
    // Rounds down for times before the epoch too, so micros stays within 0 to 999: -1 gives millis
    // -1 and micros 999.
    const qint64 millis = timeMicros >= 0 ? timeMicros / 1000 : (timeMicros - 999) / 1000;
    const int micros = static_cast<int>(timeMicros - millis * 1000);
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(millis).toLocalTime();
    QString text = local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (micros != 0)
        text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
    return text;
}

QString cleanFileText(const QStringList &lines)
{
    static const QRegularExpression ansi(QStringLiteral("\x1B\\[[0-9;]*[mK]"));
    QString text = lines.join(QLatin1Char(' '));
    // ANSI sequences go before the ASCII filter: that filter drops only the escape character, and
    // "[31m" would stay in the text.
    text.remove(ansi);
    QString ascii;
    ascii.reserve(text.size());
    // Line feeds are dropped here as well, so an event with a multi-line trace still fills a
    // single line of the file.
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() <= 0x7E)
            ascii.append(c);
    }
    return ascii.trimmed();
}

QString fileLine(const LogEvent &event)
{
    return formatLogTime(event.timeMicros) + QLatin1Char(' ') + levelName(event.level).toUpper()
           + QLatin1Char(' ') + cleanFileText(printedLines(event));
}

QString consoleText(const LogEvent &event)
{
    const QString prefix = formatLogTime(event.timeMicros) + QLatin1Char(' ')
                           + levelName(event.level).toUpper() + QLatin1Char(' ');
    // A trace is one entry however many lines it has, so only its first line gets the prefix.
    QStringList lines = printedLines(event);
    for (QString &line : lines)
        line.prepend(prefix);
    return lines.join(QLatin1Char('\n'));
}

} // namespace tavrolo::logging
