#pragma once

#include "agent_core/agent_tool_config.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>
#include <vector>

namespace tavrolo::agent_core {

// The agent configuration: what can change without a release (prompt texts, tool schemas and
// names, confirmation rules, classification and model tiers). Immutable values; fromJson reads
// as strictly as the document's form says and throws AgentConfigFormatError, repairing nothing.

class AgentConfigFormatError final : public std::runtime_error
{
public:
    explicit AgentConfigFormatError(const std::string &why)
        : std::runtime_error("Invalid agent configuration: " + why)
    {}
};

using ConfigTextMap = std::vector<std::pair<QString, QString>>;

struct CorePromptModules
{
    QString minimal;
    QString full;

    bool operator==(const CorePromptModules &) const = default;
};

struct PromptModules
{
    CorePromptModules core;
    QString toolCalling;
    QString queryRules;
    QString widgetEmbed;
    ConfigTextMap intentRules;
    QStringList metricKeys;
    QString widgetGenerate;
    QString widgetCopy;
    QString metricsCatalog;
    ConfigTextMap intentInstructions;
    QString runCodeGuide;
    QString planning;

    [[nodiscard]] static PromptModules fromJson(const nlohmann::ordered_json &json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    bool operator==(const PromptModules &) const = default;
};

struct ClassificationEnumValues
{
    QStringList complexity;
    QStringList intentType;
    QStringList promptModules;
    QStringList modelTier;

    [[nodiscard]] static ClassificationEnumValues fromJson(const nlohmann::ordered_json &json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    bool operator==(const ClassificationEnumValues &) const = default;
};

struct ClassificationConfig
{
    QString prompt;
    ClassificationEnumValues enumValues;

    [[nodiscard]] static ClassificationConfig defaults();
    [[nodiscard]] static ClassificationConfig fromJson(const nlohmann::ordered_json &json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    bool operator==(const ClassificationConfig &) const = default;
};

struct ModelTierConfig
{
    QString tier;
    QString complexity;
    QString provider;
    QString model;
    int contextLimit = 0;
    int reasoningBudgetTokens = 0;

    [[nodiscard]] static ModelTierConfig fromJson(const nlohmann::ordered_json &json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    bool operator==(const ModelTierConfig &) const = default;
};

struct ModelTiersConfig
{
    std::vector<std::pair<QString, ModelTierConfig>> tiers;

    [[nodiscard]] static ModelTiersConfig fromJson(const nlohmann::ordered_json &json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    bool operator==(const ModelTiersConfig &) const = default;
};

struct AgentConfig
{
    QString version;
    PromptModules promptModules;
    ClassificationConfig classification;
    ModelTiersConfig modelTiers;
    std::vector<ConfirmationRule> confirmationRules;
    ToolConfig tools;

    /// The baked-in document, used until the cache or the backend supplies one.
    [[nodiscard]] static AgentConfig defaults();
    [[nodiscard]] static AgentConfig fromJson(const nlohmann::ordered_json &json);
    /// The six keys in their order; fromJson of it gives an equal document.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    bool operator==(const AgentConfig &) const = default;
};

} // namespace tavrolo::agent_core
