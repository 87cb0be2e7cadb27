/*
 * Turns what the user does with skills into store calls and into texts for the screen. Save,
 * import and duplicate work alike: they check their input, call the store's saveUserSkill, and
 * hand back either the stored skill or what the caller needs to explain its absence. The store is
 * passed in and no state is kept between calls. The remaining functions build labels, messages and
 * groups from a skill's data without touching the store.
 */
#include "screens/settings/ui/skill_edits.h"

#include "l10n/l10n.h"
#include "logging/log_manager.h"

#include <exception>

namespace tavrolo::settings_ui {

using agent_core::AgentSkillSource;
using l10n::L10n;

namespace {

// Written on each editor save whatever version the edited skill had, since SkillEditorInput
// carries none.
const QString editorVersion = QStringLiteral("1.0.0");

QString failedToSaveText()
{
    return L10n::pick(u"Failed to save skill", u"Taidon tallentaminen epäonnistui");
}

// The store reads a user folder back with its name as the fallback; a skill that would not come
// back from that read is never written, so no file is left that no list shows.
bool readsBackAsSkill(const SkillEditorInput &input, const QString &folderName)
{
    // These arguments must stay equal to those of saveUserSkill in saveSkillFromEditor, trimming
    // included; otherwise the check would judge a different text from the one stored.
    const QString text = agent_core::serializeSkillMarkdown(input.instructions.trimmed(),
                                                            input.description.trimmed(),
                                                            folderName,
                                                            editorVersion,
                                                            input.keptWhenToUse);
    return agent_core::parseSkillMarkdown(text, AgentSkillSource::user, folderName)
        .skill.has_value();
}

} // namespace

SkillEditOutcome saveSkillFromEditor(agent::SkillStore &store, const SkillEditorInput &input)
{
    // Emptiness is tested after sanitising, so a name that has characters but loses them all is
    // refused too.
    const QString newName = agent::sanitizeSkillName(input.name.trimmed());
    if (newName.isEmpty())
        return {.skill = {},
                .errorMessage =
                    L10n::pick(u"Skill name is required", u"Taidon nimi on pakollinen")};
    const QString instructions = input.instructions.trimmed();
    if (instructions.isEmpty())
        return {.skill = {},
                .errorMessage = L10n::pick(u"Skill instructions are required",
                                           u"Taidon ohjeet ovat pakollisia")};
    if (!readsBackAsSkill(input, newName)) {
        logging::getLogger().warning(QStringLiteral("Skill editor: ") + newName
                                     + QStringLiteral(" would not load; nothing written"));
        return {.skill = {}, .errorMessage = failedToSaveText()};
    }
    std::optional<agent::AgentSkill> saved = store.saveUserSkill(
        instructions, input.description.trimmed(), newName, editorVersion, input.keptWhenToUse);
    if (!saved)
        return {.skill = {}, .errorMessage = failedToSaveText()};
    // Deletes only after the new skill is stored, so a failed save leaves the old one in place.
    // Both names are compared sanitised: editing "notes" and typing " notes " gives the same name
    // twice, and a delete here would then hit the skill just written.
    if (input.editedName && agent::sanitizeSkillName(*input.editedName) != newName)
        store.deleteUserSkill(*input.editedName);
    return {.skill = std::move(saved), .errorMessage = {}};
}

SkillImportOutcome importSkillMarkdown(agent::SkillStore &store, const QString &pasted)
{
    const QString text = pasted.trimmed();
    if (text.isEmpty())
        return {.skill = {}, .fieldError = {}, .noticeError = {}, .ignored = true};
    // The trim comes first, so surrounding blanks do not count. A size of exactly 1048576 passes,
    // 1048577 is refused.
    if (text.size() > maxImportedSkillChars)
        return {.skill = {},
                .fieldError =
                    QStringLiteral("Failed to parse skill: the text is longer than 1 MiB"),
                .noticeError = {}};
    try {
        // No fallback name is given, unlike in readsBackAsSkill, as pasted text has no folder to
        // take one from.
        const auto parsed = agent_core::parseSkillMarkdown(text, AgentSkillSource::imported);
        if (parsed.error)
            return {.skill = {}, .fieldError = *parsed.error, .noticeError = {}};
        if (!parsed.skill)
            return {.skill = {},
                    .fieldError = QStringLiteral("Failed to parse skill"),
                    .noticeError = {}};
        const agent::AgentSkill &skill = *parsed.skill;
        auto saved = store.saveUserSkill(
            skill.body, skill.description, skill.name, skill.version, skill.whenToUse);
        if (!saved)
            return {.skill = {},
                    .fieldError = {},
                    .noticeError =
                        L10n::pick(u"Failed to import skill", u"Taidon tuonti epäonnistui")};
        return {.skill = std::move(saved), .fieldError = {}, .noticeError = {}};
    } catch (const std::exception &error) {
        // The exception becomes a field error, so a caller such as SkillShareDialog::importSkill
        // gets a normal result and goes on to clear its busy flag.
        return {.skill = {},
                .fieldError =
                    QStringLiteral("Failed to parse skill: ") + QString::fromUtf8(error.what()),
                .noticeError = {}};
    }
}

SkillDuplicateOutcome duplicateStoredSkill(agent::SkillStore &store, const QString &name)
{
    const auto skill = store.skillByName(name);
    // Both fields stay empty here, which lets the caller tell a skill that is gone from a copy
    // that could not be stored.
    if (!skill)
        return {};
    // The source is not passed on, so a system skill is copied through the same user save as the
    // others. Copying "notes" asks for "notes-copy", and copying that asks for "notes-copy-copy".
    auto saved = store.saveUserSkill(skill->body,
                                     skill->description,
                                     skill->name + QStringLiteral("-copy"),
                                     skill->version,
                                     skill->whenToUse);
    if (!saved)
        return {.skill = {},
                .errorMessage =
                    L10n::pick(u"Failed to duplicate skill", u"Taidon monistaminen epäonnistui")};
    return {.skill = std::move(saved), .errorMessage = {}};
}

QString skillDeleteConfirmation(const QString &name)
{
    return L10n::pick(u"Are you sure you want to delete", u"Haluatko varmasti poistaa taidon")
           + QStringLiteral(" \"") + name + QStringLiteral("\"")
           + L10n::pick(u"? This action cannot be undone.", u"? Tätä toimintoa ei voi perua.");
}

QString skillSourceLabel(AgentSkillSource source)
{
    switch (source) {
    case AgentSkillSource::system:
        return L10n::pick(u"System skills", u"Järjestelmän taidot");
    case AgentSkillSource::user:
        return L10n::pick(u"Your skills", u"Omat taidot");
    case AgentSkillSource::imported:
        return L10n::pick(u"Import skill", u"Tuo taito");
    }
    // Reached only by a value without a case above.
    return {};
}

QString skillMetaLine(const agent::AgentSkill &skill)
{
    QStringList parts;
    // A version that is present but empty counts as none, or the line would begin with a lone "v".
    if (skill.version && !skill.version->isEmpty())
        parts << QStringLiteral("v") + *skill.version;
    parts << skillSourceLabel(skill.source);
    return parts.join(QStringLiteral(" · "));
}

QString skillRefusalMessage(agent::SkillRefusal refusal)
{
    using agent::SkillRefusal;
    const QString lead = L10n::pick(u"Not loaded: ", u"Ei ladattu: ");
    switch (refusal) {
    case SkillRefusal::folderIsLink:
        return lead
               + L10n::pick(u"the folder is a link; only folders inside agent_skills are read",
                            u"kansio on linkki; vain agent_skills-kansion omat kansiot luetaan");
    case SkillRefusal::fileIsLink:
        return lead
               + L10n::pick(
                   u"SKILL.md is a link; only files inside agent_skills are read",
                   u"SKILL.md on linkki; vain agent_skills-kansion omat tiedostot luetaan");
    case SkillRefusal::notRegularFile:
        return lead
               + L10n::pick(u"SKILL.md is not a regular file",
                            u"SKILL.md ei ole tavallinen tiedosto");
    case SkillRefusal::tooLarge:
        return lead
               + L10n::pick(u"SKILL.md is larger than 1 MiB, the most a skill may be",
                            u"SKILL.md on yli 1 MiB, joka on taidon enimmäiskoko");
    case SkillRefusal::notText:
        return lead
               + L10n::pick(u"SKILL.md is damaged: it is not UTF-8 text",
                            u"SKILL.md on vioittunut: se ei ole UTF-8-tekstiä");
    // Shares the general text after the switch with values that have no case, so a refusal still
    // comes with some reason.
    case SkillRefusal::unreadable:
        break;
    }
    return lead + L10n::pick(u"the skill cannot be opened", u"taitoa ei voi avata");
}

SkillGroups groupSkills(const std::vector<agent::AgentSkill> &skills)
{
    SkillGroups groups;
    for (const agent::AgentSkill &skill : skills) {
        // Whatever is not a system skill counts as the user's, so a source added later would land
        // there as well. Appending keeps the order of the input.
        if (skill.source == AgentSkillSource::system)
            groups.system.push_back(skill);
        else
            groups.user.push_back(skill);
    }
    return groups;
}

} // namespace tavrolo::settings_ui
