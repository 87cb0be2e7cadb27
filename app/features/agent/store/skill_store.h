#pragma once

#include "agent_core/skills/agent_skill.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tavrolo::agent {

using agent_core::AgentSkill;

/// Trimmed, lower-cased, each run of characters outside a-z and 0-9 one "-", no "-" at either
/// end: the folder name of a user skill. May be empty ("!!!").
[[nodiscard]] QString sanitizeSkillName(const QString &name);

/// The six system skills, in the order they are listed.
[[nodiscard]] const std::vector<QString> &systemSkillNames();

/// A SKILL.md is read only up to this size (the size the paste import takes).
inline constexpr qint64 maxSkillFileBytes = 1024 * 1024;

/// Why a folder of "agent_skills" holds no skill that was read.
enum class SkillRefusal { folderIsLink, fileIsLink, notRegularFile, tooLarge, notText, unreadable };

/// The reason as the log says it.
[[nodiscard]] QString skillRefusalText(SkillRefusal refusal);

/// A folder of "agent_skills" whose skill was not read, and why (shown in its place).
struct RefusedSkill
{
    QString folderName;
    SkillRefusal reason = SkillRefusal::unreadable;

    bool operator==(const RefusedSkill &) const = default;
};

/// The agent's skills: the system skills shipped as resources, the user's in the folder
/// "agent_skills" of the application folder (one sub-folder with a SKILL.md each), and the
/// switches that turn skills off. A user skill is read only from a real folder and a regular
/// file inside "agent_skills", never through a symbolic link, and only when it is at most
/// maxSkillFileBytes of UTF-8 text; the others are listed as refused with the reason. A registered
/// service: each start-up's instance resolves the folder again, so a storage move is followed after
/// a soft restart.
class SkillStore
{
public:
    struct Dependencies
    {
        /// The application folder; empty when it cannot be determined.
        std::function<QString()> applicationFolder;
        /// Where the skills go when the application folder is unknown.
        QString documentsFolder;
    };

    explicit SkillStore(Dependencies dependencies);

    /// Reads the system skills, then the user skills; a user skill replaces a system skill of the
    /// same name in its place. Given overrides replace the current ones.
    void load(const std::optional<std::map<QString, bool>> &overrides = std::nullopt);

    [[nodiscard]] bool isLoaded() const { return m_loaded; }

    [[nodiscard]] const std::vector<AgentSkill> &allSkills() const { return m_skills; }

    /// The user's skill folders of the last load that hold no readable skill, in folder order.
    [[nodiscard]] const std::vector<RefusedSkill> &refusedSkills() const { return m_refused; }

    [[nodiscard]] std::vector<AgentSkill> cachedEnabledSkills() const;
    /// False only when the overrides switch off exactly this name.
    [[nodiscard]] bool isEnabled(const QString &name) const;
    /// The new overrides, for the settings' skill switches.
    std::map<QString, bool> setEnabledOverride(const QString &name, bool enabled);
    /// The first skill whose name matches, ignoring case and surrounding blanks.
    [[nodiscard]] std::optional<AgentSkill> skillByName(const QString &name) const;
    [[nodiscard]] std::optional<AgentSkill> enabledSkillByName(const QString &name) const;

    /// Writes agent_skills/<sanitised name>/SKILL.md and reloads; none when the name sanitises to
    /// nothing or the write fails.
    std::optional<AgentSkill> saveUserSkill(const QString &instructions,
                                            const QString &description,
                                            const QString &name,
                                            const std::optional<QString> &version = std::nullopt,
                                            const std::optional<QString> &whenToUse = std::nullopt);
    /// Deletes the user skill's folder (a link is removed, never followed) and its switch, then
    /// reloads. False when the name sanitises to nothing or no such folder exists.
    bool deleteUserSkill(const QString &name);

    /// Resolved, and created, on first use.
    QString userSkillsDirectory();

private:
    std::vector<AgentSkill> readUserSkills();

    Dependencies m_dependencies;
    std::vector<AgentSkill> m_skills;
    std::vector<RefusedSkill> m_refused;
    std::map<QString, bool> m_overrides;
    bool m_loaded = false;
    std::optional<QString> m_userSkillsDirectory;
};

} // namespace tavrolo::agent
