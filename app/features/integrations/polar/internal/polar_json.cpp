/*
 * Reads single keys of a Polar record in layers. valueOf finds the value, the optional readers
 * check its kind and convert it, and the required readers call those and throw when nothing comes
 * back. A value of the wrong kind therefore throws from an optional reader too; only a missing or
 * null one is passed over quietly there.
 */
#include "features/integrations/polar/internal/polar_json.h"

#include "common/json_member.h"

#include <stdexcept>
#include <string>

namespace tavrolo::polar_integration::internal {

namespace {

// The pointer leads into the record, so it must not outlive the record or a change to it. A record
// that is no object reads as having no keys, so a required reader reports the key as missing.
const Json *valueOf(const Json &record, const char *key)
{
    if (!record.is_object())
        return nullptr;
    const auto *found = common::presentJsonMember(record, key);
    if (!found)
        return nullptr;
    return &*found;
}

[[noreturn]] void wrongKind(const char *key, const char *kind)
{
    throw std::runtime_error(std::string("the Polar record's \"") + key + "\" is not " + kind);
}

[[noreturn]] void missing(const char *key)
{
    throw std::runtime_error(std::string("the Polar record has no \"") + key + "\"");
}

} // namespace

bool isPresent(const Json &record, const char *key)
{
    return valueOf(record, key) != nullptr;
}

QString requiredText(const Json &record, const char *key)
{
    const std::optional<QString> text = optionalText(record, key);
    // Only absence counts as missing: an empty text is present and is returned as it is. Since
    // missing never returns, the dereference below always has a value.
    if (!text)
        missing(key);
    return *text;
}

std::int64_t requiredInteger(const Json &record, const char *key)
{
    const std::optional<std::int64_t> number = optionalInteger(record, key);
    if (!number)
        missing(key);
    return *number;
}

std::optional<std::int64_t> optionalInteger(const Json &record, const char *key)
{
    const Json *value = valueOf(record, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number_integer())
        wrongKind(key, "an integer");
    return value->get<std::int64_t>();
}

std::optional<double> optionalReal(const Json &record, const char *key)
{
    const Json *value = valueOf(record, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        wrongKind(key, "a number");
    return value->get<double>();
}

std::optional<QString> optionalText(const Json &record, const char *key)
{
    const Json *value = valueOf(record, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        wrongKind(key, "a text");
    return QString::fromStdString(value->get<std::string>());
}

common::DateTime requiredDateTime(const Json &record, const char *key)
{
    const std::optional<common::DateTime> time = optionalDateTime(record, key);
    if (!time)
        missing(key);
    return *time;
}

std::optional<common::DateTime> optionalDateTime(const Json &record, const char *key)
{
    const std::optional<QString> text = optionalText(record, key);
    if (!text)
        return std::nullopt;
    const std::optional<common::DateTime> parsed = common::DateTime::tryParse(*text);
    // Text that does not parse is an error and not an absent time, so a malformed date cannot pass
    // unnoticed as none.
    if (!parsed)
        wrongKind(key, "an ISO 8601 date-time");
    return parsed;
}

} // namespace tavrolo::polar_integration::internal
