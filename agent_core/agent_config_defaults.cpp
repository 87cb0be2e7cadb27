#include "agent_core/agent_config.h"
#include "agent_core/baked_prompt_modules.h"
#include "agent_core/confirmation_floor.h"

namespace tavrolo::agent_core {

AgentConfig AgentConfig::defaults()
{
    AgentConfig config;
    config.version = QStringLiteral("baked-in-defaults");
    const QString core = bakedCorePromptModule();
    config.promptModules.core = CorePromptModules{core, core};
    config.promptModules.toolCalling = bakedToolCallingPromptModule();
    config.promptModules.queryRules = bakedQueryRulesPromptModule();
    config.classification = ClassificationConfig::defaults();
    config.confirmationRules = {bakedCreateTemplatesRule()};
    config.tools = ToolConfig::defaults();
    return config;
}

} // namespace tavrolo::agent_core
