#include "local_agent_core/baked_prompt_modules.h"

namespace tavrolo::agent_core {

namespace {

// The texts of the three baked-in modules the prompt builder reads (identity and behaviour;
// tool calling with the metric reference and date ranges; query rules). Markdown with "##"
// headings, since the prompt is trimmed at those. Empty until written: the prompt builder then
// uses its own texts of the same role.
constexpr const char *corePromptModuleText = "";
constexpr const char *toolCallingPromptModuleText = "";
constexpr const char *queryRulesPromptModuleText = "";

} // namespace

QString bakedCorePromptModule()
{
    return QString::fromUtf8(corePromptModuleText);
}

QString bakedToolCallingPromptModule()
{
    return QString::fromUtf8(toolCallingPromptModuleText);
}

QString bakedQueryRulesPromptModule()
{
    return QString::fromUtf8(queryRulesPromptModuleText);
}

} // namespace tavrolo::agent_core
