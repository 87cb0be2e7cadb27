#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrolo::agent_tools {

/// One named parameter of a tool's wrapper function: its name, its type as the program language
/// writes it and whether a call must pass it.
struct ScriptToolParameter
{
    QString name;
    QString type;
    bool required = false;
};

/// A tool that programs call with named parameters.
struct ScriptToolSchema
{
    QString name;
    QString description;
    std::vector<ScriptToolParameter> parameters;
};

/// The tools with named-parameter wrappers, in the order their wrappers are written.
[[nodiscard]] const std::vector<ScriptToolSchema> &namedArgumentTools();

/// The tools whose wrapper takes one argument map, in the order their wrappers are written.
[[nodiscard]] const QStringList &mapArgumentTools();

/// The wrapper functions that programs call tools through, each a line break after it: the
/// named-parameter tools first, each name of `agent_core::wrapperNamesFor` once, then the
/// map-argument tools. Every wrapper passes the name it was called by to `_toolExecutor`. With
/// an allow-list (canonical names) only the tools it names get wrappers.
[[nodiscard]] QString
generateToolWrappers(const std::optional<QSet<QString>> &allowList = std::nullopt);

} // namespace tavrolo::agent_tools
