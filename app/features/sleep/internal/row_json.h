#pragma once

#include "core/metric_query/metric_value.h"

#include <nlohmann/json.hpp>

namespace tavrolo::sleep::internal {

/// A JSON value as a row value: objects become maps, arrays lists, numbers keep their kind.
[[nodiscard]] metric_query::Value valueFromJson(const nlohmann::ordered_json &json);
/// A JSON object as a row (a non-object gives an empty row).
[[nodiscard]] metric_query::Row rowFromJson(const nlohmann::ordered_json &json);
/// A row value as JSON; a date-time as its ISO 8601 text.
[[nodiscard]] nlohmann::ordered_json jsonFromValue(const metric_query::Value &value);

} // namespace tavrolo::sleep::internal
