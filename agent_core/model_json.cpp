/*
 * Decodes JSON text written by a model and brings decoded values into a key-sorted form. The
 * decoders build on each other: readModelJson keeps the reason for a failure, decodeModelJson
 * drops it, and decodeModelObject turns a failure or a non-object into an empty object, so its
 * caller cannot tell these from a real {}.
 */
#include "agent_core/model_json.h"

#include "common/capped_json_parse.h"
#include "common/json_array_of.h"
#include "common/json_member.h"

namespace tavrolo::agent_core {

common::Result<nlohmann::ordered_json, QString> readModelJson(const QString &text)
{
    // Held in a variable so that the bytes outlive the string_view given to the parser.
    const QByteArray utf8 = text.toUtf8();
    auto parsed = common::parseCappedJson(std::string_view(utf8.constData(), utf8.size()));
    if (!parsed)
        return common::Failure{QString::fromStdString(parsed.error())};
    return std::move(parsed).value();
}

std::optional<nlohmann::ordered_json> decodeModelJson(const QString &text)
{
    auto read = readModelJson(text);
    if (!read)
        return std::nullopt;
    return std::move(read).value();
}

nlohmann::ordered_json decodeModelObject(const QString &text)
{
    auto value = decodeModelJson(text);
    if (value && value->is_object())
        return std::move(*value);
    return nlohmann::ordered_json::object();
}

const nlohmann::ordered_json *findMember(const nlohmann::ordered_json &object, const char *key)
{
    return common::jsonMember(object, key);
}

nlohmann::json canonicalJson(const nlohmann::ordered_json &value)
{
    // nlohmann::json keeps object keys sorted; copying element by element sorts every level.
    if (value.is_object()) {
        // For example {"b":1,"a":{"d":2,"c":3}} becomes {"a":{"c":3,"d":2},"b":1}.
        nlohmann::json out = nlohmann::json::object();
        for (const auto &[key, item] : value.items())
            out[key] = canonicalJson(item);
        return out;
    }
    if (value.is_array())
        return common::jsonArrayOf<nlohmann::json>(value, canonicalJson);
    // The source and target JSON types differ, so a scalar crosses over as text; a non-finite
    // number is dumped as null.
    return nlohmann::json::parse(value.dump());
}

} // namespace tavrolo::agent_core
