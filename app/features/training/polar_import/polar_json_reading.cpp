/*
 * Gives checked access to JSON values. Lookups go through one function that yields a shared null
 * for what is absent, so the typed readers treat a missing key and an explicit null alike. The
 * optional readers throw on a wrong type, the required ones build on them and also throw on
 * absence, while the rounding readers report a bad value in their result instead of throwing.
 */
#include "features/training/polar_import/polar_json_reading.h"

#include "common/json_member.h"

#include <cmath>
#include <string>

namespace tavrolo::polar_import {

namespace {

const Json &nullJson()
{
    // Static because member() returns a reference to it, which a plain local would leave dangling.
    static const Json kNull;
    return kNull;
}

[[noreturn]] void wrongType(const char *key, const char *expected)
{
    throw JsonShapeError(std::string("\"") + key + "\" is not " + expected);
}

} // namespace

const Json &member(const Json &object, const char *key)
{
    const Json *found = common::jsonMember(object, key);
    return found ? *found : nullJson();
}

std::optional<QString> optionalText(const Json &object, const char *key)
{
    const auto &value = member(object, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        wrongType(key, "a string");
    return QString::fromStdString(value.get<std::string>());
}

std::optional<double> optionalNumber(const Json &object, const char *key)
{
    const auto &value = member(object, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_number())
        wrongType(key, "a number");
    return value.get<double>();
}

std::optional<std::int64_t> optionalInteger(const Json &object, const char *key)
{
    const auto &value = member(object, key);
    if (value.is_null())
        return std::nullopt;
    // This test comes first because the library also counts unsigned values as integers, and
    // reading one above INT64_MAX as signed would change its value.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX)
        wrongType(key, "an integer in range");
    // The test is on how the number is written, so 5.0 is rejected although it is whole.
    if (!value.is_number_integer())
        wrongType(key, "an integer");
    return value.get<std::int64_t>();
}

QString requiredText(const Json &object, const char *key)
{
    auto value = optionalText(object, key);
    if (!value)
        throw JsonShapeError(std::string("\"") + key + "\" is missing");
    return *value;
}

std::int64_t requiredInteger(const Json &object, const char *key)
{
    const auto value = optionalInteger(object, key);
    if (!value)
        throw JsonShapeError(std::string("\"") + key + "\" is missing");
    return *value;
}

const Json &arrayMember(const Json &object, const char *key, bool required)
{
    static const Json kEmpty = Json::array();
    const auto &value = member(object, key);
    if (value.is_null()) {
        if (required)
            throw JsonShapeError(std::string("\"") + key + "\" is missing");
        return kEmpty;
    }
    if (!value.is_array())
        wrongType(key, "an array");
    return value;
}

RoundedInteger roundedInteger(const Json &value)
{
    if (value.is_null())
        return {};
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX)
            return {.value = std::nullopt, .notANumber = true};
        return {.value = value.get<std::int64_t>()};
    }
    if (value.is_number_float()) {
        const double real = value.get<double>();
        // Beyond ±2^62 llround would overflow; no count or time of these files gets near it.
        if (std::isfinite(real) && std::fabs(real) < 4.6e18)
            return {.value = static_cast<std::int64_t>(std::llround(real))};
    }
    // Reached by text, booleans, arrays and objects, and by reals that are not finite or too
    // large.
    return {.value = std::nullopt, .notANumber = true};
}

RoundedInteger roundedInteger(const Json &object, const char *key)
{
    return roundedInteger(member(object, key));
}

QString textForm(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // The number 3 gives "3", while null, as from a missing key, gives "null" and not empty text.
    return QString::fromStdString(value.dump());
}

} // namespace tavrolo::polar_import
