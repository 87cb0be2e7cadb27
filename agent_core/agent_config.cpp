#include "agent_core/agent_config.h"

#include "agent_core/internal/strict_json.h"
#include "common/json_array_of.h"

namespace tavrolo::agent_core {

using nlohmann::ordered_json;
using namespace internal;

namespace {

// The key to read: the written one when present, else the older spelling.
const char *eitherKey(const ordered_json &json, const char *written, const char *older)
{
    return member(json, written) ? written : older;
}

const ordered_json &requiredMember(const ordered_json &json, const char *key)
{
    const ordered_json *value = member(json, key);
    if (!value)
        reject(std::string("'") + key + "' is required");
    return *value;
}

const ordered_json &requiredObject(const ordered_json &json, const char *key)
{
    const ordered_json &value = requiredMember(json, key);
    if (!value.is_object())
        reject(std::string("'") + key + "' must be an object");
    return value;
}

} // namespace

PromptModules PromptModules::fromJson(const ordered_json &json)
{
    PromptModules modules;
    const ordered_json *core = member(json, "core");
    if (core && core->is_object()) {
        modules.core = {text(*core, "minimal"), text(*core, "full")};
    } else {
        modules.core = {text(json, "core_minimal"), text(json, "core_full")};
    }
    modules.toolCalling = text(json, "tool_calling");
    modules.queryRules = text(json, "query_rules");
    modules.widgetEmbed = text(json, "widget_embed");
    modules.intentRules = textMap(json, "intent_rules");
    modules.metricKeys = textList(json, eitherKey(json, "metricKeys", "metric_reference_keys"));
    modules.widgetGenerate = text(json, "widget_generate");
    modules.widgetCopy = text(json, "widget_copy");
    modules.metricsCatalog = text(json, eitherKey(json, "metricsCatalog", "metrics_catalog"));
    modules.intentInstructions =
        textMap(json, eitherKey(json, "intentInstructions", "intent_instructions"));
    modules.runCodeGuide = text(json, "run_code_guide");
    modules.planning = text(json, "planning");
    return modules;
}

ordered_json PromptModules::toJson() const
{
    using internal::toJson;
    return ordered_json{
        {"core", {{"minimal", core.minimal.toStdString()}, {"full", core.full.toStdString()}}},
        {"tool_calling", toolCalling.toStdString()},
        {"query_rules", queryRules.toStdString()},
        {"widget_embed", widgetEmbed.toStdString()},
        {"intent_rules", toJson(intentRules)},
        {"metricKeys", toJson(metricKeys)},
        {"widget_generate", widgetGenerate.toStdString()},
        {"widget_copy", widgetCopy.toStdString()},
        {"metricsCatalog", metricsCatalog.toStdString()},
        {"intentInstructions", toJson(intentInstructions)},
        {"run_code_guide", runCodeGuide.toStdString()},
        {"planning", planning.toStdString()}};
}

ClassificationEnumValues ClassificationEnumValues::fromJson(const ordered_json &json)
{
    return ClassificationEnumValues{textList(json, "complexity"),
                                    textList(json, eitherKey(json, "intentType", "intent_type")),
                                    textList(json, "prompt_modules"),
                                    textList(json, "model_tier")};
}

ordered_json ClassificationEnumValues::toJson() const
{
    using internal::toJson;
    return ordered_json{{"complexity", toJson(complexity)},
                        {"intentType", toJson(intentType)},
                        {"prompt_modules", toJson(promptModules)},
                        {"model_tier", toJson(modelTier)}};
}

ClassificationConfig ClassificationConfig::defaults()
{
    return {};
}

ClassificationConfig ClassificationConfig::fromJson(const ordered_json &json)
{
    ClassificationConfig config;
    config.prompt = text(json, eitherKey(json, "prompt", "promptTemplate"));
    if (auto values = strictObject(json, eitherKey(json, "enumValues", "enums")))
        config.enumValues = ClassificationEnumValues::fromJson(*values);
    return config;
}

ordered_json ClassificationConfig::toJson() const
{
    return ordered_json{{"prompt", prompt.toStdString()}, {"enumValues", enumValues.toJson()}};
}

ModelTierConfig ModelTierConfig::fromJson(const ordered_json &json)
{
    return ModelTierConfig{text(json, "tier"),
                           text(json, "complexity"),
                           text(json, "provider"),
                           text(json, "model"),
                           integer(json, "contextLimit"),
                           integer(json, "reasoningBudgetTokens")};
}

ordered_json ModelTierConfig::toJson() const
{
    return ordered_json{{"tier", tier.toStdString()},
                        {"complexity", complexity.toStdString()},
                        {"provider", provider.toStdString()},
                        {"model", model.toStdString()},
                        {"contextLimit", contextLimit},
                        {"reasoningBudgetTokens", reasoningBudgetTokens}};
}

ModelTiersConfig ModelTiersConfig::fromJson(const ordered_json &json)
{
    ModelTiersConfig config;
    for (const auto &[name, tier] : json.items()) {
        if (!tier.is_object())
            reject("'modelTiers' values must be objects");
        config.tiers.emplace_back(QString::fromStdString(name), ModelTierConfig::fromJson(tier));
    }
    return config;
}

ordered_json ModelTiersConfig::toJson() const
{
    ordered_json json = ordered_json::object();
    for (const auto &[name, tier] : tiers)
        json[name.toStdString()] = tier.toJson();
    return json;
}

AgentConfig AgentConfig::fromJson(const ordered_json &json)
{
    if (!json.is_object())
        reject("the document must be an object");
    AgentConfig config;
    const ordered_json &version = requiredMember(json, "version");
    config.version = textItem(version, "version");
    config.promptModules = PromptModules::fromJson(requiredObject(json, "promptModules"));
    config.classification = ClassificationConfig::fromJson(requiredObject(json, "classification"));
    config.modelTiers = ModelTiersConfig::fromJson(requiredObject(json, "modelTiers"));
    const ordered_json &rules = requiredMember(json, "confirmationRules");
    if (!rules.is_array())
        reject("'confirmationRules' must be a list");
    for (const ordered_json &rule : rules) {
        if (!rule.is_object())
            reject("'confirmationRules' items must be objects");
        config.confirmationRules.push_back(ConfirmationRule::fromJson(rule));
    }
    config.tools = ToolConfig::fromJson(requiredObject(json, "tools"));
    return config;
}

ordered_json AgentConfig::toJson() const
{
    return ordered_json{
        {"version", version.toStdString()},
        {"promptModules", promptModules.toJson()},
        {"classification", classification.toJson()},
        {"modelTiers", modelTiers.toJson()},
        {"confirmationRules",
         common::jsonArrayOf<ordered_json>(confirmationRules, &ConfirmationRule::toJson)},
        {"tools", tools.toJson()}};
}

} // namespace tavrolo::agent_core
