/*
 * Turns the tool and confirmation parts of a configuration document into values and back into
 * JSON. Reading goes through small helpers that differ in how strict they are: a malformed schema
 * or keyword list rejects the document, while unusable module entries are dropped. Two sections
 * can also be read under a second key. Writing uses one key per section, so a value read from the
 * second key comes back under the first.
 */
#include "agent_core/agent_tool_config.h"

#include "agent_core/internal/strict_json.h"
#include "common/json_array_of.h"

namespace tavrolo::agent_core {

using nlohmann::ordered_json;
using namespace internal;

namespace {

// A list of prompt-module names stands for the client module of its first recognised name.
std::optional<QString> clientModuleOf(const ordered_json &value)
{
    // A string is taken as it stands, known or not; only the empty one counts as none.
    if (value.is_string()) {
        const QString name = QString::fromStdString(value.get<std::string>());
        return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    }
    if (!value.is_array())
        return std::nullopt;
    static const std::pair<const char *, const char *> modules[] = {
        {"widget", "widgets"},
        {"training", "training"},
        {"schedule", "schedule_management"},
        {"performance", "analysis"},
        {"coaching", "analysis"},
        {"recovery", "analysis"},
    };
    // The order of the list decides, not that of the table: ["schedule", "coaching"] gives
    // schedule_management, and ["coaching", "schedule"] gives analysis. Unrecognised names and
    // items that are not text are passed over.
    for (const ordered_json &item : value) {
        if (!item.is_string())
            continue;
        for (const auto &[promptModule, clientModule] : modules) {
            if (item == promptModule)
                return QString::fromUtf8(clientModule);
        }
    }
    return std::nullopt;
}

std::vector<std::pair<QString, QString>> moduleMapOf(const ordered_json &json)
{
    std::vector<std::pair<QString, QString>> map;
    const ordered_json *value = member(json, "moduleMap");
    if (!value || !value->is_object())
        return map;
    for (const auto &[tool, module] : value->items()) {
        // A tool whose value names no client module is left out of the map instead of failing the
        // whole document.
        if (auto clientModule = clientModuleOf(module))
            map.emplace_back(QString::fromStdString(tool), *clientModule);
    }
    return map;
}

std::vector<std::pair<QString, QStringList>> keywordsOf(const ordered_json &json)
{
    // The key is settled before its value is looked at: when bm25Keywords is found but is not an
    // object, the result is empty and keywords is not tried.
    const char *key = member(json, "bm25Keywords") ? "bm25Keywords" : "keywords";
    std::vector<std::pair<QString, QStringList>> keywords;
    const ordered_json *value = member(json, key);
    if (!value || !value->is_object())
        return keywords;
    for (const auto &[tool, words] : value->items()) {
        // Inside the object the reading is strict, and the error names whichever key was used.
        if (!words.is_array())
            reject(std::string("'") + key + "' values must be lists of text");
        QStringList list;
        for (const ordered_json &word : words)
            list.append(textItem(word, key));
        keywords.emplace_back(QString::fromStdString(tool), list);
    }
    return keywords;
}

std::vector<ToolSchemaDefinition> schemasOf(const ordered_json &json)
{
    std::vector<ToolSchemaDefinition> schemas;
    const ordered_json *value = member(json, "schemas");
    // An absent list is fine and gives no schemas; from here on a wrong shape is an error.
    if (!value)
        return schemas;
    if (!value->is_array())
        reject("'schemas' must be a list");
    for (const ordered_json &item : *value) {
        if (!item.is_object())
            reject("'schemas' items must be objects");
        schemas.push_back(ToolSchemaDefinition::fromJson(item));
    }
    return schemas;
}

} // namespace

ToolSchemaDefinition ToolSchemaDefinition::fromJson(const ordered_json &json)
{
    ToolSchemaDefinition schema;
    schema.name = text(json, "name");
    schema.backendName = optionalText(json, "backendName");
    schema.description = text(json, "description");
    schema.parameters = looseObject(json, "parameters");
    return schema;
}

ordered_json ToolSchemaDefinition::toJson() const
{
    ordered_json json{{"name", name.toStdString()}};
    // Left out when absent, unlike the optional fields of ConfirmationRule, which are written as
    // null.
    if (backendName)
        json["backendName"] = backendName->toStdString();
    json["description"] = description.toStdString();
    json["parameters"] = parameters;
    return json;
}

// The backend name is not carried over into the definition.
LLMToolDefinition ToolSchemaDefinition::toDefinition() const
{
    return LLMToolDefinition{name, description, parameters};
}

ToolConfig ToolConfig::defaults()
{
    ToolConfig config;
    for (const LLMToolDefinition &tool : getToolDefinitions())
        config.schemas.push_back(
            ToolSchemaDefinition{tool.name, std::nullopt, tool.description, tool.parameters});
    return config;
}

ToolConfig ToolConfig::fromJson(const ordered_json &json)
{
    ToolConfig config;
    config.schemas = schemasOf(json);
    // The key of each entry is the canonical name and its value the deprecated one.
    for (auto &[canonical, deprecated] : textMap(json, "aliases"))
        config.aliases.push_back(ToolAlias{canonical, deprecated});
    config.bm25Keywords = keywordsOf(json);
    config.pinnedTools = textList(json, "pinnedTools");
    // hiddenFromModel is read only when hiddenTools is absent; the two lists are not merged.
    config.hiddenTools =
        textList(json, member(json, "hiddenTools") ? "hiddenTools" : "hiddenFromModel");
    config.moduleMap = moduleMapOf(json);
    return config;
}

ordered_json ToolConfig::toJson() const
{
    // Keyed by canonical name, the same direction fromJson reads.
    ordered_json aliasMap = ordered_json::object();
    for (const ToolAlias &alias : aliases)
        aliasMap[alias.canonical.toStdString()] = alias.deprecated.toStdString();
    ordered_json keywords = ordered_json::object();
    for (const auto &[tool, words] : bm25Keywords)
        keywords[tool.toStdString()] = internal::toJson(words);
    // ordered_json keeps the keys in this order. A module given as a list was reduced to one name
    // when read, so ["coaching"] is written back as "analysis".
    return ordered_json{
        {"schemas", common::jsonArrayOf<ordered_json>(schemas, &ToolSchemaDefinition::toJson)},
        {"aliases", std::move(aliasMap)},
        {"bm25Keywords", std::move(keywords)},
        {"pinnedTools", internal::toJson(pinnedTools)},
        {"hiddenTools", internal::toJson(hiddenTools)},
        {"moduleMap", internal::toJson(moduleMap)}};
}

ConfirmationRule ConfirmationRule::fromJson(const ordered_json &json)
{
    // Only intentType and prompt are plain strings in the rule; each other field goes through
    // optionalText and may stay empty.
    ConfirmationRule rule;
    rule.intentType = text(json, "intentType");
    rule.toolName = optionalText(json, "toolName");
    rule.purpose = optionalText(json, "purpose");
    rule.prompt = text(json, "prompt");
    rule.confirmOptionId = optionalText(json, "confirmOptionId");
    rule.confirmLabel = optionalText(json, "confirmLabel");
    rule.confirmDescription = optionalText(json, "confirmDescription");
    rule.cancelOptionId = optionalText(json, "cancelOptionId");
    rule.cancelLabel = optionalText(json, "cancelLabel");
    rule.cancelDescription = optionalText(json, "cancelDescription");
    rule.matchesInputPattern = optionalText(json, "matchesInputPattern");
    return rule;
}

// Inside this method the name toJson finds the member and hides the free functions, so the using
// declaration is needed for the calls below.
ordered_json ConfirmationRule::toJson() const
{
    using internal::toJson;
    return ordered_json{{"intentType", intentType.toStdString()},
                        {"toolName", toJson(toolName)},
                        {"purpose", toJson(purpose)},
                        {"prompt", prompt.toStdString()},
                        {"confirmOptionId", toJson(confirmOptionId)},
                        {"confirmLabel", toJson(confirmLabel)},
                        {"confirmDescription", toJson(confirmDescription)},
                        {"cancelOptionId", toJson(cancelOptionId)},
                        {"cancelLabel", toJson(cancelLabel)},
                        {"cancelDescription", toJson(cancelDescription)},
                        {"matchesInputPattern", toJson(matchesInputPattern)}};
}

} // namespace tavrolo::agent_core
