/*
 * Works out how long answers to wrong logins wait, and condenses repeated refusals into one log
 * line a minute. LoginThrottle only returns the delay; waiting is up to its caller. In RefusalLog,
 * refused opens a minute through startMinute, whose timer calls minuteEnded, which either lets
 * that kind fall quiet or writes a summary and opens the next minute.
 */
#include "http_api/login_guard.h"

#include "logging/log_manager.h"

#include <QLocale>

#include <algorithm>

namespace tavrolo::http_api {

LoginThrottle::LoginThrottle(std::shared_ptr<runtime::Clock> clock)
    : m_clock(std::move(clock))
{}

std::chrono::milliseconds LoginThrottle::failed()
{
    ++m_failures;
    if (m_failures <= freeFailures)
        return std::chrono::milliseconds(0);
    // Shifted no further than the longest delay needs: 100 ms doubled six times passes 5 s.
    const int doublings = std::min(m_failures - freeFailures - 1, 6);
    // The 4th failure in a row gives 100 ms, the 5th 200 ms, the 9th 3200 ms, and the 10th 6400
    // ms, cut to 5000 ms.
    const std::chrono::milliseconds delay = std::min(firstDelay * (1 << doublings), longestDelay);
    const std::chrono::milliseconds now = m_clock->monotonic();
    // Queues behind the last delayed answer: a 4th and 5th failure at the same moment wait 100 ms
    // and 300 ms.
    m_lastAnswer = std::max(now, m_lastAnswer) + delay;
    return m_lastAnswer - now;
}

void LoginThrottle::succeeded()
{
    m_failures = 0;
    m_lastAnswer = std::chrono::milliseconds(0);
}

RefusalLog::RefusalLog(std::shared_ptr<runtime::Clock> clock)
    : m_clock(std::move(clock))
{}

void RefusalLog::refused(Kind kind, const QString &line)
{
    // The kind is the index, so a new Kind needs a larger m_minutes.
    Minute &minute = m_minutes[static_cast<std::size_t>(kind)];
    if (!minute.open) {
        logging::getLogger().warning(line);
        startMinute(kind, true);
    }
    // Comes after startMinute has zeroed the count, so the refusal just written is included.
    ++minute.counted;
}

void RefusalLog::startMinute(Kind kind, bool firstWritten)
{
    Minute &minute = m_minutes[static_cast<std::size_t>(kind)];
    minute.open = true;
    minute.counted = 0;
    minute.firstWritten = firstWritten;
    // No timer is cancelled: one that outlives the log finds it gone.
    const std::weak_ptr<RefusalLog> weak = weak_from_this();
    m_clock->startTimer(interval, [weak, kind] {
        if (const auto log = weak.lock())
            log->minuteEnded(kind);
    });
}

void RefusalLog::minuteEnded(Kind kind)
{
    Minute &minute = m_minutes[static_cast<std::size_t>(kind)];
    minute.open = false;
    // One refusal already written in full needs no summary; in a follow-on minute nothing was
    // written, so even one is reported.
    if (minute.counted <= (minute.firstWritten ? 1 : 0))
        return;
    writeSummary(kind, minute.counted);
    // Still going on: the next minute is counted too, and its first refusal is not written.
    startMinute(kind, false);
}

void RefusalLog::writeSummary(Kind kind, qint64 counted)
{
    const QString number = QLocale(QLocale::English).toString(counted);
    const bool one = counted == 1;
    const QString what =
        kind == Kind::login
            ? (one ? QStringLiteral("refused login") : QStringLiteral("refused logins"))
            : (one ? QStringLiteral("refused request from another origin")
                   : QStringLiteral("refused requests from other origins"));
    logging::getLogger().warning(QStringLiteral("HTTP API: ") + number + QLatin1Char(' ') + what
                                 + QStringLiteral(" in the last minute"));
}

} // namespace tavrolo::http_api
