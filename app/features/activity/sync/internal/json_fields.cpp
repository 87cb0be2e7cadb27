/*
 * Reads single keys of a JSON object with strict kind checks. The unnamed-namespace helpers judge
 * a value's kind, while the public readers decide what a missing or null key means: a throw or the
 * fallback. A fallback never covers a value of the wrong kind; that still throws, naming the key.
 */
#include "features/activity/sync/internal/json_fields.h"

#include <stdexcept>
#include <string>

namespace tavrolo::activity_sync::internal {

namespace {

[[noreturn]] void wrongKind(const char *key, const char *expected)
{
    throw std::runtime_error(std::string("\"") + key + "\" is not " + expected);
}

[[noreturn]] void missing(const char *key)
{
    throw std::runtime_error(std::string("\"") + key + "\" is missing");
}

std::int64_t integerOf(const Json &value, const char *key)
{
    // The parser stores non-negative literals as unsigned, so 9223372036854775808 would fit there
    // but not in the signed result; it throws here instead of wrapping to a negative number.
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(INT64_MAX))
            wrongKind(key, "a 64-bit integer");
        return static_cast<std::int64_t>(unsignedValue);
    }
    // Decided by stored kind, not by value: 5.0 is a floating-point number and is refused like
    // 5.5.
    if (!value.is_number_integer())
        wrongKind(key, "an integer");
    return value.get<std::int64_t>();
}

double numberOf(const Json &value, const char *key)
{
    if (!value.is_number())
        wrongKind(key, "a number");
    return value.get<double>();
}

QString textOf(const Json &value, const char *key)
{
    if (!value.is_string())
        wrongKind(key, "a text");
    return QString::fromStdString(value.get<std::string>());
}

} // namespace

bool isAbsent(const Json &object, const char *key)
{
    // A value that is no object counts as having no keys, so required readers report a missing key
    // and the others fall back.
    if (!object.is_object())
        return true;
    const auto found = object.find(key);
    return found == object.end() || found->is_null();
}

// The reference points into the object, which must outlive it.
const Json &valueAt(const Json &object, const char *key)
{
    if (isAbsent(object, key))
        missing(key);
    return *object.find(key);
}

QString requiredText(const Json &object, const char *key)
{
    return textOf(valueAt(object, key), key);
}

QString textOr(const Json &object, const char *key, const QString &fallback)
{
    return isAbsent(object, key) ? fallback : textOf(*object.find(key), key);
}

std::int64_t requiredInteger(const Json &object, const char *key)
{
    return integerOf(valueAt(object, key), key);
}

std::int64_t integerOr(const Json &object, const char *key, std::int64_t fallback)
{
    return isAbsent(object, key) ? fallback : integerOf(*object.find(key), key);
}

double requiredNumber(const Json &object, const char *key)
{
    return numberOf(valueAt(object, key), key);
}

double numberOr(const Json &object, const char *key, double fallback)
{
    return isAbsent(object, key) ? fallback : numberOf(*object.find(key), key);
}

common::DateTime parseDateTimeText(const QString &text, const char *key)
{
    const auto parsed = common::DateTime::tryParse(text);
    if (!parsed)
        wrongKind(key, "a date-time");
    return *parsed;
}

common::DateTime requiredDateTime(const Json &object, const char *key)
{
    return parseDateTimeText(requiredText(object, key), key);
}

// The day depends on the local zone: 23:30 UTC on 5 March is 6 March at UTC+2.
QString dateText(const common::DateTime &time)
{
    return time.toLocal().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString logText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

} // namespace tavrolo::activity_sync::internal
