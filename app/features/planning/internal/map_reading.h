#pragma once

#include "common/date_time.h"
#include "common/enum_names.h"
#include "common/result.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Readers of the planning models' map forms: each fails with a message naming the key.
namespace tavrolo::planning::internal {

using Json = nlohmann::ordered_json;
template<typename T>
using ReadResult = common::Result<T, QString>;
using ReadFailure = common::Failure<QString>;

/// The value under the key, or null when it is missing or null.
[[nodiscard]] const Json *presentValue(const Json &map, const char *key);
/// The value under the first key, else under the second.
[[nodiscard]] const Json *presentValue(const Json &map, const char *key, const char *alternative);

[[nodiscard]] QString wrongType(const char *key, const char *expected);

[[nodiscard]] ReadResult<QString> readText(const Json &map, const char *key, QString fallback);
[[nodiscard]] ReadResult<std::optional<QString>> readOptionalText(const Json &map, const char *key);
[[nodiscard]] ReadResult<std::optional<double>> readOptionalReal(const Json *value,
                                                                 const char *key);
[[nodiscard]] ReadResult<std::optional<bool>> readOptionalBool(const Json *value, const char *key);
/// Integer milliseconds since the epoch as a local date-time; none when missing or null.
[[nodiscard]] ReadResult<std::optional<common::DateTime>> readOptionalMillis(const Json &map,
                                                                             const char *key);
/// Like readOptionalMillis, but the key is required.
[[nodiscard]] ReadResult<common::DateTime> readMillis(const Json &map, const char *key);
/// An array of texts; empty when missing or null.
[[nodiscard]] ReadResult<std::vector<QString>> readTextList(const Json *value, const char *key);

/// The text form a case name is matched against: a text as it is, any other value as its JSON
/// text; none when missing or null.
[[nodiscard]] std::optional<QString> caseText(const Json *value);

/// Whether an ASCII text equals the case name ignoring case; none when the text is not ASCII.
[[nodiscard]] std::optional<bool> asciiEqualsIgnoringCase(const std::string &text,
                                                          std::string_view name);

/// The case whose name equals the value's text form ignoring case; the fallback otherwise.
template<typename E>
[[nodiscard]] E caseIgnoringCase(const Json *value, const common::EnumNames<E> &names, E fallback)
{
    // The common case, an ASCII text, is compared in place: step trees are read in bulk.
    if (value != nullptr && value->is_string()) {
        const auto &text = value->get_ref<const std::string &>();
        bool ascii = true;
        for (const auto &entry : names.values) {
            const std::optional<bool> equal = asciiEqualsIgnoringCase(text, entry.name);
            if (!equal) {
                ascii = false;
                break;
            }
            if (*equal)
                return entry.value;
        }
        if (ascii)
            return fallback;
    }
    const std::optional<QString> text = caseText(value);
    if (!text)
        return fallback;
    const QString lowered = text->toLower();
    for (const auto &entry : names.values) {
        if (lowered
            == QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size())).toLower())
            return entry.value;
    }
    return fallback;
}

/// The case whose name equals the text exactly; the fallback otherwise.
template<typename E>
[[nodiscard]] E caseExactly(const Json *value, const common::EnumNames<E> &names, E fallback)
{
    if (value == nullptr || !value->is_string())
        return fallback;
    const QString text = QString::fromStdString(value->get<std::string>());
    for (const auto &entry : names.values) {
        if (common::detail::equalsLatin1(text, entry.name))
            return entry.value;
    }
    return fallback;
}

[[nodiscard]] Json textOrNull(const std::optional<QString> &text);
[[nodiscard]] Json realOrNull(const std::optional<double> &value);
/// Milliseconds since the epoch, rounded down.
[[nodiscard]] Json millis(const common::DateTime &time);
[[nodiscard]] Json millisOrNull(const std::optional<common::DateTime> &time);
[[nodiscard]] Json textList(const std::vector<QString> &texts);
/// Appends every member of `extra` to the map, in order.
void appendMembers(Json &map, const Json &extra);

/// "null" or the value's own text, for the readable texts.
[[nodiscard]] QString textOrNullText(const std::optional<QString> &text);
[[nodiscard]] QString realText(double value);
[[nodiscard]] QString realOrNullText(const std::optional<double> &value);

} // namespace tavrolo::planning::internal
