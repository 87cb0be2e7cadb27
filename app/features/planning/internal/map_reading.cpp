/*
 * Reads typed values out of JSON maps and writes them back. The readers share one pattern: a null
 * pointer from presentValue means absent and gives an empty value or fallback, while a present
 * value of the wrong type gives a failure naming the key. Some readers look the key up themselves;
 * those taking a value pointer let the caller choose it, for instance with the two-key lookup, and
 * use the key only for the error text.
 */
#include "features/planning/internal/map_reading.h"

#include "common/json_array_of.h"
#include "common/json_member.h"

#include <cstdint>
#include <limits>

namespace tavrolo::planning::internal {

const Json *presentValue(const Json &map, const char *key)
{
    return common::presentJsonMember(map, key);
}

// The first key wins whenever it has a value, even one of the wrong type; the alternative is
// consulted only when the first is absent.
const Json *presentValue(const Json &map, const char *key, const char *alternative)
{
    if (const Json *value = presentValue(map, key))
        return value;
    return presentValue(map, alternative);
}

QString wrongType(const char *key, const char *expected)
{
    return QString::fromLatin1(key) + QStringLiteral(": expected ") + QString::fromLatin1(expected);
}

ReadResult<QString> readText(const Json &map, const char *key, QString fallback)
{
    const Json *value = presentValue(map, key);
    if (value == nullptr)
        return fallback;
    if (!value->is_string())
        return ReadFailure{wrongType(key, "a text")};
    return QString::fromStdString(value->get<std::string>());
}

ReadResult<std::optional<QString>> readOptionalText(const Json &map, const char *key)
{
    const Json *value = presentValue(map, key);
    if (value == nullptr)
        return std::optional<QString>();
    if (!value->is_string())
        return ReadFailure{wrongType(key, "a text")};
    return std::optional<QString>(QString::fromStdString(value->get<std::string>()));
}

ReadResult<std::optional<double>> readOptionalReal(const Json *value, const char *key)
{
    if (value == nullptr)
        return std::optional<double>();
    if (!value->is_number())
        return ReadFailure{wrongType(key, "a number")};
    return std::optional<double>(value->get<double>());
}

ReadResult<std::optional<bool>> readOptionalBool(const Json *value, const char *key)
{
    if (value == nullptr)
        return std::optional<bool>();
    if (!value->is_boolean())
        return ReadFailure{wrongType(key, "a boolean")};
    return std::optional<bool>(value->get<bool>());
}

// Accepts integers only, so 1000.0 is refused. Both branches limit the size so that the value
// times 1000 still fits in a signed 64-bit integer.
ReadResult<std::optional<common::DateTime>> readOptionalMillis(const Json &map, const char *key)
{
    const Json *value = presentValue(map, key);
    if (value == nullptr)
        return std::optional<common::DateTime>();
    // The unsigned case must come first, because is_number_integer is true for it as well. Read as
    // signed, a number above the signed maximum would turn negative and could pass the range
    // check: 2^64 - 1 would become -1.
    if (value->is_number_unsigned()) {
        const auto millis = value->get<std::uint64_t>();
        if (millis > std::uint64_t(std::numeric_limits<std::int64_t>::max() / 1000))
            return ReadFailure{wrongType(key, "milliseconds in range")};
        return std::optional<common::DateTime>(
            common::DateTime::fromMillisecondsSinceEpoch(static_cast<std::int64_t>(millis)));
    }
    if (!value->is_number_integer())
        return ReadFailure{wrongType(key, "integer milliseconds")};
    const auto millis = value->get<std::int64_t>();
    if (millis < std::numeric_limits<std::int64_t>::min() / 1000
        || millis > std::numeric_limits<std::int64_t>::max() / 1000)
        return ReadFailure{wrongType(key, "milliseconds in range")};
    return std::optional<common::DateTime>(common::DateTime::fromMillisecondsSinceEpoch(millis));
}

ReadResult<common::DateTime> readMillis(const Json &map, const char *key)
{
    auto time = readOptionalMillis(map, key);
    if (!time)
        return ReadFailure{time.error()};
    // The outer result has succeeded here, so this tests the optional inside it: an absent time is
    // a failure for this reader.
    if (!*time)
        return ReadFailure{QString::fromLatin1(key) + QStringLiteral(": required")};
    return **time;
}

ReadResult<std::vector<QString>> readTextList(const Json *value, const char *key)
{
    std::vector<QString> texts;
    if (value == nullptr)
        return texts;
    if (!value->is_array())
        return ReadFailure{wrongType(key, "a list of texts")};
    texts.reserve(value->size());
    for (const Json &element : *value) {
        // One element that is not a text, null included, fails the whole list; no partial list is
        // returned.
        if (!element.is_string())
            return ReadFailure{wrongType(key, "a list of texts")};
        texts.push_back(QString::fromStdString(element.get<std::string>()));
    }
    return texts;
}

// Gives no answer when the text holds a byte outside ASCII, since only A to Z are folded here.
// "RUN" against "run" is true, "runs" against "run" is false.
std::optional<bool> asciiEqualsIgnoringCase(const std::string &text, std::string_view name)
{
    const auto lower = [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
    };
    // Unequal lengths start as false but do not end the loop, because a later non-ASCII byte must
    // still lead to nullopt. Testing equal first also keeps name[i] from being read past its end.
    bool equal = text.size() == name.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80)
            return std::nullopt;
        if (equal && lower(c) != lower(static_cast<unsigned char>(name[i])))
            equal = false;
    }
    return equal;
}

std::optional<QString> caseText(const Json *value)
{
    if (value == nullptr)
        return std::nullopt;
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    // Any other JSON value is given as its JSON text, so the number 3 becomes "3" and true becomes
    // "true".
    return QString::fromStdString(value->dump());
}

Json textOrNull(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

Json realOrNull(const std::optional<double> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

Json millis(const common::DateTime &time)
{
    return Json(time.millisecondsSinceEpoch());
}

Json millisOrNull(const std::optional<common::DateTime> &time)
{
    return time ? millis(*time) : Json(nullptr);
}

Json textList(const std::vector<QString> &texts)
{
    return common::jsonArrayOf<Json>(texts, &QString::toStdString);
}

// A key present in both maps ends up with the value from extra.
void appendMembers(Json &map, const Json &extra)
{
    for (const auto &[key, value] : extra.items())
        map[key] = value;
}

QString textOrNullText(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("null");
}

QString realText(double value)
{
    return QString::number(value, 'g', 17);
}

QString realOrNullText(const std::optional<double> &value)
{
    return value ? realText(*value) : QStringLiteral("null");
}

} // namespace tavrolo::planning::internal
