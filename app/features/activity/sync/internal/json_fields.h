#pragma once

#include "common/date_time.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace tavrolo::activity_sync::internal {

using Json = nlohmann::ordered_json;

// Readers of one key of a provider's JSON object. A wrong kind of value throws
// std::runtime_error naming the key (never the record, which may be large); "required"
// readers throw for a missing or null key too, the others give their default then.

[[nodiscard]] bool isAbsent(const Json &object, const char *key);
[[nodiscard]] const Json &valueAt(const Json &object, const char *key);

[[nodiscard]] QString requiredText(const Json &object, const char *key);
[[nodiscard]] QString textOr(const Json &object, const char *key, const QString &fallback);
/// A JSON integer; a fractional number is the wrong kind.
[[nodiscard]] std::int64_t requiredInteger(const Json &object, const char *key);
[[nodiscard]] std::int64_t integerOr(const Json &object, const char *key, std::int64_t fallback);
/// Any JSON number, as a real.
[[nodiscard]] double requiredNumber(const Json &object, const char *key);
[[nodiscard]] double numberOr(const Json &object, const char *key, double fallback);
/// The text parsed as a date-time; a date alone is its local midnight.
[[nodiscard]] common::DateTime requiredDateTime(const Json &object, const char *key);
[[nodiscard]] common::DateTime parseDateTimeText(const QString &text, const char *key);
/// "yyyy-MM-dd" of the local date.
[[nodiscard]] QString dateText(const common::DateTime &time);

/// The object's value as text for a log line: a text as it is, anything else as JSON.
[[nodiscard]] QString logText(const Json &value);

} // namespace tavrolo::activity_sync::internal
