#pragma once

#include "common/date_time.h"
#include "common/enum_names.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace tavrolo::agent_chat {

/// Every chat value is JSON already: maps keep their keys in insertion order, as written.
using Json = nlohmann::ordered_json;

/// A stored chat value that cannot be read: a missing key, a value of the wrong kind, an
/// unknown kind word. Raised by the readers of this module; the history store catches it, so
/// nothing partial is ever returned.
class ChatDataError final : public std::runtime_error
{
public:
    explicit ChatDataError(const QString &message);
};

// Small readers and writers of the chat's JSON, so every value's reader states its rules in
// one line per key.
namespace chat_json {

[[nodiscard]] Json text(const QString &value);
[[nodiscard]] Json optionalText(const std::optional<QString> &value);
/// ISO 8601 text, the one writer of the application.
[[nodiscard]] Json dateTime(const common::DateTime &value);
[[nodiscard]] Json optionalDateTime(const std::optional<common::DateTime> &value);

template<typename T>
[[nodiscard]] Json optional(const std::optional<T> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

/// The value under key when it is present and not null, else null.
[[nodiscard]] const Json *present(const Json &map, const char *key);

/// map must be an object; "what" names it in the error.
void requireObject(const Json &map, const char *what);
[[nodiscard]] QString requireText(const Json &map, const char *key);
/// Missing or null: none; a value of another kind fails.
[[nodiscard]] std::optional<QString> readText(const Json &map, const char *key);
[[nodiscard]] QString textOrEmpty(const Json &map, const char *key);
[[nodiscard]] common::DateTime requireDateTime(const Json &map, const char *key);
[[nodiscard]] std::optional<common::DateTime> readDateTime(const Json &map, const char *key);
[[nodiscard]] std::int64_t requireInteger(const Json &map, const char *key);
[[nodiscard]] std::optional<std::int64_t> readInteger(const Json &map, const char *key);
/// Any number; an integer is turned into a real.
[[nodiscard]] std::optional<double> readNumber(const Json &map, const char *key);
[[nodiscard]] double requireNumber(const Json &map, const char *key);
[[nodiscard]] bool requireBool(const Json &map, const char *key);
[[nodiscard]] bool boolOr(const Json &map, const char *key, bool fallback);
/// A string-keyed object (copied), or none when missing or null.
[[nodiscard]] std::optional<Json> readObject(const Json &map, const char *key);
[[nodiscard]] Json requireObjectAt(const Json &map, const char *key);
/// The elements of a list, each an object; missing or null gives an empty list.
[[nodiscard]] const Json &objectListOrEmpty(const Json &map, const char *key);

/// The elements of the list under key, each read by `read` (a reader such as `&T::fromJson`);
/// missing or null gives an empty list.
template<typename Read>
[[nodiscard]] auto readList(const Json &map, const char *key, Read read)
{
    std::vector<std::remove_cvref_t<std::invoke_result_t<Read &, const Json &>>> items;
    for (const Json &element : objectListOrEmpty(map, key))
        items.push_back(std::invoke(read, element));
    return items;
}

/// A list whose elements are string-keyed objects, or none.
[[nodiscard]] std::optional<std::vector<Json>> readObjectList(const Json &map, const char *key);
[[nodiscard]] std::optional<QStringList> readTextList(const Json &map, const char *key);

/// The case whose stored name is exactly the text, or none.
template<typename E>
[[nodiscard]] std::optional<E> caseNamed(const common::EnumNames<E> &names, const QString &text)
{
    const QByteArray latin1 = text.toLatin1();
    for (const auto &entry : names.values) {
        if (std::string_view(latin1.constData(), std::size_t(latin1.size())) == entry.name)
            return entry.value;
    }
    return std::nullopt;
}

/// The stored text's case; a missing, null or unknown name fails.
template<typename E>
[[nodiscard]] E requireCase(const common::EnumNames<E> &names, const Json &map, const char *key)
{
    const QString name = requireText(map, key);
    if (const auto value = caseNamed(names, name))
        return *value;
    throw ChatDataError(QStringLiteral("Unknown ") + QString::fromLatin1(names.typeName)
                        + QStringLiteral(": ") + name);
}

/// The stored text's case; missing, null, another kind or an unknown name give the fallback.
template<typename E>
[[nodiscard]] E
caseOr(const common::EnumNames<E> &names, const Json &map, const char *key, E fallback)
{
    const Json *value = present(map, key);
    if (!value || !value->is_string())
        return fallback;
    return caseNamed(names, QString::fromStdString(value->get<std::string>())).value_or(fallback);
}

} // namespace chat_json
} // namespace tavrolo::agent_chat
