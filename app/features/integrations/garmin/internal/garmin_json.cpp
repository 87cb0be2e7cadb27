/*
 * Reads single keys of a Garmin JSON record as text or 64-bit integers. The required readers wrap
 * the optional ones, so both share one kind check and differ only in how they treat absence.
 * Lookups start in present, which throws for a record that is not an object.
 */
#include "features/integrations/garmin/internal/garmin_json.h"

#include "common/json_member.h"

#include <stdexcept>
#include <string>

namespace tavrolo::garmin_integration::internal {

namespace {

[[noreturn]] void throwKey(const char *key, const char *what)
{
    // Only the key and the complaint go into the message, so a logged error carries no health
    // data.
    throw std::runtime_error(std::string("the Garmin record's \"") + key + "\" " + what);
}

const Json *present(const Json &record, const char *key)
{
    if (!record.is_object())
        throw std::runtime_error("the Garmin record is not a JSON object");
    const auto *found = common::presentJsonMember(record, key);
    if (!found)
        return nullptr;
    return &*found;
}

} // namespace

QString requiredText(const Json &record, const char *key)
{
    const std::optional<QString> text = optionalText(record, key);
    if (!text)
        throwKey(key, "is missing");
    return *text;
}

std::int64_t requiredInteger(const Json &record, const char *key)
{
    const std::optional<std::int64_t> value = optionalInteger(record, key);
    if (!value)
        throwKey(key, "is missing");
    return *value;
}

std::optional<std::int64_t> optionalInteger(const Json &record, const char *key)
{
    const Json *value = present(record, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number_integer())
        throwKey(key, "is not an integer");
    return value->get<std::int64_t>();
}

std::optional<QString> optionalText(const Json &record, const char *key)
{
    const Json *value = present(record, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        throwKey(key, "is not a text");
    return QString::fromStdString(value->get<std::string>());
}

// More lenient than the optional readers: an outer value of another kind counts as missing instead
// of throwing. The result is a pointer, not a copy, so use it while the record lives.
const Json *nested(const Json &record, const char *outer, const char *inner)
{
    const Json *object = present(record, outer);
    if (!object || !object->is_object())
        return nullptr;
    const auto found = object->find(inner);
    if (found == object->end() || found->is_null())
        return nullptr;
    return &*found;
}

common::DateTime localTimeOfSeconds(std::int64_t seconds)
{
    return common::DateTime::fromMillisecondsSinceEpoch(seconds * 1000);
}

} // namespace tavrolo::garmin_integration::internal
