/*
 * Turns a tool's JSON-schema parameters into the catalogue's own schema form and writes schema and
 * tool back out as JSON. The two toJson methods nest: the tool's output embeds that of its schema.
 */
#include "agent_core/mcp_tool.h"

#include "common/json_array_of.h"

namespace tavrolo::agent_core {

using nlohmann::ordered_json;

namespace {

QString textOf(const ordered_json &value)
{
    // A string goes in without the quotes that dump would add; any other value, such as the number
    // 7, becomes its JSON text "7".
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

} // namespace

MCPToolSchema MCPToolSchema::fromParameters(const ordered_json &parameters)
{
    MCPToolSchema schema;
    if (!parameters.is_object())
        return schema;
    const auto properties = parameters.find("properties");
    if (properties != parameters.end() && properties->is_object())
        schema.properties = *properties;
    const auto required = parameters.find("required");
    // An empty array still sets the list, so toJson writes the key; a missing or non-array value
    // leaves it unset.
    if (required != parameters.end() && required->is_array()) {
        QStringList names;
        for (const ordered_json &item : *required)
            names.append(textOf(item));
        schema.required = names;
    }
    return schema;
}

ordered_json MCPToolSchema::toJson() const
{
    ordered_json json{{"type", type.toStdString()}, {"properties", properties}};
    if (required)
        json["required"] = common::jsonArrayOf<ordered_json>(*required, &QString::toStdString);
    return json;
}

ordered_json MCPTool::toJson() const
{
    return ordered_json{{"name", name.toStdString()},
                        {"description", description.toStdString()},
                        {"inputSchema", inputSchema.toJson()}};
}

} // namespace tavrolo::agent_core
