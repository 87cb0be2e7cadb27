#pragma once

#include "core/metric_query/metric_value.h"

#include <nlohmann/json.hpp>

namespace tavrolo::metric_query {

// The JSON form of rows that health records and scripts exchange: a date-time as its ISO 8601
// text, maps as objects in their key order. (Chart series carry their rows in their own form.)

/// A JSON value as a row value: objects become maps, arrays lists, numbers keep their kind.
[[nodiscard]] Value valueFromJson(const nlohmann::ordered_json &json);
/// A JSON object as a row (a non-object gives an empty row).
[[nodiscard]] Row rowFromJson(const nlohmann::ordered_json &json);
/// A row value as JSON; a date-time as its ISO 8601 text.
[[nodiscard]] nlohmann::ordered_json jsonFromValue(const Value &value);

/// A row value as JSON, its date-times and maps in the caller's form (`dateTimeJson` and
/// `mapJson` give their JSON); nulls, booleans, numbers, texts and lists as every form writes
/// them.
template<typename DateTimeJson, typename MapJson>
[[nodiscard]] nlohmann::ordered_json
jsonFromValueWith(const Value &value, const DateTimeJson &dateTimeJson, const MapJson &mapJson)
{
    using Json = nlohmann::ordered_json;
    switch (value.kind()) {
    case Value::Kind::Null:
        return Json();
    case Value::Kind::Bool:
        return value.toBool();
    case Value::Kind::Int:
        return value.toInt();
    case Value::Kind::Double:
        return value.toDouble();
    case Value::Kind::Text:
        return value.toText().toStdString();
    case Value::Kind::DateTime:
        return dateTimeJson(value.toDateTime());
    case Value::Kind::List: {
        Json list = Json::array();
        for (const Value &element : value.toList())
            list.push_back(jsonFromValueWith(element, dateTimeJson, mapJson));
        return list;
    }
    case Value::Kind::Map:
        return mapJson(value.toMap());
    }
    return Json();
}

} // namespace tavrolo::metric_query
