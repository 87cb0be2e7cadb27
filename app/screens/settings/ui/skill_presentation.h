#pragma once

#include "features/agent/store/skill_store.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace tavrolo::settings_ui {

/// The skill's detail: a page sheet on phones, else the detail dialog closed by a tap outside.
QCoro::Task<void> openSkillDetail(QWidget *context, agent::AgentSkill skill);

/// The editor for the named skill (none: a new one): the phone sheet, else a page of its own
/// titled "Skills", which completes at once. `onSaved` runs after a save.
QCoro::Task<void>
openSkillEditor(QWidget *context, std::function<void()> onSaved, std::optional<QString> skillName);

/// Puts the skill's instructions (without front matter) on the clipboard and says so.
void copySkillBody(QWidget *context, const agent::AgentSkill &skill);

} // namespace tavrolo::settings_ui
