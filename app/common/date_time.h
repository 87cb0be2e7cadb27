#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>

namespace tavrolo::common {

using Microseconds = std::chrono::microseconds;

/// A point in time with microsecond precision, seen either in UTC or in the system's local
/// zone. Equality compares the instant and the flag; ordering compares instants only.
/// Local fields are computed with the zone's offset at each instant (DST-correct).
class DateTime final
{
public:
    /// The Unix epoch in UTC.
    DateTime() = default;

    static DateTime fromMicrosecondsSinceEpoch(std::int64_t micros, bool isUtc = false);
    static DateTime fromMillisecondsSinceEpoch(std::int64_t millis, bool isUtc = false);
    static DateTime fromSecondsSinceEpoch(std::int64_t seconds, bool isUtc = false);
    /// A local wall-clock time; a time inside a DST gap moves forward past the gap.
    static DateTime local(int year,
                          int month = 1,
                          int day = 1,
                          int hour = 0,
                          int minute = 0,
                          int second = 0,
                          int millisecond = 0,
                          int microsecond = 0);
    static DateTime utc(int year,
                        int month = 1,
                        int day = 1,
                        int hour = 0,
                        int minute = 0,
                        int second = 0,
                        int millisecond = 0,
                        int microsecond = 0);
    static DateTime fromQDateTime(const QDateTime &dateTime);
    /// Local "now" from the shared runtime clock.
    static DateTime now();

    /// ISO 8601: "2025-03-01", "2025-03-01T07:05:09.123456", "...Z", "...+02:00", a space
    /// instead of "T", basic forms without separators. Without an offset the time is local.
    static std::optional<DateTime> tryParse(QStringView text);

    [[nodiscard]] std::int64_t microsecondsSinceEpoch() const { return m_micros; }

    [[nodiscard]] std::int64_t millisecondsSinceEpoch() const;
    /// Whole seconds, rounded toward negative infinity.
    [[nodiscard]] std::int64_t secondsSinceEpoch() const;

    [[nodiscard]] bool isUtc() const { return m_isUtc; }

    [[nodiscard]] DateTime toUtc() const { return fromMicrosecondsSinceEpoch(m_micros, true); }

    [[nodiscard]] DateTime toLocal() const { return fromMicrosecondsSinceEpoch(m_micros, false); }

    [[nodiscard]] int year() const { return fields().year; }

    [[nodiscard]] int month() const { return fields().month; }

    [[nodiscard]] int day() const { return fields().day; }

    [[nodiscard]] int hour() const { return fields().hour; }

    [[nodiscard]] int minute() const { return fields().minute; }

    [[nodiscard]] int second() const { return fields().second; }

    [[nodiscard]] int millisecond() const;
    [[nodiscard]] int microsecond() const;
    /// 1 = Monday … 7 = Sunday.
    [[nodiscard]] int weekday() const;
    /// The calendar date in this value's zone.
    [[nodiscard]] QDate date() const;
    /// Offset from UTC at this instant (zero for UTC values).
    [[nodiscard]] std::chrono::seconds timeZoneOffset() const;

    [[nodiscard]] DateTime add(Microseconds duration) const;

    [[nodiscard]] DateTime subtract(Microseconds duration) const { return add(-duration); }

    /// this - other.
    [[nodiscard]] Microseconds difference(const DateTime &other) const;
    /// Midnight of the same calendar day, in this value's zone.
    [[nodiscard]] DateTime startOfDay() const;
    /// The same wall-clock time a number of calendar days later, in this value's zone.
    [[nodiscard]] DateTime addCalendarDays(int days) const;

    [[nodiscard]] bool isBefore(const DateTime &other) const { return m_micros < other.m_micros; }

    [[nodiscard]] bool isAfter(const DateTime &other) const { return m_micros > other.m_micros; }

    [[nodiscard]] bool isAtSameMomentAs(const DateTime &other) const
    {
        return m_micros == other.m_micros;
    }

    /// "2025-03-01T07:05:09.123456" with "Z" for UTC values; the fraction has 3 digits when
    /// the microseconds are zero.
    [[nodiscard]] QString toIso8601String() const;
    /// The same text with a space instead of "T".
    [[nodiscard]] QString toString() const;
    [[nodiscard]] QDateTime toQDateTime() const;

    bool operator==(const DateTime &) const = default;

    [[nodiscard]] std::weak_ordering compareInstant(const DateTime &other) const
    {
        return m_micros <=> other.m_micros;
    }

    bool operator<(const DateTime &other) const { return m_micros < other.m_micros; }

    bool operator>(const DateTime &other) const { return m_micros > other.m_micros; }

    bool operator<=(const DateTime &other) const { return m_micros <= other.m_micros; }

    bool operator>=(const DateTime &other) const { return m_micros >= other.m_micros; }

private:
    struct Fields
    {
        int year;
        int month;
        int day;
        int hour;
        int minute;
        int second;
    };

    DateTime(std::int64_t micros, bool isUtc)
        : m_micros(micros)
        , m_isUtc(isUtc)
    {}

    [[nodiscard]] Fields fields() const;

    std::int64_t m_micros = 0;
    bool m_isUtc = true;
};

std::size_t qHash(const DateTime &value, std::size_t seed = 0);

} // namespace tavrolo::common
