/*
 * Gives every supported field type one set of static functions: to and from SqlValue, to JSON, to
 * display text, equality and hash. The member's C++ type selects the specialization at compile
 * time, so table code can treat all columns alike without a runtime switch. Writing converts
 * directly, while reading goes through the detail helpers, which accept some neighbouring storage
 * classes and throw DatabaseException for the rest. Within a specialization, equal and hash belong
 * together: values that compare equal must hash alike, so a change to one needs a look at the
 * other. Nothing here keeps state.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/database_errors.h"
#include "data/database/sql_value.h"
#include "data/database/stored_enum.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>

namespace tavrolo::database {

/// How a field is declared and stored.
enum class ValueKind { Text, Integer, Real, Boolean, DateTime, StoredEnum };

/// "TEXT", "INTEGER" or "REAL".
[[nodiscard]] const char *sqlTypeName(ValueKind kind);

/// Shortest round-trip text of a real; whole numbers keep ".0" ("72.0").
[[nodiscard]] QString realText(double value);

/// Whole seconds since the epoch, the fraction truncated toward zero (-1.5 s is -1).
[[nodiscard]] std::int64_t toUnixSeconds(const common::DateTime &value);

namespace detail {
// Stored-value conversions; `column` names the column in the error of a failed read.
[[nodiscard]] std::int64_t readInteger(const SqlValue &value, const char *column);
// Accepts a stored integer as well as a real; NULL and text throw.
[[nodiscard]] double readReal(const SqlValue &value, const char *column);
// Takes no column name, so a failure here could not say which column it came from.
[[nodiscard]] QString readText(const SqlValue &value);
[[nodiscard]] common::DateTime readDateTime(const SqlValue &value, const char *column);
// Returns a position from 0 to count - 1, so the caller can cast it to the enum without a further
// check.
[[nodiscard]] std::int64_t
readEnumIndex(const SqlValue &value, std::size_t count, const char *column);

// Order matters: the seed is shifted and the value is not, so hashing the same two fields in the
// other order generally gives another result. A zero value still changes a zero seed because of
// the added constant.
inline std::size_t combineHash(std::size_t seed, std::size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}
} // namespace detail

/// The conversions of one non-null field type. Every field type of a row is one of these,
/// or std::optional of one for a nullable column.
template<typename V>
struct FieldTraits;

// The primary template has no body, so a row member of an unsupported type such as int or float
// fails to compile instead of being converted silently.
template<>
struct FieldTraits<QString>
{
    static constexpr ValueKind kind = ValueKind::Text;

    static SqlValue toSql(const QString &value) { return value; }

    static QString fromSql(const SqlValue &value, const char *) { return detail::readText(value); }

    // toStdString yields UTF-8, the encoding the JSON library expects of its strings.
    static nlohmann::ordered_json toJson(const QString &value) { return value.toStdString(); }

    static QString text(const QString &value) { return value; }

    static bool equal(const QString &a, const QString &b) { return a == b; }

    static std::size_t hash(const QString &value) { return qHash(value); }
};

template<>
struct FieldTraits<std::int64_t>
{
    static constexpr ValueKind kind = ValueKind::Integer;

    static SqlValue toSql(std::int64_t value) { return value; }

    static std::int64_t fromSql(const SqlValue &value, const char *column)
    {
        return detail::readInteger(value, column);
    }

    static nlohmann::ordered_json toJson(std::int64_t value) { return value; }

    static QString text(std::int64_t value) { return QString::number(value); }

    static bool equal(std::int64_t a, std::int64_t b) { return a == b; }

    static std::size_t hash(std::int64_t value) { return std::hash<std::int64_t>{}(value); }
};

template<>
struct FieldTraits<double>
{
    static constexpr ValueKind kind = ValueKind::Real;

    static SqlValue toSql(double value) { return value; }

    static double fromSql(const SqlValue &value, const char *column)
    {
        return detail::readReal(value, column);
    }

    // JSON has no NaN or infinity; the library writes such a number as null when the document is
    // serialized.
    static nlohmann::ordered_json toJson(double value) { return value; }

    static QString text(double value) { return realText(value); }

    // Numeric equality: NaN is never equal, 0.0 equals -0.0.
    static bool equal(double a, double b) { return a == b; }

    // 0.0 and -0.0 compare equal but differ in their bits, so both are hashed as 0.0.
    static std::size_t hash(double value)
    {
        return std::hash<double>{}(value == 0.0 ? 0.0 : value);
    }
};

template<>
struct FieldTraits<bool>
{
    static constexpr ValueKind kind = ValueKind::Boolean;

    // Spelled as a 64-bit integer so that the value lands in the integer alternative of SqlValue,
    // the one readInteger looks for first.
    static SqlValue toSql(bool value) { return std::int64_t{value ? 1 : 0}; }

    static bool fromSql(const SqlValue &value, const char *column)
    {
        // Reals are tested before readInteger can truncate them: 0.5 is true here, but would
        // become 0 and so false there. Any nonzero integer is true, not just 1.
        if (const auto *real = std::get_if<double>(&value))
            return *real != 0.0;
        return detail::readInteger(value, column) != 0;
    }

    static nlohmann::ordered_json toJson(bool value) { return value; }

    static QString text(bool value)
    {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    }

    static bool equal(bool a, bool b) { return a == b; }

    static std::size_t hash(bool value) { return value ? 1231 : 1237; }
};

template<>
struct FieldTraits<common::DateTime>
{
    static constexpr ValueKind kind = ValueKind::DateTime;

    // The database keeps whole seconds, so a value with a fraction does not equal itself after
    // being written and read back: 10.75 s returns as 10 s.
    static SqlValue toSql(const common::DateTime &value) { return toUnixSeconds(value); }

    static common::DateTime fromSql(const SqlValue &value, const char *column)
    {
        return detail::readDateTime(value, column);
    }

    // JSON carries milliseconds, not the seconds of the database: a moment stored as 10 appears as
    // 10000.
    static nlohmann::ordered_json toJson(const common::DateTime &value)
    {
        return value.millisecondsSinceEpoch();
    }

    static QString text(const common::DateTime &value) { return value.toString(); }

    // Rows compare date-times as instants: a UTC value equals the local one of the same moment.
    static bool equal(const common::DateTime &a, const common::DateTime &b)
    {
        return a.isAtSameMomentAs(b);
    }

    // Hashes the instant in microseconds, without the UTC or local flag, to agree with equal.
    static std::size_t hash(const common::DateTime &value)
    {
        return std::hash<std::int64_t>{}(value.microsecondsSinceEpoch());
    }
};

// Chosen for the enums that satisfy StoredEnumType; other enums have no traits and do not compile
// as fields.
template<StoredEnumType E>
struct FieldTraits<E>
{
    static constexpr ValueKind kind = ValueKind::StoredEnum;

    // Stores the enumerator's number, which fromSql checks against the count of StoredEnum values.
    // The enumerators must therefore run from 0 without gaps, and reordering them changes the
    // meaning of rows already written.
    static SqlValue toSql(E value) { return static_cast<std::int64_t>(value); }

    static E fromSql(const SqlValue &value, const char *column)
    {
        return static_cast<E>(detail::readEnumIndex(value, StoredEnum<E>::values.size(), column));
    }

    static nlohmann::ordered_json toJson(E value) { return static_cast<std::int64_t>(value); }

    static QString text(E value) { return storedEnumText(value); }

    static bool equal(E a, E b) { return a == b; }

    static std::size_t hash(E value)
    {
        return std::hash<std::int64_t>{}(static_cast<std::int64_t>(value));
    }
};

} // namespace tavrolo::database
