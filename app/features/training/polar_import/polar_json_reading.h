#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace tavrolo::polar_import {

using Json = nlohmann::ordered_json;

/// A value of the wrong JSON type or a missing required key; caught per exercise.
class JsonShapeError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The value under `key`, null when the object lacks it (or `object` is not an object).
[[nodiscard]] const Json &member(const Json &object, const char *key);

/// Nothing for missing or null; otherwise the value must have the asked type. An integer is
/// accepted where a number is asked, never a real where an integer is.
[[nodiscard]] std::optional<QString> optionalText(const Json &object, const char *key);
[[nodiscard]] std::optional<double> optionalNumber(const Json &object, const char *key);
[[nodiscard]] std::optional<std::int64_t> optionalInteger(const Json &object, const char *key);

[[nodiscard]] QString requiredText(const Json &object, const char *key);
[[nodiscard]] std::int64_t requiredInteger(const Json &object, const char *key);

/// The array under `key`; empty for missing or null; `required` makes missing an error.
[[nodiscard]] const Json &arrayMember(const Json &object, const char *key, bool required);

/// An integer read that forgives a real: it rounds to the nearest integer, halves away from
/// zero (72.5 reads 73). A value that is no finite number in range sets `notANumber`, so the
/// caller drops only that value and counts it; missing or null leaves both unset.
struct RoundedInteger
{
    std::optional<std::int64_t> value;
    bool notANumber = false;
};

[[nodiscard]] RoundedInteger roundedInteger(const Json &value);
[[nodiscard]] RoundedInteger roundedInteger(const Json &object, const char *key);

/// A string as it is, any other value as its JSON text.
[[nodiscard]] QString textForm(const Json &value);

} // namespace tavrolo::polar_import
