#pragma once

#include "common/date_time.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace tavrolo::polar_integration::internal {

using Json = nlohmann::ordered_json;

// Readers of one key of a Polar record. A missing, null or mistyped required value throws
// std::runtime_error naming the key, never the record's content. Null reads as missing.

[[nodiscard]] bool isPresent(const Json &record, const char *key);
[[nodiscard]] QString requiredText(const Json &record, const char *key);
/// A JSON integer; a real such as 1.0 is the wrong kind.
[[nodiscard]] std::int64_t requiredInteger(const Json &record, const char *key);
[[nodiscard]] std::optional<std::int64_t> optionalInteger(const Json &record, const char *key);
/// Any JSON number, an integer widened.
[[nodiscard]] std::optional<double> optionalReal(const Json &record, const char *key);
[[nodiscard]] std::optional<QString> optionalText(const Json &record, const char *key);
/// ISO 8601 text.
[[nodiscard]] common::DateTime requiredDateTime(const Json &record, const char *key);
[[nodiscard]] std::optional<common::DateTime> optionalDateTime(const Json &record, const char *key);

} // namespace tavrolo::polar_integration::internal
