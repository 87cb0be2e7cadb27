#pragma once

#include "agent_core/tool_definitions.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::agent_core {

// The tool and confirmation parts of the agent configuration. Immutable values: made by fromJson
// or defaults, never changed after. fromJson throws AgentConfigFormatError.

/// One tool as the configuration defines it.
struct ToolSchemaDefinition
{
    QString name;
    std::optional<QString> backendName;
    QString description;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();

    [[nodiscard]] static ToolSchemaDefinition fromJson(const nlohmann::ordered_json &json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] LLMToolDefinition toDefinition() const;

    bool operator==(const ToolSchemaDefinition &) const = default;
};

struct ToolConfig
{
    std::vector<ToolSchemaDefinition> schemas;
    /// Canonical name to deprecated name.
    ToolAliasMap aliases;
    std::vector<std::pair<QString, QStringList>> bm25Keywords;
    QStringList pinnedTools;
    QStringList hiddenTools;
    /// Tool name to the client module its prompt text belongs to.
    std::vector<std::pair<QString, QString>> moduleMap;

    /// One schema per built-in tool, everything else empty.
    [[nodiscard]] static ToolConfig defaults();
    [[nodiscard]] static ToolConfig fromJson(const nlohmann::ordered_json &json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    bool operator==(const ToolConfig &) const = default;
};

/// When a tool call needs the user's approval first, and what the request says.
struct ConfirmationRule
{
    QString intentType;
    /// A rule without one never matches.
    std::optional<QString> toolName;
    /// The intent type stands in when absent.
    std::optional<QString> purpose;
    QString prompt;
    std::optional<QString> confirmOptionId;
    std::optional<QString> confirmLabel;
    std::optional<QString> confirmDescription;
    std::optional<QString> cancelOptionId;
    std::optional<QString> cancelLabel;
    std::optional<QString> cancelDescription;
    /// A regular expression over the user's message; every call matches when absent.
    std::optional<QString> matchesInputPattern;

    [[nodiscard]] static ConfirmationRule fromJson(const nlohmann::ordered_json &json);
    /// All eleven keys, absent ones as null.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    bool operator==(const ConfirmationRule &) const = default;
};

} // namespace tavrolo::agent_core
