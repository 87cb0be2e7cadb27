#pragma once

#include "features/agent/store/skill_store.h"

#include <QString>

#include <optional>

namespace tavrolo::settings_ui {

/// What the skill editor saves: the fields as typed, and for an existing skill its name and the
/// when-to-use text it carried.
struct SkillEditorInput
{
    std::optional<QString> editedName{};
    QString name{};
    QString description{};
    QString instructions{};
    std::optional<QString> keptWhenToUse{};
};

/// A skill stored, or why not: a notice's message (shown under the title "Error").
struct SkillEditOutcome
{
    std::optional<agent::AgentSkill> skill;
    QString errorMessage;
};

/// The editor's save: the name sanitised, the instructions required, version "1.0.0", the kept
/// when-to-use text written back; a rename deletes the old folder. A SKILL.md that would not
/// read back as a skill is refused before anything is written.
[[nodiscard]] SkillEditOutcome saveSkillFromEditor(agent::SkillStore &store,
                                                   const SkillEditorInput &input);

/// The import's outcome: nothing for blank text, the reader's or the parse error shown under the
/// field, or the store's refusal as a notice.
struct SkillImportOutcome
{
    std::optional<agent::AgentSkill> skill;
    /// Shown under the import field.
    std::optional<QString> fieldError;
    /// Shown as an error notice.
    std::optional<QString> noticeError;
    bool ignored = false;
};

/// Pasted text above this size is refused before it is read.
inline constexpr qsizetype maxImportedSkillChars = 1024 * 1024;

/// Reads pasted SKILL.md text (the front matter must name the skill) and stores it as a skill of
/// the user, replacing one of the same name.
[[nodiscard]] SkillImportOutcome importSkillMarkdown(agent::SkillStore &store,
                                                     const QString &pasted);

/// Stores a copy of the skill under its name with "-copy"; none when the skill is gone, an error
/// message when the copy was not stored.
struct SkillDuplicateOutcome
{
    std::optional<agent::AgentSkill> skill;
    std::optional<QString> errorMessage;
};

[[nodiscard]] SkillDuplicateOutcome duplicateStoredSkill(agent::SkillStore &store,
                                                         const QString &name);

/// "Are you sure you want to delete "name"? This action cannot be undone."
[[nodiscard]] QString skillDeleteConfirmation(const QString &name);

/// The detail's source label: "System skills", "Your skills" or "Import skill".
[[nodiscard]] QString skillSourceLabel(agent_core::AgentSkillSource source);

/// "v1.0.0 · Your skills", without the version part when there is none.
[[nodiscard]] QString skillMetaLine(const agent::AgentSkill &skill);

/// What a refused skill folder shows in place of a description: "Not loaded: " and why.
[[nodiscard]] QString skillRefusalMessage(agent::SkillRefusal refusal);

/// The system group and the user's (own and imported), each in the store's order.
struct SkillGroups
{
    std::vector<agent::AgentSkill> system;
    std::vector<agent::AgentSkill> user;
};

[[nodiscard]] SkillGroups groupSkills(const std::vector<agent::AgentSkill> &skills);

} // namespace tavrolo::settings_ui
