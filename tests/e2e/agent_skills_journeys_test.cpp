// The assistant's skills in the application's own composition: the shipped skills are there and a
// skill the user placed in the home's application folder joins them.
#include "features/agent/store/skill_store.h"
#include "features/settings/tavrolo_directories.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

// Writes a skill file by hand, has the store read its folders again, and compares the complete
// list of names.
TEST_F(Journey, ASkillPlacedInTheApplicationFolderIsListedWithTheShippedOnes)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto skills = registry.tryFind<agent::SkillStore>();
    ASSERT_NE(skills, nullptr) << "the start-up registers the skills store";

    // The folder comes from the application's own lookup, so the file lands where the store reads.
    const QString appFolder =
        settings::getTavroloSettingsDirectory(*registry.find<platform::PreferencesStore>());
    // An empty path would make QDir mean the current directory, and the skill would be written
    // there.
    ASSERT_FALSE(appFolder.isEmpty());
    const QDir skillFolder(QDir(appFolder).filePath(QStringLiteral("agent_skills/x")));
    // Creates missing parent folders too, and succeeds if the folder already exists.
    ASSERT_TRUE(QDir().mkpath(skillFolder.path()));
    QFile file(skillFolder.filePath(QStringLiteral("SKILL.md")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("---\nname: x\ndescription: Taper weeks\n---\n\nLook at the last three weeks.\n");
    // Closing flushes the text to disk before the store reads it.
    file.close();

    // The file was written after start-up, so the store has to read again.
    skills->load();

    QStringList names;
    for (const agent::AgentSkill &skill : skills->allSkills())
        names << skill.name;
    // Order and length count as well: the six shipped skills first, then the user's. Another user
    // skill left behind would fail this.
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("fitness-progression"),
                           QStringLiteral("longitudinal-trends"),
                           QStringLiteral("multi-metric"),
                           QStringLiteral("session-analysis"),
                           QStringLiteral("sleep-analysis"),
                           QStringLiteral("daily-activity-analysis"),
                           QStringLiteral("x")}));
    EXPECT_TRUE(QDir(appFolder).exists(QStringLiteral("agent_skills/x/SKILL.md")));
}

} // namespace
} // namespace tavrolo::e2e
