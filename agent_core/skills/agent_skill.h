#pragma once

#include <QString>

#include <optional>

namespace tavrolo::agent_core {

enum class AgentSkillSource { system, user, imported };

/// A named block of instructions the model loads on demand with get_skill; the system prompt
/// lists only its index line.
struct AgentSkill
{
    QString name;
    QString description;
    std::optional<QString> whenToUse;
    std::optional<QString> version;
    QString body;
    AgentSkillSource source = AgentSkillSource::system;

    /// "- **name**: description", with ", triggers: …" when there are triggers.
    [[nodiscard]] QString indexEntry() const;
    [[nodiscard]] QString toString() const;

    bool operator==(const AgentSkill &) const = default;
};

/// A skill or the text saying why the SKILL.md text holds none (exactly one of the two).
struct SkillParseResult
{
    std::optional<AgentSkill> skill;
    std::optional<QString> error;
};

/// Reads a SKILL.md text: an optional front matter of key: value lines between "---" lines,
/// then the body. Never fails; every problem is one of three error texts.
[[nodiscard]] SkillParseResult parseSkillMarkdown(const QString &text,
                                                  AgentSkillSource source,
                                                  const std::optional<QString> &fallbackName = {});

/// The SKILL.md text the skill store writes; parseSkillMarkdown reads every value back unchanged.
[[nodiscard]] QString serializeSkillMarkdown(const QString &body,
                                             const QString &description,
                                             const QString &name,
                                             const std::optional<QString> &version = {},
                                             const std::optional<QString> &whenToUse = {});

} // namespace tavrolo::agent_core
