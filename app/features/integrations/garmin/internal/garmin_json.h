#pragma once

#include "common/date_time.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace tavrolo::garmin_integration::internal {

using Json = nlohmann::ordered_json;

// Readers of one key of a Garmin record. A missing, null or mistyped required value throws
// std::runtime_error naming the key, never the record's content.

[[nodiscard]] QString requiredText(const Json &record, const char *key);
/// A JSON integer; a real such as 1.0 is the wrong kind.
[[nodiscard]] std::int64_t requiredInteger(const Json &record, const char *key);
/// None when absent or null; throws for a value of another kind.
[[nodiscard]] std::optional<std::int64_t> optionalInteger(const Json &record, const char *key);
[[nodiscard]] std::optional<QString> optionalText(const Json &record, const char *key);
/// The value at record[outer][inner], none when an object on the way is missing.
[[nodiscard]] const Json *nested(const Json &record, const char *outer, const char *inner);

/// The local date-time of Unix seconds.
[[nodiscard]] common::DateTime localTimeOfSeconds(std::int64_t seconds);

} // namespace tavrolo::garmin_integration::internal
