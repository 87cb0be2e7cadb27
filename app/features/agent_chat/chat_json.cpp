/*
 * Converts single chat values to JSON and reads them back with strict checks on their kind. The
 * readers look a key up through present, so a missing key and a null value are treated alike. The
 * "require" readers then fail, while the others give none, an empty value or a fallback. A value
 * of the wrong kind raises ChatDataError naming the key, so callers can read key after key without
 * checking each result.
 */
#include "features/agent_chat/chat_json.h"

#include "common/json_member.h"

namespace tavrolo::agent_chat {

ChatDataError::ChatDataError(const QString &message)
    : std::runtime_error(message.toStdString())
{}

namespace chat_json {

namespace {
// Never returns, which lets the require functions end with this call and no return value after it.
[[noreturn]] void fail(const char *key, const char *expected)
{
    throw ChatDataError(
        QStringLiteral("\"%1\" must be %2").arg(QLatin1String(key), QLatin1String(expected)));
}

QString toText(const Json &value)
{
    return QString::fromStdString(value.get<std::string>());
}
} // namespace

Json text(const QString &value)
{
    return value.toStdString();
}

// None is written as an explicit null, so the key stays in the stored object; readText turns that
// null back into none.
Json optionalText(const std::optional<QString> &value)
{
    return value ? text(*value) : Json(nullptr);
}

Json dateTime(const common::DateTime &value)
{
    return value.toIso8601String().toStdString();
}

Json optionalDateTime(const std::optional<common::DateTime> &value)
{
    return value ? dateTime(*value) : Json(nullptr);
}

const Json *present(const Json &map, const char *key)
{
    return common::presentJsonMember(map, key);
}

void requireObject(const Json &map, const char *what)
{
    if (!map.is_object())
        throw ChatDataError(QStringLiteral("%1 must be an object").arg(QLatin1String(what)));
}

QString requireText(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    // An empty text passes; only a missing, null or non-text value fails.
    if (!value || !value->is_string())
        fail(key, "a text");
    return toText(*value);
}

std::optional<QString> readText(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        fail(key, "a text");
    return toText(*value);
}

// Only a missing or null value becomes empty; a number under the key still fails in readText.
QString textOrEmpty(const Json &map, const char *key)
{
    return readText(map, key).value_or(QString());
}

common::DateTime requireDateTime(const Json &map, const char *key)
{
    // A malformed text already fails inside readDateTime, so the call to fail below handles only a
    // missing or null value.
    if (auto value = readDateTime(map, key))
        return *value;
    fail(key, "an ISO 8601 text");
}

std::optional<common::DateTime> readDateTime(const Json &map, const char *key)
{
    const auto value = readText(map, key);
    if (!value)
        return std::nullopt;
    auto parsed = common::DateTime::tryParse(*value);
    if (!parsed)
        fail(key, "an ISO 8601 text");
    return parsed;
}

std::int64_t requireInteger(const Json &map, const char *key)
{
    if (const auto value = readInteger(map, key))
        return *value;
    fail(key, "an integer");
}

std::optional<std::int64_t> readInteger(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    if (!value)
        return std::nullopt;
    // The number must be stored as an integer: 5 passes, while 5.0 is a real to the JSON library
    // and fails.
    if (!value->is_number_integer())
        fail(key, "an integer");
    // The JSON parser keeps non-negative integers as unsigned, so a parsed 7 takes the first
    // branch and -7 the second.
    return value->is_number_unsigned() ? static_cast<std::int64_t>(value->get<std::uint64_t>())
                                       : value->get<std::int64_t>();
}

std::optional<double> readNumber(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    if (!value)
        return std::nullopt;
    // Integers and reals both pass, so a stored 3 is read as 3.0.
    if (!value->is_number())
        fail(key, "a number");
    return value->get<double>();
}

double requireNumber(const Json &map, const char *key)
{
    if (const auto value = readNumber(map, key))
        return *value;
    fail(key, "a number");
}

bool requireBool(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    if (!value || !value->is_boolean())
        fail(key, "a bool");
    return value->get<bool>();
}

// The fallback stands in for a missing or null value only; a text such as "true" fails instead of
// being converted.
bool boolOr(const Json &map, const char *key, bool fallback)
{
    const Json *value = present(map, key);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        fail(key, "a bool");
    return value->get<bool>();
}

std::optional<Json> readObject(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    if (!value)
        return std::nullopt;
    if (!value->is_object())
        fail(key, "an object");
    return *value;
}

Json requireObjectAt(const Json &map, const char *key)
{
    // The optional is a local copy already, so its object is moved out instead of being copied a
    // second time.
    if (auto value = readObject(map, key))
        return std::move(*value);
    fail(key, "an object");
}

const Json &objectListOrEmpty(const Json &map, const char *key)
{
    // Static because a reference to it is returned. In the other case the reference points into
    // map, so the caller must keep map alive while using the list.
    static const Json empty = Json::array();
    const Json *value = present(map, key);
    if (!value)
        return empty;
    if (!value->is_array())
        fail(key, "a list");
    // Every element is checked before the list is handed out, so a bad last element fails before a
    // caller has read the first.
    for (const Json &element : *value) {
        if (!element.is_object())
            fail(key, "a list of objects");
    }
    return *value;
}

std::optional<std::vector<Json>> readObjectList(const Json &map, const char *key)
{
    // Keeps the two cases apart that objectListOrEmpty merges: a missing or null list gives none,
    // and a stored [] gives an empty vector.
    if (!present(map, key))
        return std::nullopt;
    const Json &list = objectListOrEmpty(map, key);
    return std::vector<Json>(list.begin(), list.end());
}

std::optional<QStringList> readTextList(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    if (!value)
        return std::nullopt;
    if (!value->is_array())
        fail(key, "a list");
    QStringList texts;
    // Elements that are not texts are kept as their JSON form instead of failing: ["a", 5, null]
    // is read as "a", "5" and "null".
    for (const Json &element : *value)
        texts << (element.is_string() ? toText(element) : QString::fromStdString(element.dump()));
    return texts;
}

} // namespace chat_json
} // namespace tavrolo::agent_chat
