/*
 * Provides the helpers that the row tables are written with: each turns a short call into a
 * complete FieldDescription or SubField, and upperCamelCase() makes the class name parts.
 */
#include "fit/profile/profile_rows.h"

#include <cctype>

namespace tavrolo::fit::profile {

std::string upperCamelCase(const std::string &snakeCase)
{
    std::string result;
    bool startOfWord = true;
    for (const char c : snakeCase) {
        if (c == '_') {
            startOfWord = true;
            continue;
        }
        // toupper() is undefined for negative char values, hence the cast. Digits pass unchanged:
        // timestamp_32k gives Timestamp32k.
        result += startOfWord ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        startOfWord = false;
    }
    return result;
}

FieldDescription field(int number, std::string name, BaseType type, FieldOptions options)
{
    FieldDescription description;
    description.number = number;
    description.name = std::move(name);
    description.type = type;
    description.scale = options.scale;
    description.offset = options.offset;
    description.units = std::move(options.units);
    description.mainTypeName = std::move(options.mainType);
    // Only rows with units get the base type as main type; an explicit mainType is kept.
    if (!description.units.empty() && description.mainTypeName.empty()) {
        description.mainTypeName = std::string(baseTypeLowerName(type));
    }
    description.subFields = std::move(options.subFields);
    description.className = std::move(options.className);
    return description;
}

// The value is stored / scale - offset: 1000 s becomes 1000000 + 631065600000 = 631066600000 ms.
FieldDescription dateTimeField(int number, std::string name)
{
    return field(
        number,
        std::move(name),
        BaseType::Uint32,
        {.scale = 0.001, .offset = -631065600000.0, .units = "ms", .mainType = "date_time"});
}

FieldDescription timestampField()
{
    // Presetting the class name stops addFields() from deriving one per message.
    auto description = dateTimeField(253, "timestamp");
    description.className = "TimestampField";
    return description;
}

FieldDescription messageIndexField()
{
    return field(254, "message_index", BaseType::Uint16, {.className = "MessageIndexField"});
}

SubField subField(std::string name,
                  BaseType type,
                  std::vector<ReferenceCondition> references,
                  double scale,
                  double offset)
{
    // SubField takes offset before scale, the reverse of the parameters here; both are doubles, so
    // a swap would still compile.
    return SubField{std::move(name), std::move(references), type, offset, scale};
}

} // namespace tavrolo::fit::profile
