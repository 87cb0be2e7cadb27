// The skill pages' steps over a real skill store in a temporary folder: the editor's save, the
// SKILL.md import, the duplicate and the detail's texts.
#include "screens/settings/ui/skill_edits.h"

#include "features/agent/store/skill_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrolo::settings_ui {
namespace {

using agent::AgentSkill;
using agent_core::AgentSkillSource;

// Each test gets its own temporary folder and an unloaded store, so each one calls load() before
// its first step. Results are checked twice over: through the store and through the folders on
// disk.
class SkillEditsTest : public ::testing::Test
{
protected:
    // Reads the disk and not the store, so a folder left behind by a rename shows up even if the
    // store no longer lists it. A directory that doesn't exist yet gives an empty list too.
    [[nodiscard]] QStringList userFolders() const
    {
        return QDir(store.userSkillsDirectory()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    [[nodiscard]] QStringList userSkillNames() const
    {
        QStringList names;
        // System skills are left out, so the expected lists hold only what a test has saved,
        // imported or duplicated.
        for (const AgentSkill &skill : store.allSkills())
            if (skill.source != AgentSkillSource::system)
                names << skill.name;
        return names;
    }

    // Declared before the store because members are destroyed in reverse order: the folder the
    // store's callback refers to outlives the store.
    QTemporaryDir folder;
    // Mutable lets the const helpers above call store methods that aren't const. The callback
    // captures this and asks for the path when called.
    mutable agent::SkillStore store{
        {.applicationFolder = [this] { return folder.path(); }, .documentsFolder = {}}};
};

TEST_F(SkillEditsTest, ANameWithoutLettersOrDigitsOrWithoutInstructionsIsRefusedAndNothingWritten)
{
    store.load();
    // "ÄÖ" is refused like "---", so letters of this kind don't count towards a usable name. The
    // instructions are valid in each round, which leaves the name as the sole reason for the
    // refusal.
    for (const QString &name : {QString(),
                                QStringLiteral("---"),
                                QStringLiteral("!!!"),
                                QStringLiteral("ÄÖ"),
                                QStringLiteral("  ")}) {
        SCOPED_TRACE(name.toStdString());
        const SkillEditOutcome outcome = saveSkillFromEditor(
            store, {.name = name, .instructions = QStringLiteral("Look at the last week.")});
        EXPECT_FALSE(outcome.skill.has_value());
        EXPECT_EQ(outcome.errorMessage, QStringLiteral("Skill name is required"));
    }
    // Here the name is valid and the instructions hold only whitespace, which counts as empty.
    const SkillEditOutcome blank = saveSkillFromEditor(
        store, {.name = QStringLiteral("taper"), .instructions = QStringLiteral(" \n\t ")});
    EXPECT_EQ(blank.errorMessage, QStringLiteral("Skill instructions are required"));
    // One check at the end covers all the refusals above, since a folder written by an earlier one
    // would still be there.
    EXPECT_TRUE(userFolders().isEmpty());
}

// A heading doesn't serve as a description. "# Title" alone is therefore refused, while "# Title"
// followed by a paragraph takes "Compare the two weeks." from that paragraph.
TEST_F(SkillEditsTest, ASkillThatWouldNotLoadIsRefusedBeforeItsFileIsWritten)
{
    store.load();
    // No description and no line to take one from: the reader would skip the file.
    const SkillEditOutcome outcome = saveSkillFromEditor(
        store, {.name = QStringLiteral("Title only"), .instructions = QStringLiteral("# Title")});
    EXPECT_FALSE(outcome.skill.has_value());
    EXPECT_EQ(outcome.errorMessage, QStringLiteral("Failed to save skill"));
    // Looking at the disk shows that the refusal came before the write; the error message alone
    // would not tell.
    EXPECT_TRUE(userFolders().isEmpty()) << userFolders().join(u',').toStdString();

    // An empty description is fine where the body gives one.
    const SkillEditOutcome described =
        saveSkillFromEditor(store,
                            {.name = QStringLiteral("Title only"),
                             .instructions = QStringLiteral("# Title\n\nCompare the two weeks.")});
    ASSERT_TRUE(described.skill.has_value()) << described.errorMessage.toStdString();
    // The stored name is the normalised one: "Title only" becomes lowercase with a hyphen for the
    // space.
    EXPECT_EQ(described.skill->name, QStringLiteral("title-only"));
    EXPECT_EQ(described.skill->description, QStringLiteral("Compare the two weeks."));
}

// editedName is the skill that was opened and name is what the editor now holds. The old folder
// may be removed only if the two lead to different folders.
TEST_F(SkillEditsTest, ARenameLeavesOnlyTheNewFolderAndASaveInPlaceDeletesNothing)
{
    store.load();
    ASSERT_TRUE(store.saveUserSkill(
        QStringLiteral("Body"), QStringLiteral("First"), QStringLiteral("alpha")));
    // "Alpha" normalises to alpha, the folder already in use. Comparing the raw texts would take
    // this for a rename, and removing the old folder would then remove the skill just saved.
    const SkillEditOutcome same = saveSkillFromEditor(store,
                                                      {.editedName = QStringLiteral("alpha"),
                                                       .name = QStringLiteral("Alpha"),
                                                       .description = QStringLiteral("Second"),
                                                       .instructions = QStringLiteral("Body")});
    ASSERT_TRUE(same.skill.has_value());
    EXPECT_EQ(userFolders(), QStringList{QStringLiteral("alpha")});
    EXPECT_EQ(store.skillByName(QStringLiteral("alpha"))->description, QStringLiteral("Second"));

    const SkillEditOutcome renamed = saveSkillFromEditor(store,
                                                         {.editedName = QStringLiteral("alpha"),
                                                          .name = QStringLiteral("beta"),
                                                          .description = QStringLiteral("Third"),
                                                          .instructions = QStringLiteral("Body")});
    ASSERT_TRUE(renamed.skill.has_value());
    // The disk and the store are checked separately, because a leftover alpha could survive in
    // either one.
    EXPECT_EQ(userFolders(), QStringList{QStringLiteral("beta")});
    EXPECT_EQ(userSkillNames(), QStringList{QStringLiteral("beta")});
}

// The editor's save writes 1.0.0 even over a stored 2.0.0. The when-to-use text survives because
// the caller hands it back in keptWhenToUse.
TEST_F(SkillEditsTest, AnEditedSkillSavesAsVersionOneAndKeepsItsWhenToUseText)
{
    store.load();
    ASSERT_TRUE(store.saveUserSkill(QStringLiteral("Old body"),
                                    QStringLiteral("Plan"),
                                    QStringLiteral("plan"),
                                    QStringLiteral("2.0.0"),
                                    QStringLiteral("when a block is asked for")));
    // A copy, so the values passed to the save don't depend on the store's own entry, which that
    // save replaces.
    const AgentSkill loaded = *store.skillByName(QStringLiteral("plan"));
    const SkillEditOutcome outcome = saveSkillFromEditor(store,
                                                         {.editedName = loaded.name,
                                                          .name = loaded.name,
                                                          .description = loaded.description,
                                                          .instructions = QStringLiteral("New"),
                                                          .keptWhenToUse = loaded.whenToUse});
    ASSERT_TRUE(outcome.skill.has_value());
    const AgentSkill stored = *store.skillByName(QStringLiteral("plan"));
    EXPECT_EQ(stored.version, QStringLiteral("1.0.0"));
    EXPECT_EQ(stored.whenToUse, QStringLiteral("when a block is asked for"));
    EXPECT_EQ(stored.body, QStringLiteral("New"));
}

// An unquoted colon followed by a space would be read as a key and value in YAML. Such text is put
// in double quotes, with inner double quotes escaped by a backslash, while "Plain" is written
// bare.
TEST_F(SkillEditsTest, DescriptionsWithColonsAndQuotesAreQuotedInTheFileAndReadBackUnchanged)
{
    store.load();

    struct Case
    {
        QString description;
        // The whole line expected in SKILL.md, not a part of it.
        QString line;
    };

    for (const Case &c :
         {Case{QStringLiteral("Ratio: easy to hard"),
               QStringLiteral("description: \"Ratio: easy to hard\"")},
          Case{QStringLiteral("The \"long\" run"),
               QStringLiteral("description: \"The \\\"long\\\" run\"")},
          Case{QStringLiteral("It's fine"), QStringLiteral("description: \"It's fine\"")},
          Case{QStringLiteral("Plain"), QStringLiteral("description: Plain")}}) {
        SCOPED_TRACE(c.description.toStdString());
        const SkillEditOutcome outcome =
            saveSkillFromEditor(store,
                                {.name = QStringLiteral("quoted"),
                                 .description = c.description,
                                 .instructions = QStringLiteral("Body")});
        ASSERT_TRUE(outcome.skill.has_value());
        // Each round saves under the name quoted and so overwrites the file of the round before;
        // what is read here is the current case.
        QFile file(QDir(store.userSkillsDirectory()).filePath(QStringLiteral("quoted/SKILL.md")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Contains on a list compares whole lines, so a needlessly quoted "Plain" would fail as
        // well as a missing quote.
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).split(u'\n').contains(c.line));
        // The second half of the round trip: the quotes and backslashes added for the file must
        // not reach the loaded description.
        EXPECT_EQ(store.skillByName(QStringLiteral("quoted"))->description, c.description);
    }
}

// An import ends in one of three ways here: blank text is ignored, unreadable text gives a
// fieldError, and good text is stored under its normalised name, replacing what was there.
TEST_F(SkillEditsTest, ImportReadsThePastedTextAndReplacesASkillOfTheSameName)
{
    store.load();
    const SkillImportOutcome blank = importSkillMarkdown(store, QStringLiteral("  \n "));
    EXPECT_TRUE(blank.ignored);

    struct Refused
    {
        QString text;
        QString error;
    };

    // Each text lacks one thing, checked in turn: a name, a description, a body. The second has a
    // body, but a lone heading yields no description.
    for (const Refused &c :
         {Refused{QStringLiteral("Just some notes\nwithout a header"),
                  QStringLiteral("Skill is missing a \"name\" (frontmatter or directory name).")},
          Refused{QStringLiteral("---\nname: bare\n---\n\n# Heading only"),
                  QStringLiteral("Skill \"bare\" is missing a \"description\".")},
          Refused{QStringLiteral("---\nname: hollow\ndescription: d\n---\n"),
                  QStringLiteral("Skill \"hollow\" has an empty body.")}}) {
        SCOPED_TRACE(c.text.toStdString());
        const SkillImportOutcome outcome = importSkillMarkdown(store, c.text);
        EXPECT_FALSE(outcome.skill.has_value());
        EXPECT_EQ(outcome.fieldError, c.error);
    }
    // Checked before the first good import, so it covers the blank text and all three refusals.
    EXPECT_TRUE(userFolders().isEmpty());

    ASSERT_TRUE(importSkillMarkdown(store,
                                    QStringLiteral("---\nname: taper\ndescription: First\n"
                                                   "version: 3.1\n---\n\nOld steps\n"))
                    .skill);
    // "Taper" and "taper" lead to the same folder, so the second import replaces the first and no
    // second folder appears.
    const SkillImportOutcome again = importSkillMarkdown(
        store, QStringLiteral("---\nname: Taper\ndescription: Second\n---\n\nNew steps\n"));
    ASSERT_TRUE(again.skill.has_value());
    EXPECT_EQ(userFolders(), QStringList{QStringLiteral("taper")});
    const AgentSkill stored = *store.skillByName(QStringLiteral("taper"));
    EXPECT_EQ(stored.description, QStringLiteral("Second"));
    // The blank line after the header and the final line break are not part of the stored body.
    EXPECT_EQ(stored.body, QStringLiteral("New steps"));
}

TEST_F(SkillEditsTest, AnImportTooLargeOrWithoutAFolderNameStoresNothing)
{
    store.load();
    // The body alone has maxImportedSkillChars characters, so the header in front takes the whole
    // text over that number whatever its value is.
    const QString huge = QStringLiteral("---\nname: big\ndescription: d\n---\n\n")
                         + QString(maxImportedSkillChars, u'x');
    const SkillImportOutcome large = importSkillMarkdown(store, huge);
    EXPECT_FALSE(large.skill.has_value());
    ASSERT_TRUE(large.fieldError.has_value());
    // Only the start of the message is compared, which leaves the detail after it free to change.
    EXPECT_TRUE(large.fieldError->startsWith(QStringLiteral("Failed to parse skill: ")));

    // This text has a name, a description and a body, but "ÄÖ" gives no folder name. The error
    // arrives in noticeError, not in the fieldError used for text that can't be read.
    const SkillImportOutcome nameless =
        importSkillMarkdown(store, QStringLiteral("---\nname: ÄÖ\ndescription: d\n---\n\nBody"));
    EXPECT_FALSE(nameless.skill.has_value());
    EXPECT_EQ(nameless.noticeError, QStringLiteral("Failed to import skill"));
    EXPECT_TRUE(userFolders().isEmpty());
}

// The copy's name is fixed as the original plus -copy, so a second duplicate overwrites the first
// and no further name is made up.
TEST_F(SkillEditsTest, DuplicatingTwiceLeavesOneCopyHoldingTheLatest)
{
    store.load();
    ASSERT_TRUE(store.saveUserSkill(QStringLiteral("Steps"),
                                    QStringLiteral("Runs"),
                                    QStringLiteral("runs"),
                                    QStringLiteral("1.2.0"),
                                    QStringLiteral("long runs")));
    ASSERT_TRUE(duplicateStoredSkill(store, QStringLiteral("runs")).skill);
    // The original changes between the two duplicates, so the copy's body tells which of them
    // wrote it last.
    store.saveUserSkill(QStringLiteral("Steps, changed"),
                        QStringLiteral("Runs"),
                        QStringLiteral("runs"),
                        QStringLiteral("1.2.0"),
                        QStringLiteral("long runs"));
    const SkillDuplicateOutcome second = duplicateStoredSkill(store, QStringLiteral("runs"));
    ASSERT_TRUE(second.skill.has_value());
    QStringList names = userSkillNames();
    // Sorted so that the comparison doesn't depend on the order in which the store lists its
    // skills.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("runs"), QStringLiteral("runs-copy")}));
    const AgentSkill copy = *store.skillByName(QStringLiteral("runs-copy"));
    EXPECT_EQ(copy.body, QStringLiteral("Steps, changed"));
    // A duplicate keeps the version of its original, unlike a save from the editor, which sets
    // 1.0.0.
    EXPECT_EQ(copy.version, QStringLiteral("1.2.0"));
    EXPECT_EQ(copy.whenToUse, QStringLiteral("long runs"));

    // An unknown name gives neither a skill nor an error message, so a caller can't rely on one of
    // the two being set.
    const SkillDuplicateOutcome gone = duplicateStoredSkill(store, QStringLiteral("nothing"));
    EXPECT_FALSE(gone.skill.has_value());
    EXPECT_FALSE(gone.errorMessage.has_value());
}

// Sets just the name and source; the other fields keep their defaults. The name is read as
// Latin-1, which suits the plain ASCII names used below.
AgentSkill skillOf(const char *name, AgentSkillSource source)
{
    AgentSkill skill;
    skill.name = QString::fromLatin1(name);
    skill.source = source;
    return skill;
}

// The detail line joins version and group label with a middle dot. Without a version it is the
// label alone, with no leading "v" or dot.
TEST(SkillTextsTest, TheDetailLineTheGroupsAndTheDeleteQuestion)
{
    AgentSkill skill = skillOf("x", AgentSkillSource::user);
    skill.version = QStringLiteral("1.0.0");
    EXPECT_EQ(skillMetaLine(skill), QStringLiteral("v1.0.0 · Your skills"));
    skill.version.reset();
    skill.source = AgentSkillSource::imported;
    EXPECT_EQ(skillMetaLine(skill), QStringLiteral("Import skill"));
    skill.source = AgentSkillSource::system;
    EXPECT_EQ(skillMetaLine(skill), QStringLiteral("System skills"));
    EXPECT_EQ(skillDeleteConfirmation(QStringLiteral("taper")),
              QStringLiteral("Are you sure you want to delete \"taper\"? This action cannot be "
                             "undone."));

    // The sources alternate so that the order within a group can be seen: u1, s1, i1, s2 must
    // split into s1, s2 for system and u1, i1 for user. Imported skills go into the user group.
    const std::vector<AgentSkill> skills{skillOf("u1", AgentSkillSource::user),
                                         skillOf("s1", AgentSkillSource::system),
                                         skillOf("i1", AgentSkillSource::imported),
                                         skillOf("s2", AgentSkillSource::system)};
    const SkillGroups groups = groupSkills(skills);
    // ASSERT and not EXPECT, because the next line reads index 1, which must exist.
    ASSERT_EQ(groups.system.size(), 2U);
    EXPECT_EQ(groups.system[1].name, QStringLiteral("s2"));
    ASSERT_EQ(groups.user.size(), 2U);
    EXPECT_EQ(groups.user[1].name, QStringLiteral("i1"));
}

} // namespace
} // namespace tavrolo::settings_ui
