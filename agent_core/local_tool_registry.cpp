/*
 * Builds the list of tools offered to the agent and keeps it until told to drop it. When the cache
 * is empty, getAllTools calls buildCatalogue, which takes the configured schemas or, if there are
 * none, the built-in ones, makes sure get_skill is among them and then adds copies under canonical
 * names. Aliases come last because they are looked up in the list gathered so far.
 */
#include "agent_core/local_tool_registry.h"

#include "agent_core/internal/configured_tools.h"
#include "agent_core/tool_aliases.h"
#include "agent_core/tool_definitions.h"

#include <algorithm>
#include <stdexcept>

namespace tavrolo::agent_core {

namespace {

// Keeps insertion order; a name added again replaces its entry in place.
class ToolsByName
{
public:
    void add(MCPTool tool)
    {
        if (MCPTool *existing = find(tool.name)) {
            *existing = std::move(tool);
            return;
        }
        m_tools.push_back(std::move(tool));
    }

    // The pointer leads into m_tools, so it holds only until the next add, which may reallocate
    // the vector, or until take.
    MCPTool *find(const QString &name)
    {
        const auto it = std::find_if(
            m_tools.begin(), m_tools.end(), [&](const MCPTool &tool) { return tool.name == name; });
        return it == m_tools.end() ? nullptr : &*it;
    }

    std::vector<MCPTool> take() { return std::move(m_tools); }

private:
    std::vector<MCPTool> m_tools;
};

MCPTool toolFrom(const LLMToolDefinition &definition)
{
    return MCPTool{definition.name,
                   definition.description,
                   MCPToolSchema::fromParameters(definition.parameters)};
}

std::vector<MCPTool> buildCatalogue()
{
    std::vector<LLMToolDefinition> definitions = internal::configuredToolSchemas();
    const std::vector<LLMToolDefinition> builtIn = getToolDefinitions();
    if (definitions.empty())
        definitions = builtIn;

    ToolsByName tools;
    for (const LLMToolDefinition &definition : definitions)
        tools.add(toolFrom(definition));

    // Skills are always on offer, whatever the configured schemas list.
    if (!tools.find(QStringLiteral("get_skill"))) {
        const auto skill = std::find_if(builtIn.begin(), builtIn.end(), [](const auto &tool) {
            return tool.name == QStringLiteral("get_skill");
        });
        if (skill == builtIn.end())
            throw std::logic_error("get_skill schema missing");
        tools.add(toolFrom(*skill));
    }

    for (const ToolAlias &alias : toolDeprecatedAliases()) {
        const MCPTool *deprecated = tools.find(alias.deprecated);
        // A tool already listed under the canonical name wins over a copy. The deprecated entry
        // stays in the list either way.
        if (!deprecated || tools.find(alias.canonical))
            continue;
        // Copied before add, because a growing vector would leave deprecated dangling.
        MCPTool copy = *deprecated;
        copy.name = alias.canonical;
        tools.add(std::move(copy));
    }
    return tools.take();
}

} // namespace

std::vector<MCPTool> LocalToolRegistry::getAllTools()
{
    // If building throws, the cache stays empty and the next call builds again.
    if (!m_cache)
        m_cache = buildCatalogue();
    return *m_cache;
}

void LocalToolRegistry::invalidateCache()
{
    m_cache.reset();
}

} // namespace tavrolo::agent_core
