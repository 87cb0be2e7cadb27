/*
 * Implements the storage rules behind the field traits: which SQLite type a kind of field is
 * declared with, and how a stored SqlValue becomes a C++ value again. The readers look at what the
 * value actually holds, because SQLite can return another storage class than the declared one, and
 * they convert where a sensible number exists. Date-times and enums both go through readInteger
 * first and then apply their own range check. A value that cannot be converted ends in a
 * DatabaseException that names the column.
 */
#include "data/database/field_traits.h"

#include "common/number_format.h"

#include <cmath>
#include <limits>

namespace tavrolo::database {

namespace {
constexpr std::int64_t microsPerSecond = 1'000'000;
// Seconds beyond this cannot be held as microseconds.
constexpr std::int64_t maxStoredSeconds =
    std::numeric_limits<std::int64_t>::max() / microsPerSecond;

[[noreturn]] void failFormat(const char *column, const QString &what)
{
    // Passes no result code, so code() is 0, the mark of a failure found outside SQLite.
    throw DatabaseException(QStringLiteral("FormatException: column \"%1\": %2")
                                .arg(QString::fromLatin1(column), what));
}
} // namespace

const char *sqlTypeName(ValueKind kind)
{
    // Has no default case, so a compiler that warns about unhandled enumerators points here when a
    // ValueKind is added. The four kinds that break share the INTEGER return below.
    switch (kind) {
    case ValueKind::Text:
        return "TEXT";
    case ValueKind::Real:
        return "REAL";
    case ValueKind::Integer:
    case ValueKind::Boolean:
    case ValueKind::DateTime:
    case ValueKind::StoredEnum:
        break;
    }
    return "INTEGER";
}

QString realText(double value)
{
    return common::formatDoubleShortest(value);
}

// Moments on both sides of the epoch can share a stored value: -0.5 s and 0.5 s are both written
// as 0.
std::int64_t toUnixSeconds(const common::DateTime &value)
{
    // C++ integer division truncates toward zero, which is the stored form.
    return value.microsecondsSinceEpoch() / microsPerSecond;
}

namespace detail {

std::int64_t readInteger(const SqlValue &value, const char *column)
{
    if (const auto *integer = std::get_if<std::int64_t>(&value))
        return *integer;
    if (const auto *real = std::get_if<double>(&value)) {
        // Drops the fraction toward zero, so 2.9 reads as 2 and -2.9 as -2.
        const double truncated = std::trunc(*real);
        // Outside this range the cast is undefined; such a value is not an integer of ours.
        if (!std::isfinite(truncated) || truncated < -9.2e18 || truncated > 9.2e18)
            failFormat(column, QStringLiteral("%1 is out of the integer range").arg(*real));
        return static_cast<std::int64_t>(truncated);
    }
    if (const auto *text = std::get_if<QString>(&value)) {
        bool ok = false;
        // The whole trimmed text must be an integer: " 42 " gives 42, while "4.5" fails rather
        // than being cut to 4.
        const qlonglong parsed = text->trimmed().toLongLong(&ok);
        if (!ok)
            failFormat(column, QStringLiteral("\"%1\" is not an integer").arg(text->left(40)));
        return parsed;
    }
    failFormat(column, QStringLiteral("NULL is not an integer"));
}

double readReal(const SqlValue &value, const char *column)
{
    if (const auto *real = std::get_if<double>(&value))
        return *real;
    // Whole numbers may come back as integers, so 72 reads as 72.0. Beyond 2^53 the double may be
    // a rounded neighbour. Text is not parsed here, unlike in readInteger.
    if (const auto *integer = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*integer);
    failFormat(column, QStringLiteral("the stored value is not a number"));
}

QString readText(const SqlValue &value)
{
    return sqlValueText(value);
}

common::DateTime readDateTime(const SqlValue &value, const char *column)
{
    const std::int64_t seconds = readInteger(value, column);
    // Tested before the conversion, since a date-time counts microseconds in 64 bits. The limit is
    // 9223372036854 seconds in either direction.
    if (seconds > maxStoredSeconds || seconds < -maxStoredSeconds)
        failFormat(column, QStringLiteral("%1 seconds is out of the date-time range").arg(seconds));
    return common::DateTime::fromSecondsSinceEpoch(seconds, false);
}

std::int64_t readEnumIndex(const SqlValue &value, std::size_t count, const char *column)
{
    const std::int64_t index = readInteger(value, column);
    // The sign is tested first, so the unsigned cast sees no negative number. With three values,
    // index 2 passes and index 3 throws "not in 0..2".
    if (index < 0 || static_cast<std::uint64_t>(index) >= count) {
        throw DatabaseException(
            QStringLiteral("RangeError: column \"%1\": index %2 is not in 0..%3")
                .arg(QString::fromLatin1(column))
                .arg(index)
                .arg(static_cast<qsizetype>(count) - 1));
    }
    return index;
}

} // namespace detail

} // namespace tavrolo::database
