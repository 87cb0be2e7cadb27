#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::agent_core {

/// A tool's input schema: always an object with its parameters in definition order.
struct MCPToolSchema
{
    QString type = QStringLiteral("object");
    nlohmann::ordered_json properties = nlohmann::ordered_json::object();
    std::optional<QStringList> required;

    /// Made from a JSON-schema object: its "properties" when a map, its "required" items as text.
    [[nodiscard]] static MCPToolSchema fromParameters(const nlohmann::ordered_json &parameters);
    /// "type", "properties" and, only when there is a required list, "required".
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    bool operator==(const MCPToolSchema &) const = default;
};

/// One entry of the agent's tool catalogue.
struct MCPTool
{
    QString name;
    QString description;
    MCPToolSchema inputSchema;

    /// "name", "description" and "inputSchema", in that order.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    bool operator==(const MCPTool &) const = default;
};

} // namespace tavrolo::agent_core
