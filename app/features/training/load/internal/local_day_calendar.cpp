#include "features/training/load/internal/local_day_calendar.h"

#include <QTimeZone>

#include <algorithm>
#include <chrono>

namespace tavrolo::load::internal {

namespace {

constexpr std::int64_t microsPerSecond = 1'000'000;
constexpr std::int64_t microsPerDay = 86'400 * microsPerSecond;
// The Julian day of 1970-01-01.
constexpr qint64 epochJulianDay = 2'440'588;
// Local days reach up to 14 hours from UTC; three days of margin cover every zone.
constexpr std::int64_t margin = 3 * microsPerDay;
// For absurd spans, or instants near the ends of the 64-bit range (where adding the margin
// would overflow), no table is built.
constexpr std::int64_t maxSpan = 200LL * 366 * microsPerDay;
constexpr std::int64_t maxMagnitude = 8'640'000'000'000'000'000;

std::int64_t floorDiv(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

QDate dateOfWall(std::int64_t wallMicros)
{
    return QDate::fromJulianDay(epochJulianDay + floorDiv(wallMicros, microsPerDay));
}

std::int64_t offsetOfLocalClock(std::int64_t micros)
{
    const auto offset = common::DateTime::fromMicrosecondsSinceEpoch(micros).timeZoneOffset();
    return std::chrono::duration_cast<std::chrono::microseconds>(offset).count();
}

} // namespace

LocalDayCalendar::LocalDayCalendar(const common::DateTime &first, const common::DateTime &last)
{
    const std::int64_t from = first.microsecondsSinceEpoch();
    const std::int64_t to = last.microsecondsSinceEpoch();
    if (from < -maxMagnitude || to > maxMagnitude || to < from || to - from > maxSpan) {
        return;
    }
    m_firstMicros = from - margin;
    m_lastMicros = to + margin;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid()) {
        return;
    }
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(m_firstMicros / 1000, Qt::UTC);
    const QDateTime end = QDateTime::fromMSecsSinceEpoch(m_lastMicros / 1000, Qt::UTC);
    m_initialOffset = static_cast<std::int64_t>(zone.offsetFromUtc(start)) * microsPerSecond;
    if (zone.hasTransitions()) {
        for (const QTimeZone::OffsetData &change : zone.transitions(start, end)) {
            m_changes.push_back(
                {change.atUtc.toMSecsSinceEpoch() * 1000,
                 static_cast<std::int64_t>(change.offsetFromUtc) * microsPerSecond});
        }
    }
    m_usable = matchesLocalClock();
}

// The zone database and the local clock normally agree; where they do not (an unusual TZ
// setting), the table is not trusted.
bool LocalDayCalendar::matchesLocalClock() const
{
    if (offsetOfLocalClock(m_firstMicros) != m_initialOffset
        || offsetOfLocalClock(m_lastMicros) != offsetAt(m_lastMicros)) {
        return false;
    }
    for (const Change &change : m_changes) {
        if (offsetOfLocalClock(change.atMicros) != change.offsetMicros
            || offsetOfLocalClock(change.atMicros - microsPerSecond)
                   != offsetAt(change.atMicros - microsPerSecond)) {
            return false;
        }
    }
    return true;
}

std::int64_t LocalDayCalendar::offsetAt(std::int64_t micros) const
{
    const auto after = std::upper_bound(
        m_changes.begin(), m_changes.end(), micros, [](std::int64_t at, const Change &change) {
            return at < change.atMicros;
        });
    return after == m_changes.begin() ? m_initialOffset : std::prev(after)->offsetMicros;
}

QDate LocalDayCalendar::dateOf(const common::DateTime &value) const
{
    const std::int64_t micros = value.microsecondsSinceEpoch();
    if (value.isUtc()) {
        return dateOfWall(micros);
    }
    if (!m_usable || micros < m_firstMicros || micros > m_lastMicros) {
        return value.date();
    }
    return dateOfWall(micros + offsetAt(micros));
}

common::DateTime LocalDayCalendar::midnightOf(const QDate &date) const
{
    const std::int64_t wall = (date.toJulianDay() - epochJulianDay) * microsPerDay;
    if (!m_usable || wall < m_firstMicros + microsPerDay || wall > m_lastMicros - microsPerDay) {
        return common::DateTime::local(date.year(), date.month(), date.day());
    }
    // The same search as DateTime::local: the first offset that maps back to the wall time.
    std::int64_t guess = wall - offsetAt(wall);
    for (int i = 0; i < 3; ++i) {
        const std::int64_t next = wall - offsetAt(guess);
        if (next == guess) {
            return common::DateTime::fromMicrosecondsSinceEpoch(guess);
        }
        guess = next;
    }
    // Midnight falls into a DST gap: move forward past it.
    return common::DateTime::fromMicrosecondsSinceEpoch(wall - offsetAt(wall - microsPerDay));
}

} // namespace tavrolo::load::internal
