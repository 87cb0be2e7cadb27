#pragma once

#include "common/date_time.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace tavrolo::oura_integration::internal {

using Json = nlohmann::ordered_json;

// Lenient readers of one value of an Oura record; none for null, a missing value or a value
// that does not convert.

/// A number as a real; a text parsed as a real.
[[nodiscard]] std::optional<double> _toDouble(const Json *value);
/// An integer as it is, another number truncated towards zero, a text parsed as an integer.
[[nodiscard]] std::optional<std::int64_t> _toInt(const Json *value);
/// A boolean; an integer is true unless 0; the texts "true" and "false" in any case.
[[nodiscard]] std::optional<bool> _toBool(const Json *value);
/// An ISO-8601 text.
[[nodiscard]] std::optional<common::DateTime> _parseDateTime(const Json *value);
/// The value under the key of an object; null when the record is no object or lacks it.
[[nodiscard]] const Json *member(const Json &record, const char *key);
/// The value at record[outer][inner]; null when the outer value is no object.
[[nodiscard]] const Json *nested(const Json &record, const char *outer, const char *inner);

/// Log lines carry at most this many bytes of a record.
inline constexpr int maxLoggedPayloadBytes = 2048;

/// The record as compact JSON text for a log line, cut to 2 KB (an ellipsis marks the cut).
[[nodiscard]] QString _safeJson(const Json &record);

} // namespace tavrolo::oura_integration::internal
