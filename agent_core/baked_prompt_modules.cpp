#include "agent_core/baked_prompt_modules.h"

#include "agent_core/prompt/prompt_texts.h"

namespace tavrolo::agent_core {

// The baked-in document carries the builder's own texts of the same role, so a build without a
// fetched configuration prompts as one with the baked-in document.

QString bakedCorePromptModule()
{
    return builtInPromptText(PromptText::core);
}

QString bakedToolCallingPromptModule()
{
    return builtInPromptText(PromptText::toolCalling);
}

QString bakedQueryRulesPromptModule()
{
    return builtInPromptText(PromptText::queryRules);
}

} // namespace tavrolo::agent_core
