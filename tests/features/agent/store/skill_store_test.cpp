/*
 * Exercises the store that merges built-in skills with the user's own SKILL.md files, along with
 * the get_skill tool that serves them. Each fixture test gets a temporary home folder, writes
 * skill files under agent_skills, and then loads or saves through the store. The tests follow a
 * skill through its life: found and parsed, matched by name, switched on or off, saved, deleted,
 * or refused with a reason. File system state and the store's list are checked side by side, since
 * both must agree.
 */
#include "features/agent/store/skill_store.h"

#include "features/agent/store/get_skill_tool.h"
#include "support/resident_memory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <random>

namespace tavrolo::agent {
namespace {

using Json = nlohmann::ordered_json;

class SkillStoreTest : public ::testing::Test
{
protected:
    // Without a usable temporary folder the tests would work on a wrong path, so they stop here.
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    QString skillsFolder() const
    {
        return QDir(home.path()).filePath(QStringLiteral("agent_skills"));
    }

    // Writes the text to folder/SKILL.md, creating the folder if needed. The file is closed when
    // the function returns, so the text is on disk before a later load(). The ASSERTs leave only
    // this helper, not the calling test.
    void writeSkillFile(const QString &folder, const QByteArray &text) const
    {
        ASSERT_TRUE(QDir(skillsFolder()).mkpath(folder));
        QFile file(QDir(skillsFolder()).filePath(folder + QStringLiteral("/SKILL.md")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Names in the store's own order, which the tests rely on: system skills first, then the
    // user's.
    QStringList names() const
    {
        QStringList list;
        for (const AgentSkill &skill : store.allSkills())
            list << skill.name;
        return list;
    }

    // Declared before store, so it is destroyed after it; the store's callback reads this folder's
    // path whenever it is called.
    QTemporaryDir home;
    SkillStore store{{.applicationFolder = [this] { return home.path(); }, .documentsFolder = {}}};
};

// The order matters, since lists are compared with it position by position.
const QStringList systemNames{QStringLiteral("fitness-progression"),
                              QStringLiteral("longitudinal-trends"),
                              QStringLiteral("multi-metric"),
                              QStringLiteral("session-analysis"),
                              QStringLiteral("sleep-analysis"),
                              QStringLiteral("daily-activity-analysis")};

// Expected total: six system places, one of them taken over by the user's skill, plus
// "Session-Analysis" and "plain", which makes 8. The broken, empty and loose entries add nothing.
TEST_F(SkillStoreTest, TheSixSystemSkillsLoadInTheirOrderAndUserSkillsFollow)
{
    EXPECT_FALSE(store.isLoaded());
    writeSkillFile(QStringLiteral("session-analysis"),
                   "---\nname: session-analysis\ndescription: Mine\n---\n\nMy own steps.\n");
    // Differs from the system skill only in case. Replacement needs an exact match, so this one is
    // listed as a skill of its own.
    writeSkillFile(QStringLiteral("other"),
                   "---\nname: Session-Analysis\ndescription: Shouting\n---\nBody\n");
    // No header at all: the folder gives the name, and the first line of prose, not the heading,
    // becomes the description.
    writeSkillFile(QStringLiteral("plain"), "# Heading\n\nThe first prose line.\nMore.\n");
    // Has a name but neither a description nor a body, so it is not listed.
    writeSkillFile(QStringLiteral("broken"), "---\nname: broken\n---\n\n");
    ASSERT_TRUE(QDir(skillsFolder()).mkpath(QStringLiteral("empty-folder")));
    // A SKILL.md directly in agent_skills belongs to no skill folder and must be passed over, even
    // though its header is complete.
    QFile loose(QDir(skillsFolder()).filePath(QStringLiteral("SKILL.md")));
    ASSERT_TRUE(loose.open(QIODevice::WriteOnly));
    loose.write("---\nname: loose\ndescription: d\n---\nbody\n");
    loose.close();

    store.load();

    ASSERT_TRUE(store.isLoaded());
    const QStringList loaded = names();
    ASSERT_GE(loaded.size(), 8);
    EXPECT_EQ(loaded.mid(0, 6), systemNames);
    EXPECT_EQ(loaded.size(), 8) << loaded.join(u',').toStdString();
    EXPECT_TRUE(loaded.contains(QStringLiteral("Session-Analysis")));
    EXPECT_TRUE(loaded.contains(QStringLiteral("plain")));

    // The user's session-analysis took the system skill's place.
    const AgentSkill &replaced = store.allSkills()[3];
    // Index 3 is the place of session-analysis in systemNames; a replacement keeps the position
    // and changes the source to user.
    EXPECT_EQ(replaced.source, agent_core::AgentSkillSource::user);
    EXPECT_EQ(replaced.body, QStringLiteral("My own steps."));
    // Lookup ignores case, so two loaded skills fit this name. The earlier one in the list wins,
    // which gives "Mine" and not "Shouting".
    EXPECT_EQ(store.skillByName(QStringLiteral("SESSION-analysis"))->description,
              QStringLiteral("Mine"));
    EXPECT_EQ(store.skillByName(QStringLiteral("plain"))->description,
              QStringLiteral("The first prose line."));
    for (const AgentSkill &skill : store.allSkills()) {
        if (skill.source == agent_core::AgentSkillSource::system) {
            EXPECT_FALSE(skill.description.isEmpty()) << skill.name.toStdString();
            EXPECT_FALSE(skill.body.isEmpty()) << skill.name.toStdString();
        }
    }
}

TEST_F(SkillStoreTest, SwitchedOffSkillsAreListedButNotServed)
{
    store.load(std::map<QString, bool>{{QStringLiteral("Multi-Metric"), false}});
    // The switches are matched exactly: another case switches nothing off.
    EXPECT_EQ(store.cachedEnabledSkills().size(), 6U);

    // The returned map holds the switches after the change. The skill stays among the 6 listed,
    // while the enabled ones drop to 5.
    const auto overrides = store.setEnabledOverride(QStringLiteral("sleep-analysis"), false);
    EXPECT_EQ(overrides.at(QStringLiteral("sleep-analysis")), false);
    EXPECT_EQ(store.allSkills().size(), 6U);
    EXPECT_EQ(store.cachedEnabledSkills().size(), 5U);
    // This lookup trims and ignores case, so the name does match; nothing comes back because the
    // skill is off.
    EXPECT_FALSE(store.enabledSkillByName(QStringLiteral(" Sleep-Analysis ")));
    // The error quotes the name trimmed but in the caller's own case.
    const Json answer = getSkillTool(store, Json{{"name", " Sleep-Analysis "}});
    EXPECT_EQ(answer["success"], false);
    EXPECT_EQ(answer["error"],
              "No enabled skill named 'Sleep-Analysis'. Use a name listed under "
              "<available_skills> in the system prompt.");

    // Switching a skill back on removes its entry instead of storing true, so the map records only
    // departures from the default.
    EXPECT_FALSE(store.setEnabledOverride(QStringLiteral("sleep-analysis"), true)
                     .contains(QStringLiteral("sleep-analysis")));
    const Json served = getSkillTool(store, Json{{"name", " Sleep-Analysis "}});
    EXPECT_EQ(served["success"], true);
    EXPECT_EQ(served["name"], "sleep-analysis");
    EXPECT_EQ(QString::fromStdString(served["instructions"].get<std::string>()),
              store.skillByName(QStringLiteral("sleep-analysis"))->body);
    EXPECT_FALSE(served["description"].get<std::string>().empty());
}

TEST_F(SkillStoreTest, GetSkillWithoutANameAsksForOne)
{
    store.load();
    // Missing, blank and null names, and arguments that are not even an object, must all give the
    // same answer and not throw.
    for (const Json &arguments :
         {Json::object(), Json{{"name", "  "}}, Json{{"name", nullptr}}, Json("sleep-analysis")}) {
        SCOPED_TRACE(arguments.dump());
        EXPECT_EQ(getSkillTool(store, arguments),
                  (Json{{"success", false}, {"error", "'name' is required."}}));
    }
    // A number is turned into text and looked up, so it fails as an unknown name and not as a
    // missing one.
    EXPECT_EQ(getSkillTool(store, Json{{"name", 7}})["error"],
              "No enabled skill named '7'. Use a name listed under <available_skills> in the "
              "system prompt.");
}

TEST(SanitizeSkillNameTest, NamesBecomeFolderNames)
{
    // Letters are lowered, each run of other characters becomes one dash, and dashes at the ends
    // are dropped. So "--a__b--" gives "a-b", and "../../etc" keeps no path steps. Only ASCII
    // letters and digits count: in "Ünïcode" the first letter is lost at the edge and the third
    // turns into a dash. A name with nothing left gives an empty string.
    const std::pair<const char *, const char *> cases[] = {
        {"  My Custom Skill!! ", "my-custom-skill"},
        {"--a__b--", "a-b"},
        {"Sleep 2 Deep", "sleep-2-deep"},
        {"../../etc", "etc"},
        {"Ünïcode", "n-code"},
        {"!!!", ""},
        {"", ""},
    };
    for (const auto &[given, expected] : cases)
        EXPECT_EQ(sanitizeSkillName(QString::fromUtf8(given)), QString::fromUtf8(expected))
            << given;
}

TEST_F(SkillStoreTest, ASavedSkillReadsBackUnchangedThroughRepeatedSaves)
{
    // Picked to strain the header's quoting: quotes, a colon, backslashes, and a final backslash
    // that could swallow a closing quote if it were not escaped.
    const QString description = QStringLiteral(R"(Pace "zones": a\b, it's C:\runs\)");
    auto saved = store.saveUserSkill(QStringLiteral("  Step one.\nStep two.  "),
                                     description,
                                     QStringLiteral("  My Custom Skill!! "),
                                     QStringLiteral("1.0.0"),
                                     QStringLiteral("when: \"asked\""));
    // Each round saves what the previous one returned. If writing and reading did not mirror each
    // other exactly, the escapes would pile up or vanish over the rounds.
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_TRUE(saved) << cycle;
        saved = store.saveUserSkill(
            saved->body, saved->description, saved->name, saved->version, saved->whenToUse);
    }
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, QStringLiteral("my-custom-skill"));
    EXPECT_EQ(saved->description, description);
    EXPECT_EQ(saved->whenToUse, QStringLiteral("when: \"asked\""));
    EXPECT_EQ(saved->version, QStringLiteral("1.0.0"));
    EXPECT_EQ(saved->body, QStringLiteral("Step one.\nStep two."));
    EXPECT_EQ(saved->source, agent_core::AgentSkillSource::user);
    EXPECT_TRUE(QFile::exists(skillsFolder() + QStringLiteral("/my-custom-skill/SKILL.md")));

    // The switch is set so that the deletion has something to clear: afterwards isEnabled() is
    // true again, and a new skill of that name would not start switched off.
    store.setEnabledOverride(QStringLiteral("my-custom-skill"), false);
    // The name goes through the same cleaning as on saving, so the readable form finds the folder
    // my-custom-skill.
    EXPECT_TRUE(store.deleteUserSkill(QStringLiteral("My Custom Skill")));
    EXPECT_FALSE(store.skillByName(QStringLiteral("my-custom-skill")));
    EXPECT_TRUE(store.isEnabled(QStringLiteral("my-custom-skill")));
    EXPECT_FALSE(QDir(skillsFolder() + QStringLiteral("/my-custom-skill")).exists());
    EXPECT_FALSE(store.deleteUserSkill(QStringLiteral("my-custom-skill")));
    EXPECT_EQ(names(), systemNames);
}

// "!!!" cleans to an empty folder name, and a path built from it would be agent_skills itself. A
// save would put SKILL.md in the root, and a delete would take every user skill with it.
TEST_F(SkillStoreTest, ANameWithoutLettersOrDigitsIsRefusedAndTouchesNothing)
{
    // A second skill as witness: it must still be there, on disk and in the list, after the
    // refused calls.
    ASSERT_TRUE(store.saveUserSkill(
        QStringLiteral("Body"), QStringLiteral("Kept"), QStringLiteral("keep-me")));

    EXPECT_FALSE(
        store.saveUserSkill(QStringLiteral("Body"), QStringLiteral("d"), QStringLiteral("!!!")));
    EXPECT_FALSE(QFile::exists(skillsFolder() + QStringLiteral("/SKILL.md")));
    EXPECT_FALSE(store.deleteUserSkill(QStringLiteral("!!!")));

    EXPECT_TRUE(QFile::exists(skillsFolder() + QStringLiteral("/keep-me/SKILL.md")));
    EXPECT_TRUE(store.skillByName(QStringLiteral("keep-me")));
}

TEST_F(SkillStoreTest, DeletingALinkedSkillLeavesWhatTheLinkPointsTo)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    QFile target(QDir(elsewhere.path()).filePath(QStringLiteral("SKILL.md")));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("---\nname: linked\ndescription: d\n---\nbody\n");
    target.close();
    (void)store.userSkillsDirectory();
    // The call above creates agent_skills, which must exist before a link can be placed in it.
    ASSERT_TRUE(QFile::link(elsewhere.path(), skillsFolder() + QStringLiteral("/linked")));

    EXPECT_TRUE(store.deleteUserSkill(QStringLiteral("linked")));

    // Looks at the link itself. An exists() check would follow it and so report on the target
    // instead.
    EXPECT_FALSE(QFileInfo(skillsFolder() + QStringLiteral("/linked")).isSymLink());
    EXPECT_TRUE(target.exists());
}

// Only real folders and regular files inside agent_skills are read: a folder or a SKILL.md that
// links out, a 200 MB SKILL.md (left unread: the process does not grow by it) and one of random
// bytes are listed as refused with their reasons, never as skills; a good one beside them loads.
TEST_F(SkillStoreTest, LinksHugeAndDamagedSkillFilesAreRefusedWithTheirReasons)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString outside = QDir(elsewhere.path()).filePath(QStringLiteral("SKILL.md"));
    QFile target(outside);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("---\nname: outside\ndescription: Not ours\n---\nbody\n");
    target.close();
    (void)store.userSkillsDirectory();
    ASSERT_TRUE(QFile::link(elsewhere.path(), skillsFolder() + QStringLiteral("/linked-folder")));
    ASSERT_TRUE(QDir(skillsFolder()).mkpath(QStringLiteral("linked-file")));
    ASSERT_TRUE(QFile::link(outside, skillsFolder() + QStringLiteral("/linked-file/SKILL.md")));

    ASSERT_TRUE(QDir(skillsFolder()).mkpath(QStringLiteral("huge")));
    QFile huge(skillsFolder() + QStringLiteral("/huge/SKILL.md"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write("---\nname: huge\ndescription: big\n---\n");
    // Stretches the file to 200,000,000 bytes without writing them. The header is well formed, so
    // the size alone is the reason for refusal.
    ASSERT_TRUE(huge.resize(qint64{200} * 1000 * 1000));
    huge.close();

    QByteArray noise(4096, '\0');
    // A fixed seed gives the same bytes on every run, so the result does not vary.
    std::mt19937 random(241);
    for (char &byte : noise)
        byte = static_cast<char>(random() % 256);
    writeSkillFile(QStringLiteral("damaged"), noise);
    writeSkillFile(QStringLiteral("good"), "---\nname: good\ndescription: Fine\n---\nBody\n");
    // A named pipe would hold a reader that waits for a writer.
    ASSERT_TRUE(QDir(skillsFolder()).mkpath(QStringLiteral("pipe")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(skillsFolder() + QStringLiteral("/pipe/SKILL.md")), 0600),
              0);

    const qint64 before = tavrolo::testing::residentBytes();
    store.load();
    // The limit is 32 MiB, far below the 200 MB file: reading it whole into memory would break the
    // limit, while ordinary loading has room.
    EXPECT_LT(tavrolo::testing::residentBytes() - before, qint64{32} << 20);

    // Skips the six system skills, leaving those that came from the user's folder.
    QStringList user = names().mid(6);
    EXPECT_EQ(user, QStringList{QStringLiteral("good")});
    std::vector<RefusedSkill> refused = store.refusedSkills();
    // Sorted first, so the comparison does not depend on the order in which the folders were
    // visited.
    std::ranges::sort(refused, {}, &RefusedSkill::folderName);
    EXPECT_EQ(refused,
              (std::vector<RefusedSkill>{
                  {QStringLiteral("damaged"), SkillRefusal::notText},
                  {QStringLiteral("huge"), SkillRefusal::tooLarge},
                  {QStringLiteral("linked-file"), SkillRefusal::fileIsLink},
                  {QStringLiteral("linked-folder"), SkillRefusal::folderIsLink},
                  {QStringLiteral("pipe"), SkillRefusal::notRegularFile},
              }));
    EXPECT_FALSE(store.skillByName(QStringLiteral("outside")));

    // Put right, a folder loads at the next load and leaves the refused list.
    QFile::remove(skillsFolder() + QStringLiteral("/huge/SKILL.md"));
    writeSkillFile(QStringLiteral("huge"), "---\nname: huge\ndescription: Small now\n---\nB\n");
    store.load();
    EXPECT_TRUE(store.skillByName(QStringLiteral("huge")));
    // Five were refused before and one was put right, leaving 4. The list is built anew by each
    // load; adding to the old one would give more.
    EXPECT_EQ(store.refusedSkills().size(), 4u);
}

TEST(SkillStoreFolderTest, WithoutAnApplicationFolderSkillsGoToTheDocumentsFolder)
{
    QTemporaryDir documents;
    ASSERT_TRUE(documents.isValid());
    SkillStore store{
        {.applicationFolder = [] { return QString(); }, .documentsFolder = documents.path()}};

    // An empty application folder path makes the store fall back to the documents folder, under
    // the same agent_skills name.
    EXPECT_EQ(store.userSkillsDirectory(),
              QDir(documents.path()).filePath(QStringLiteral("agent_skills")));
    // Asking for the path also creates the folder, which the link tests above depend on.
    EXPECT_TRUE(QDir(store.userSkillsDirectory()).exists());
}

} // namespace
} // namespace tavrolo::agent
