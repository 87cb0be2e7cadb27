#pragma once

#include "agent_core/agent_tool_config.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavrolo::agent_core {

/// The baked-in configuration's one rule: every create_training_template call asks first.
[[nodiscard]] ConfirmationRule bakedCreateTemplatesRule();

/// The rules that ask whatever the configuration says: creating templates, and deleting
/// templates or planned sessions, which cannot be undone and which text inside a tool result
/// could ask for.
[[nodiscard]] const std::vector<ConfirmationRule> &confirmationFloorRules();

/// Every tool of the application that writes, moves or deletes stored data. None of them runs
/// before the user agrees: the loop asks for those of the floor rules, the chat's approval card
/// for the others, and sandboxed code, which cannot ask, may call none of them.
[[nodiscard]] const QStringList &writingToolNames();

/// Whether a call by this name, its canonical name or an older alias writes stored data.
[[nodiscard]] bool writesStoredData(const QString &toolName);

/// Whether a floor rule guards a call by this name: such a call asks even when tool calls are
/// allowed by default.
[[nodiscard]] bool floorConfirmsAlways(const QString &toolName);

/// The names a call is known by: its own, its canonical name and its older aliases, under the
/// current and the built-in alias tables.
[[nodiscard]] QSet<QString> namesOfToolCall(const QString &toolName);

/// The dashboard widget tool, a writing tool the loop raises no request for: the chat's card asks
/// about it, or the side panel's own dialog where the panel answers the call.
[[nodiscard]] QString dashboardWidgetToolName();

} // namespace tavrolo::agent_core
