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

} // namespace tavrolo::metric_query
