/*
 * Copies the parts of the agent configuration that the prompt needs into a flat PromptConfig,
 * turning its pair lists into maps.
 */
#include "agent_core/prompt/prompt_config.h"

#include "agent_core/agent_config.h"

namespace tavrolo::agent_core {

namespace {

std::map<QString, QString> textMap(const std::vector<std::pair<QString, QString>> &entries)
{
    std::map<QString, QString> map;
    // try_emplace leaves an existing key alone, so of ("a", "x") and ("a", "y") the text "x"
    // stays.
    for (const auto &[key, text] : entries)
        map.try_emplace(key, text);
    return map;
}

} // namespace

PromptConfig promptConfigFrom(const AgentConfig &config)
{
    const PromptModules &modules = config.promptModules;
    // Values are matched to fields by position. Neighbouring fields share a type, so a swapped
    // pair would still compile; keep this order equal to the struct's.
    return PromptConfig{modules.core.minimal,
                        modules.toolCalling,
                        modules.queryRules,
                        modules.widgetEmbed,
                        modules.runCodeGuide,
                        modules.planning,
                        textMap(modules.intentRules),
                        modules.metricKeys,
                        textMap(config.tools.moduleMap)};
}

} // namespace tavrolo::agent_core
