/*
 * Reads typed values from the agent configuration's JSON and turns text lists, maps and optional
 * texts back into JSON. The readers that take a key go through member, so they agree on what
 * counts as absent. A value that cannot be accepted ends in reject, whose exception abandons the
 * read.
 */
#include "agent_core/internal/strict_json.h"

#include "agent_core/agent_config.h"
#include "common/json_array_of.h"
#include "common/json_member.h"

#include <cmath>
#include <limits>

namespace tavrolo::agent_core::internal {

using nlohmann::ordered_json;

// Callers use the value right after their check, so this must never return: textItem would go on
// to read a string from another kind.
void reject(const std::string &why)
{
    throw AgentConfigFormatError(why);
}

const ordered_json *member(const ordered_json &object, const char *key)
{
    return common::presentJsonMember(object, key);
}

QString textItem(const ordered_json &item, const char *where)
{
    if (!item.is_string())
        reject(std::string("'") + where + "' must be text");
    return QString::fromStdString(item.get<std::string>());
}

std::optional<QString> optionalText(const ordered_json &object, const char *key)
{
    const ordered_json *value = member(object, key);
    if (!value)
        return std::nullopt;
    return textItem(*value, key);
}

QString text(const ordered_json &object, const char *key)
{
    // Absent and empty text look the same here; optionalText tells them apart.
    return optionalText(object, key).value_or(QString());
}

QStringList textList(const ordered_json &object, const char *key)
{
    const ordered_json *value = member(object, key);
    QStringList list;
    if (!value || !value->is_array())
        return list;
    // Errors name the list's key, not the item's position.
    for (const ordered_json &item : *value)
        list.append(textItem(item, key));
    return list;
}

TextMap textMap(const ordered_json &object, const char *key)
{
    const ordered_json *value = member(object, key);
    TextMap map;
    if (!value || !value->is_object())
        return map;
    // Both ordered_json and the vector keep the order of the entries.
    for (const auto &[name, item] : value->items())
        map.emplace_back(QString::fromStdString(name), textItem(item, key));
    return map;
}

ordered_json looseObject(const ordered_json &object, const char *key)
{
    const ordered_json *value = member(object, key);
    if (!value || !value->is_object())
        return ordered_json::object();
    return *value;
}

std::optional<ordered_json> strictObject(const ordered_json &object, const char *key)
{
    const ordered_json *value = member(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_object())
        reject(std::string("'") + key + "' must be an object");
    return *value;
}

int integer(const ordered_json &object, const char *key)
{
    const ordered_json *value = member(object, key);
    // A missing key reads as 0, the same as a written 0.
    if (!value)
        return 0;
    if (!value->is_number())
        reject(std::string("'") + key + "' must be a whole number");
    // A double holds every int exactly, so 3 and 3.0 both give 3, while 3.5 and 2147483648 are
    // rejected. The range check must precede the cast, which is undefined for values out of range.
    const double number = value->get<double>();
    if (std::trunc(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        reject(std::string("'") + key + "' must be a whole number");
    return static_cast<int>(number);
}

ordered_json toJson(const QStringList &list)
{
    return common::jsonArrayOf<ordered_json>(list, &QString::toStdString);
}

ordered_json toJson(const TextMap &map)
{
    ordered_json json = ordered_json::object();
    // If a key occurs twice in the list, the later value wins.
    for (const auto &[key, value] : map)
        json[key.toStdString()] = value.toStdString();
    return json;
}

ordered_json toJson(const std::optional<QString> &text)
{
    // Written as null, which optionalText reads back as absent.
    if (!text)
        return nullptr;
    return text->toStdString();
}

} // namespace tavrolo::agent_core::internal
