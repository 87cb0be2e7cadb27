/*
 * Works out what kinds of request a turn contains and writes the matching rule lines for the
 * prompt. detectIntentRuleKinds collects the kinds from the offered tools or from keywords, and
 * intentRulesText turns them into text. Both keep the order in which kinds were found, and addOnce
 * keeps a kind from appearing twice.
 */
#include "agent_core/prompt/prompt_intents.h"

#include "agent_core/prompt/prompt_texts.h"
#include "agent_core/query_classifier.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace tavrolo::agent_core {

namespace {

constexpr std::array<std::pair<const char *, const char *>, 5> moduleKinds{{
    {"widgets", "visualization"},
    {"training", "training_management"},
    {"schedule", "schedule_management"},
    {"schedule_management", "schedule_management"},
    {"analysis", "analysis"},
}};

void addOnce(QStringList &kinds, const char *kind)
{
    if (!kinds.contains(QLatin1String(kind)))
        kinds.append(QString::fromLatin1(kind));
}

// Looks at the tools on offer, not at the request. A tool missing from the map, or mapped to a
// module that moduleKinds does not list, adds nothing.
void addFromModuleMap(QStringList &kinds,
                      const std::vector<PromptToolInfo> &tools,
                      const std::map<QString, QString> &moduleMap)
{
    for (const PromptToolInfo &tool : tools) {
        const auto module = moduleMap.find(tool.name);
        if (module == moduleMap.end())
            continue;
        for (const auto &[name, kind] : moduleKinds) {
            if (module->second == QLatin1String(name))
                addOnce(kinds, kind);
        }
    }
}

void addFromKeywords(QStringList &kinds, const QString &requestText)
{
    if (requestText.trimmed().isEmpty())
        return;
    // The keywords are written in lower case, so the text is lowered to match. "Chart my training
    // plan" gives visualization, then training_management.
    const QString lower = requestText.toLower();
    if (isVisualizationRequest(requestText))
        addOnce(kinds, "visualization");
    if (containsAnyOf(lower, {"template", "workout plan", "training plan"}))
        addOnce(kinds, "training_management");
    if (containsAnyOf(lower, {"schedule", "calendar", "planned session", "calendar item"}))
        addOnce(kinds, "schedule_management");
    if (containsAnyOf(lower, {"calculate", "compute", "correlation", "aggregate"}))
        addOnce(kinds, "analysis");
}

} // namespace

bool isVisualizationRequest(const QString &requestText)
{
    const QString trimmed = requestText.trimmed();
    // The stem "visualiz" covers both "visualize" and "visualization".
    return !trimmed.isEmpty()
           && containsAnyOf(trimmed.toLower(), {"graph", "chart", "plot", "visualiz", "widget"});
}

std::optional<QStringList> detectIntentRuleKinds(const QString &requestText,
                                                 const std::vector<PromptToolInfo> &tools,
                                                 const PromptConfig *config)
{
    QStringList kinds;
    // A non-empty module map replaces the keyword search entirely, even when none of the offered
    // tools is in it.
    if (config && !config->toolModuleMap.empty())
        addFromModuleMap(kinds, tools, config->toolModuleMap);
    else
        addFromKeywords(kinds, requestText);
    // Lets the wording ask for a visualization on the module-map path too; after the keyword path
    // it changes nothing, as the kind is already there.
    if (isVisualizationRequest(requestText))
        addOnce(kinds, "visualization");
    if (kinds.isEmpty())
        return std::nullopt;
    return kinds;
}

QString intentRulesText(const QStringList &kinds, const PromptConfig *config)
{
    const bool configured = config && !config->intentRules.empty();
    QStringList rules;
    for (const QString &kind : kinds) {
        if (configured) {
            // The choice is made for each kind, so configured and built-in lines can mix. A
            // configured line is used even when its text is empty; a kind with neither line is
            // skipped.
            if (const auto rule = config->intentRules.find(kind);
                rule != config->intentRules.end()) {
                rules.append(rule->second);
                continue;
            }
        }
        if (auto rule = builtInIntentRule(kind))
            rules.append(std::move(*rule));
    }
    // With no rule lines the heading is left out as well, and the builder adds no section for an
    // empty text.
    if (rules.isEmpty())
        return {};
    return QStringLiteral("## Request-specific rules\n") + rules.join(QLatin1Char('\n'));
}

} // namespace tavrolo::agent_core
