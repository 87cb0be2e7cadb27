/*
 * Translates between canonical and deprecated tool names and decides which tools the model may
 * see. The lists are fetched anew at each call, so a changed configuration takes effect without
 * any cache to clear.
 */
#include "agent_core/tool_aliases.h"

#include "agent_core/internal/configured_tools.h"

namespace tavrolo::agent_core {

ToolAliasMap toolDeprecatedAliases()
{
    // A configured list replaces the built-in one entirely; the two are not merged.
    ToolAliasMap configured = internal::configuredToolAliases();
    if (!configured.empty())
        return configured;
    return builtInToolAliases();
}

QSet<QString> deprecatedToolNames()
{
    QSet<QString> names;
    for (const ToolAlias &alias : toolDeprecatedAliases())
        names.insert(alias.deprecated);
    return names;
}

QSet<QString> hiddenFromModelTools()
{
    const QStringList configured = internal::configuredHiddenTools();
    const QStringList &hidden = configured.isEmpty() ? builtInHiddenTools() : configured;
    return QSet<QString>(hidden.begin(), hidden.end());
}

bool isModelFacingTool(const QString &name)
{
    return !hiddenFromModelTools().contains(name) && !deprecatedToolNames().contains(name);
}

QString toCanonicalToolName(const QString &name)
{
    return toCanonicalToolName(name, toolDeprecatedAliases());
}

QString toCanonicalToolName(const QString &name, const ToolAliasMap &aliases)
{
    // Canonical names are checked over the whole map first, so a name that is canonical in one
    // entry and deprecated in another stays as it is.
    for (const ToolAlias &alias : aliases) {
        if (alias.canonical == name)
            return name;
    }
    for (const ToolAlias &alias : aliases) {
        if (alias.deprecated == name)
            return alias.canonical;
    }
    return name;
}

QStringList wrapperNamesFor(const QString &name)
{
    QStringList names{name};
    for (const ToolAlias &alias : toolDeprecatedAliases()) {
        if (alias.canonical == name) {
            names.append(alias.deprecated);
            // Only the first alias listed for a name is added.
            break;
        }
    }
    return names;
}

} // namespace tavrolo::agent_core
