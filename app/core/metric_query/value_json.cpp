/*
 * Converts between ordered JSON and the row values of metric queries. On the way in, valueFromJson
 * and rowFromJson call each other to descend through nested arrays and objects. On the way out,
 * jsonFromValue gives jsonFromValueWith its own forms for date-times and maps. A date-time leaves
 * as text and so reads back as text.
 */
#include "core/metric_query/value_json.h"

#include <limits>

namespace tavrolo::metric_query {

using Json = nlohmann::ordered_json;

Value valueFromJson(const Json &json)
{
    switch (json.type()) {
    case Json::value_t::boolean:
        return Value(json.get<bool>());
    case Json::value_t::number_integer:
        return Value(json.get<std::int64_t>());
    case Json::value_t::number_unsigned: {
        const auto number = json.get<std::uint64_t>();
        // Integers are kept as signed 64-bit: 9223372036854775807 stays an integer, while
        // 9223372036854775808 becomes a double and may lose its last digits.
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return Value(static_cast<std::int64_t>(number));
        return Value(static_cast<double>(number));
    }
    case Json::value_t::number_float:
        return Value(json.get<double>());
    case Json::value_t::string:
        return Value(QString::fromStdString(json.get_ref<const std::string &>()));
    case Json::value_t::array: {
        ValueList list;
        list.reserve(json.size());
        for (const Json &element : json)
            list.push_back(valueFromJson(element));
        return Value(std::move(list));
    }
    case Json::value_t::object:
        return Value(rowFromJson(json));
    // JSON null ends here, as do binary and discarded values.
    default:
        return Value();
    }
}

Row rowFromJson(const Json &json)
{
    Row row;
    if (!json.is_object())
        return row;
    row.reserve(static_cast<int>(json.size()));
    // Object keys are distinct: no lookup before each append.
    for (const auto &[key, value] : json.items())
        row.append(QString::fromStdString(key), valueFromJson(value));
    return row;
}

Json jsonFromValue(const Value &value)
{
    return jsonFromValueWith(
        value,
        [](const common::DateTime &dateTime) -> Json {
            return dateTime.toIso8601String().toStdString();
        },
        [](const Row &map) {
            Json object = Json::object();
            // Appends to the vector beneath the ordered object, without the key search of a normal
            // insertion. A key held twice by the row would be written twice.
            auto &entries = object.get_ref<Json::object_t &>();
            for (const RowEntry &entry : map)
                entries.emplace_back(entry.key.toStdString(), jsonFromValue(entry.value));
            return object;
        });
}

} // namespace tavrolo::metric_query
