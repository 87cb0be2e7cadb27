/*
 * Rewrites tool definitions for a small on-device model. toOnDeviceTools filters the catalogue and
 * passes each remaining tool's schema to convertSchema, which rebuilds it property by property.
 * The flag picks the rule for a property: simplified flattens lists and objects to text,
 * arraysKept does so just where objects nest.
 */
#include "agent_core/tool_schema_converter.h"

#include "agent_core/tool_aliases.h"
#include "agent_core/tool_definitions.h"
#include "common/json_member.h"

#include <algorithm>

namespace tavrolo::agent_core {

using nlohmann::ordered_json;

namespace {

// A type given as a list, such as ["string", "null"], matches nothing here, so such a property is
// passed on unchanged.
bool hasType(const ordered_json &schema, const char *type)
{
    const auto *found = common::jsonMember(schema, "type");
    return found && found->is_string() && *found == type;
}

bool isArrayOfObjects(const ordered_json &schema)
{
    if (!hasType(schema, "array"))
        return false;
    const auto *items = common::jsonMember(schema, "items");
    return items && items->is_object() && hasType(*items, "object");
}

// Simple: no property is itself an object or an array of objects.
bool isSimpleObject(const ordered_json &schema)
{
    const auto *properties = common::jsonMember(schema, "properties");
    if (!properties || !properties->is_object())
        return true;
    return std::none_of(properties->begin(), properties->end(), [](const ordered_json &property) {
        return property.is_object() && (hasType(property, "object") || isArrayOfObjects(property));
    });
}

// The property's own description survives the change of type; the fallback is used when it has
// none or one that is no text.
ordered_json
withDescription(ordered_json converted, const ordered_json &property, const std::string &fallback)
{
    const auto description = property.find("description");
    converted["description"] = description != property.end() && description->is_string()
                                   ? description->get<std::string>()
                                   : fallback;
    return converted;
}

// An array ids without a description becomes {"type": "string", "description": "Comma-separated
// ids"}; its items schema is dropped.
ordered_json simplified(const std::string &name, const ordered_json &property)
{
    if (!hasType(property, "array") && !hasType(property, "object"))
        return property;
    return withDescription(ordered_json{{"type", "string"}}, property, "Comma-separated " + name);
}

ordered_json arraysKept(const ordered_json &property)
{
    // isArrayOfObjects has to be asked first: it makes sure that items exists before at reads it.
    // An array of flat objects falls through and stays as it is.
    if (isArrayOfObjects(property) && !isSimpleObject(property.at("items"))) {
        return withDescription(ordered_json{{"type", "array"}, {"items", {{"type", "string"}}}},
                               property,
                               "Array of strings");
    }
    if (hasType(property, "object") && !isSimpleObject(property))
        return withDescription(ordered_json{{"type", "string"}}, property, "JSON object as string");
    return property;
}

bool isRequired(const ordered_json &schema, const std::string &name)
{
    const auto *required = common::jsonMember(schema, "required");
    if (!required || !required->is_array())
        return false;
    return std::find(required->begin(), required->end(), name) != required->end();
}

} // namespace

// Builds a new schema from type, properties and required; other top-level keywords are not carried
// over.
ordered_json ToolSchemaConverter::convertSchema(const ordered_json &schema,
                                                bool simplifyToolSchemas)
{
    const auto *properties = common::jsonMember(schema, "properties");
    if (!properties || !properties->is_object())
        return ordered_json{{"type", "object"}};

    ordered_json converted = ordered_json::object();
    ordered_json required = ordered_json::array();
    for (const auto &[name, property] : properties->items()) {
        if (!property.is_object())
            continue;
        converted[name] = simplifyToolSchemas ? simplified(name, property) : arraysKept(property);
        // Runs after the skip above, so required names no property that was left out. It follows
        // the order of the properties: with a and b declared, ["b", "x", "a"] becomes ["a", "b"].
        if (isRequired(schema, name))
            required.push_back(name);
    }
    ordered_json result{{"type", "object"}, {"properties", std::move(converted)}};
    if (!required.empty())
        result["required"] = std::move(required);
    return result;
}

std::vector<LLMToolDefinition>
ToolSchemaConverter::toOnDeviceTools(const std::vector<MCPTool> &tools, bool simplifyToolSchemas)
{
    std::vector<LLMToolDefinition> definitions;
    for (const MCPTool &tool :
         filterModelFacingTools(tools, [](const MCPTool &each) { return each.name; })) {
        // A short description, where one exists, replaces the catalogue's.
        definitions.push_back(
            LLMToolDefinition{tool.name,
                              shortToolDescription(tool.name).value_or(tool.description),
                              convertSchema(tool.inputSchema.toJson(), simplifyToolSchemas)});
    }
    return definitions;
}

} // namespace tavrolo::agent_core
