#pragma once

#include "agent_core/llm_messages.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrolo::agent_core {

/// The built-in tools with their input schemas, in catalogue order; a new list at every call.
/// Used when the agent configuration brings no tool schemas of its own.
[[nodiscard]] std::vector<LLMToolDefinition> getToolDefinitions();

/// A tool's current name and the older name models and scripts may still use for it.
struct ToolAlias
{
    QString canonical;
    QString deprecated;

    bool operator==(const ToolAlias &) const = default;
};

/// Aliases in their order; a canonical name appears at most once.
using ToolAliasMap = std::vector<ToolAlias>;

/// The built-in aliases, used while the configuration names none.
[[nodiscard]] const ToolAliasMap &builtInToolAliases();

/// The built-in tools the model never sees, used while the configuration hides none.
[[nodiscard]] const QStringList &builtInHiddenTools();

/// The short description the model reads in place of the tool's own, when there is one.
[[nodiscard]] std::optional<QString> shortToolDescription(const QString &toolName);

} // namespace tavrolo::agent_core
