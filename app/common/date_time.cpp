/*
 * Does the calendar arithmetic of DateTime on a signed count of microseconds since 1970 and a flag
 * that says whether to view it in UTC or locally. To read a local value's fields, the zone's
 * offset at that instant is added, which gives a wall time encoded as if it were UTC. Building a
 * local value goes the other way: the fields become such a wall time, and localMicrosFromWall
 * searches for the instant that shows it. Changing the flag never moves the instant. Counts are
 * split with floorDiv and floorMod, so moments before 1970 land in the right day.
 */
#include "common/date_time.h"

#include "common/internal/iso_text.h"
#include "runtime/clock.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace tavrolo::common {

namespace {
constexpr std::int64_t microsPerSecond = 1'000'000;
constexpr std::int64_t microsPerDay = 86'400 * microsPerSecond;

// C++ division rounds toward zero, so the quotient is lowered when the signs differ and something
// remains: -1 by 1000 gives -1 here, and floorMod then gives 999. With a positive divisor the
// remainder is never negative.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

std::int64_t floorMod(std::int64_t a, std::int64_t b)
{
    return a - floorDiv(a, b) * b;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, int m, int d)
{
    // Years are counted from March, which puts the leap day at the very end. 1970-01-01 becomes
    // year 1969, era 4, year 369 of the era and day 306 of that year; this adds up to 719468 days,
    // and the last line brings it to 0.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, int &year, int &month, int &day)
{
    z += 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. On the last day of an era, 146096, this
    // gives 145999 / 365 = 399; without the final correction it would be 400, a year too many.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Months 10 and 11 counted from March are January and February, which belong to the next
    // calendar year, hence the extra year below.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// Normalises overflowing month/day/time components the way calendar arithmetic expects.
std::int64_t utcMicrosFromFields(int year,
                                 int month,
                                 int day,
                                 int hour,
                                 int minute,
                                 int second,
                                 int millisecond,
                                 int microsecond)
{
    // Month 13 of 2024 becomes January 2025, and month 0 becomes December 2023. Days are added
    // from the first of the month, so 32 January is 1 February and day 0 is the last day of the
    // month before.
    const std::int64_t monthIndex = static_cast<std::int64_t>(year) * 12 + (month - 1);
    const std::int64_t days =
        daysFromCivil(floorDiv(monthIndex, 12), static_cast<int>(floorMod(monthIndex, 12)) + 1, 1)
        + (day - 1);
    return days * microsPerDay
           + ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * microsPerSecond
           + static_cast<std::int64_t>(millisecond) * 1000 + microsecond;
}

std::int64_t localOffsetMicros(std::int64_t micros)
{
    // QDateTime counts milliseconds, so the value is rounded down to stay on the right side of an
    // offset change.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(floorDiv(micros, 1000), Qt::LocalTime);
    return static_cast<std::int64_t>(local.offsetFromUtc()) * microsPerSecond;
}

// The instant whose local wall clock shows the given UTC-encoded wall time.
std::int64_t localMicrosFromWall(std::int64_t wall)
{
    // Try the offsets before and after; the first that maps back to the wall time wins.
    std::int64_t guess = wall - localOffsetMicros(wall);
    for (int i = 0; i < 3; ++i) {
        const std::int64_t next = wall - localOffsetMicros(guess);
        if (next == guess)
            return guess;
        guess = next;
    }
    // Inside a DST gap no instant shows this wall time: move forward past the gap.
    const std::int64_t before = localOffsetMicros(wall - microsPerDay);
    // Say clocks jump from 02:00 at +1 to 03:00 at +2. For wall time 02:30 the guesses swing
    // between 00:30 and 01:30 UTC and never settle; the previous day's offset, +1, gives 01:30
    // UTC, which shows as 03:30.
    return wall - before;
}
} // namespace

DateTime DateTime::fromMicrosecondsSinceEpoch(std::int64_t micros, bool isUtc)
{
    return {micros, isUtc};
}

DateTime DateTime::fromMillisecondsSinceEpoch(std::int64_t millis, bool isUtc)
{
    return {millis * 1000, isUtc};
}

DateTime DateTime::fromSecondsSinceEpoch(std::int64_t seconds, bool isUtc)
{
    return {seconds * microsPerSecond, isUtc};
}

DateTime DateTime::local(int year,
                         int month,
                         int day,
                         int hour,
                         int minute,
                         int second,
                         int millisecond,
                         int microsecond)
{
    const std::int64_t wall =
        utcMicrosFromFields(year, month, day, hour, minute, second, millisecond, microsecond);
    return {localMicrosFromWall(wall), false};
}

DateTime DateTime::utc(int year,
                       int month,
                       int day,
                       int hour,
                       int minute,
                       int second,
                       int millisecond,
                       int microsecond)
{
    return {utcMicrosFromFields(year, month, day, hour, minute, second, millisecond, microsecond),
            true};
}

DateTime DateTime::fromQDateTime(const QDateTime &dateTime)
{
    // Only the UTC spec sets the flag. A value with a fixed offset or a named zone keeps its
    // instant but is then seen in the system's zone.
    return {dateTime.toMSecsSinceEpoch() * 1000, dateTime.timeSpec() == Qt::UTC};
}

DateTime DateTime::now()
{
    return fromQDateTime(runtime::Clock::shared()->now()).toLocal();
}

std::optional<DateTime> DateTime::tryParse(QStringView text)
{
    // Never destroyed: objects torn down at exit may still read a date.
    static const auto *const pattern = new QRegularExpression(
        QStringLiteral(
            R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)?)"
            R"(\s?(Z|[+-]\d\d(?::?\d\d)?)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern->match(text.trimmed().toString());
    if (!match.hasMatch())
        return std::nullopt;
    // A group that did not take part reads as 0, so a bare date means midnight.
    auto number = [&](int group) { return match.capturedView(group).toInt(); };
    const int year = number(1), month = number(2), day = number(3);
    // Years beyond what 64-bit microseconds can hold are refused before any arithmetic.
    if (year < -290000 || year > 290000)
        return std::nullopt;
    const int hour = number(4), minute = number(5), second = number(6);
    // Hour 24 is let through and rolls over in utcMicrosFromFields: "2025-03-01T24:00" is midnight
    // on 2 March.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 24 || minute > 59 || second > 59)
        return std::nullopt;
    // QDate has no year 0 and reports 0 days for an invalid month, so without the validity test
    // each date in that year would be refused.
    if (QDate(year, month, 1).isValid() && day > QDate(year, month, 1).daysInMonth())
        return std::nullopt;
    // Filled or cut to six digits to read as microseconds: "5" becomes 500000, and "1234567"
    // becomes 123456.
    const QString fraction = QString(match.captured(7) + QStringLiteral("000000")).left(6);
    const int micros = fraction.toInt();
    const std::int64_t wall =
        utcMicrosFromFields(year, month, day, hour, minute, second, micros / 1000, micros % 1000);
    const QStringView zone = match.capturedView(8);
    if (zone.isEmpty())
        return DateTime(localMicrosFromWall(wall), false);
    if (zone.compare(u"Z", Qt::CaseInsensitive) == 0)
        return DateTime(wall, true);
    const int sign = zone.front() == u'-' ? -1 : 1;
    const QString digits = zone.mid(1).toString().remove(QLatin1Char(':'));
    const int offsetMinutes =
        digits.left(2).toInt() * 60 + (digits.size() >= 4 ? digits.mid(2, 2).toInt() : 0);
    // A zone ahead of UTC shows a later wall time, so its offset is subtracted: 12:00+02:00 is
    // 10:00 UTC. The written offset itself is not kept.
    return DateTime(wall - sign * static_cast<std::int64_t>(offsetMinutes) * 60 * microsPerSecond,
                    true);
}

std::int64_t DateTime::millisecondsSinceEpoch() const
{
    return floorDiv(m_micros, 1000);
}

std::int64_t DateTime::secondsSinceEpoch() const
{
    return floorDiv(m_micros, microsPerSecond);
}

DateTime::Fields DateTime::fields() const
{
    const std::int64_t wall = m_micros + (m_isUtc ? 0 : localOffsetMicros(m_micros));
    Fields f{};
    civilFromDays(floorDiv(wall, microsPerDay), f.year, f.month, f.day);
    const std::int64_t secondOfDay = floorMod(wall, microsPerDay) / microsPerSecond;
    f.hour = static_cast<int>(secondOfDay / 3600);
    f.minute = static_cast<int>(secondOfDay / 60 % 60);
    f.second = static_cast<int>(secondOfDay % 60);
    return f;
}

int DateTime::millisecond() const
{
    // Needs no zone offset, because offsets are whole seconds. One microsecond before 1970 reads
    // as 999 here, in step with the 23:59:59 that fields gives in UTC.
    return static_cast<int>(floorMod(m_micros, microsPerSecond) / 1000);
}

int DateTime::microsecond() const
{
    return static_cast<int>(floorMod(m_micros, 1000));
}

int DateTime::weekday() const
{
    const std::int64_t wall = m_micros + (m_isUtc ? 0 : localOffsetMicros(m_micros));
    // 1970-01-01 was a Thursday (4).
    return static_cast<int>(floorMod(floorDiv(wall, microsPerDay) + 3, 7)) + 1;
}

QDate DateTime::date() const
{
    const Fields f = fields();
    return {f.year, f.month, f.day};
}

std::chrono::seconds DateTime::timeZoneOffset() const
{
    if (m_isUtc)
        return std::chrono::seconds(0);
    return std::chrono::seconds(localOffsetMicros(m_micros) / microsPerSecond);
}

DateTime DateTime::add(Microseconds duration) const
{
    return {m_micros + duration.count(), m_isUtc};
}

Microseconds DateTime::difference(const DateTime &other) const
{
    return Microseconds(m_micros - other.m_micros);
}

DateTime DateTime::startOfDay() const
{
    const Fields f = fields();
    // Rebuilt from the date rather than by subtracting the time of day, since a day with a clock
    // change is not 24 hours long.
    return m_isUtc ? utc(f.year, f.month, f.day) : local(f.year, f.month, f.day);
}

DateTime DateTime::addCalendarDays(int days) const
{
    const Fields f = fields();
    const int ms = millisecond(), us = microsecond();
    // The day may run past the month's end or below 1, which the factories normalise. Unlike
    // adding 24 hours, this keeps the wall time across a clock change, unless that time falls in a
    // gap.
    return m_isUtc ? utc(f.year, f.month, f.day + days, f.hour, f.minute, f.second, ms, us)
                   : local(f.year, f.month, f.day + days, f.hour, f.minute, f.second, ms, us);
}

QString DateTime::toIso8601String() const
{
    return internal::iso8601Text(fields(), *this);
}

QString DateTime::toString() const
{
    QString text = toIso8601String();
    text[10] = QLatin1Char(' ');
    return text;
}

QDateTime DateTime::toQDateTime() const
{
    // QDateTime holds milliseconds, so the last three digits of the microseconds are lost.
    return QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch(),
                                          m_isUtc ? Qt::UTC : Qt::LocalTime);
}

std::size_t qHash(const DateTime &value, std::size_t seed)
{
    // The flag is mixed in because equality compares it too: one instant seen in UTC and locally
    // makes two different keys.
    return ::qHash(value.microsecondsSinceEpoch(), seed) ^ (value.isUtc() ? 0x9e3779b9U : 0U);
}

} // namespace tavrolo::common
