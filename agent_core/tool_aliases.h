#pragma once

#include "agent_core/tool_definitions.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavrolo::agent_core {

// The alias and hidden-tool rules. Each follows the current agent configuration at every call:
// its lists when it names any, else the built-in ones.

/// Canonical name to deprecated name.
[[nodiscard]] ToolAliasMap toolDeprecatedAliases();

[[nodiscard]] QSet<QString> deprecatedToolNames();

[[nodiscard]] QSet<QString> hiddenFromModelTools();

/// False for hidden tools and deprecated names.
[[nodiscard]] bool isModelFacingTool(const QString &name);

/// The items whose name is model-facing, in their order.
template<typename Item, typename NameOf>
[[nodiscard]] std::vector<Item> filterModelFacingTools(const std::vector<Item> &items,
                                                       NameOf nameOf)
{
    const QSet<QString> hidden = hiddenFromModelTools();
    const QSet<QString> deprecated = deprecatedToolNames();
    std::vector<Item> kept;
    for (const Item &item : items) {
        const QString name = nameOf(item);
        if (!hidden.contains(name) && !deprecated.contains(name))
            kept.push_back(item);
    }
    return kept;
}

/// The canonical name under the current aliases; an unknown name comes back unchanged.
[[nodiscard]] QString toCanonicalToolName(const QString &name);

/// The canonical name under the given aliases.
[[nodiscard]] QString toCanonicalToolName(const QString &name, const ToolAliasMap &aliases);

/// The names a handler or script function is made under: the name, then its deprecated alias
/// when the name is canonical and has one.
[[nodiscard]] QStringList wrapperNamesFor(const QString &name);

} // namespace tavrolo::agent_core
