#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace tavrolo::samplestore {

/// An integer written in decimal, white space around it accepted; no value otherwise.
[[nodiscard]] std::optional<std::int64_t> parseSeriesInteger(QStringView text);

/// A real number, white space around it accepted; no value otherwise.
[[nodiscard]] std::optional<double> parseSeriesReal(QStringView text);

/// A JSON value as it reads in a message: a string without quotes, anything else as JSON.
[[nodiscard]] QString jsonValueText(const nlohmann::ordered_json &value);

/// Milliseconds since the epoch as microseconds; no value when that does not fit.
[[nodiscard]] std::optional<std::int64_t> millisToMicros(std::int64_t millis);

/// Seconds (possibly fractional, already rounded by the caller) as microseconds; no value
/// when not finite or beyond any plausible date.
[[nodiscard]] std::optional<std::int64_t> secondsToMicros(double seconds);

} // namespace tavrolo::samplestore
