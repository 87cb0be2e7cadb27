/*
 * Runs the planning settings store against a TavroloDatabase and a temporary folder, checking the
 * times a save stamps and the one-time import of a legacy JSON file. Tests load and save through a
 * repository object or through the free functions of the same purpose, then look past both at the
 * stored row and the import marker. The fixture holds the database and folder, so each test starts
 * afresh, while several repositories built inside one test work on the same state like successive
 * runs of the program.
 */
#include "features/planning/data/planning_settings_repository.h"

#include "data/database/import_markers.h"
#include "data/database/planning_settings_table.h"
#include "data/database/tavrolo_database.h"
#include "runtime/tasks.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::planning {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;

// Asks the database for the marker directly. Going through a repository would attempt the import
// first and could change the answer being checked.
struct SettingsImportMarked
{
    bool operator()(database::Session &session) const
    {
        return database::isImportMarked(
            session, QString::fromLatin1(database::import_keys::planningSettings));
    }
};

class PlanningSettingsRepositoryTest : public ::testing::Test
{
protected:
    // The QFile destructor closes the file on return, so a repository used afterwards finds the
    // whole content. A failed ASSERT here leaves only this helper, and the calling test runs on.
    void writeLegacy(const QByteArray &content) const
    {
        ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("settings")));
        QFile file(m_folder.filePath(QStringLiteral("settings/planning_settings.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    [[nodiscard]] std::optional<database::PlanningSettingsEntity> row()
    {
        const auto rows = awaitTask(m_database->select(database::PlanningSettingsEntitiesTable{}));
        if (rows.empty())
            return std::nullopt;
        return rows.front();
    }

    [[nodiscard]] bool isMarked() { return awaitTask(m_database->read(SettingsImportMarked{})); }

    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_log;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
};

TEST_F(PlanningSettingsRepositoryTest, SavesStampTheirTimesAndKeepTheFirstCreation)
{
    PlanningSettingsRepository repository(m_database, m_folder.path());
    // With neither a row nor a file, a load answers the defaults and sets no marker, so a file
    // that turns up later can still be imported.
    EXPECT_EQ(awaitTask(repository.loadPlanningSettings()), PlanningSettings{});
    EXPECT_FALSE(isMarked());

    awaitTask(repository.savePlanningSettings(PlanningSettings{.garminExportEnabled = true}));
    const auto first = row();
    ASSERT_TRUE(first && first->createdAt && first->updatedAt);
    // The settings passed in carry no times, so both stamps come from this one save and agree.
    EXPECT_EQ(*first->createdAt, *first->updatedAt);
    EXPECT_TRUE(first->garminExportEnabled);

    QThread::sleep(1); // the columns hold whole seconds
    awaitTask(savePlanningSettings(
        m_database, m_folder.path(), PlanningSettings{.intervalsPlannedSessionSyncEnabled = true}));
    const auto second = row();
    // This save names no creation time either, yet the row keeps the first one and only updatedAt
    // moves on.
    EXPECT_EQ(second->createdAt, first->createdAt);
    EXPECT_GT(*second->updatedAt, *first->updatedAt);
    const PlanningSettings loaded = awaitTask(loadPlanningSettings(m_database, m_folder.path()));
    // A save replaces the whole set of flags. The second one left garminExportEnabled at its
    // default, so the true of the first save is gone.
    EXPECT_FALSE(loaded.garminExportEnabled);
    EXPECT_TRUE(loaded.intervalsPlannedSessionSyncEnabled);

    const DateTime own = DateTime::utc(2020, 1, 2, 3, 4, 5);
    awaitTask(repository.savePlanningSettings(PlanningSettings{.createdAt = own}));
    // A creation time given by the caller wins over the stored one.
    EXPECT_EQ(row()->createdAt->secondsSinceEpoch(), own.secondsSinceEpoch());
}

TEST_F(PlanningSettingsRepositoryTest, TheLegacyFileIsImportedOnceAndABadOneBlocksNothing)
{
    // Blank: ignored, no marker.
    writeLegacy("  \n");
    PlanningSettingsRepository blank(m_database, m_folder.path());
    EXPECT_EQ(awaitTask(blank.loadPlanningSettings()), PlanningSettings{});
    EXPECT_FALSE(isMarked());

    // Not an object: logged once, no marker, the file kept; loads and saves go on.
    writeLegacy("[]");
    // Two repositories, then a free save and a free load, meet the same bad file. Four calls leave
    // one error, so the log-once rule reaches beyond a single repository object.
    for (int call = 0; call < 2; ++call) {
        PlanningSettingsRepository repository(m_database, m_folder.path());
        EXPECT_EQ(awaitTask(repository.loadPlanningSettings()), PlanningSettings{});
    }
    awaitTask(savePlanningSettings(
        m_database, m_folder.path(), PlanningSettings{.garminApiExportEnabled = true}));
    EXPECT_TRUE(
        awaitTask(loadPlanningSettings(m_database, m_folder.path())).garminApiExportEnabled);
    const QStringList errors = m_log.messages(logging::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(
        m_log.errors().contains(QStringLiteral("Planning settings JSON must be an object")));
    EXPECT_FALSE(isMarked());
    EXPECT_TRUE(
        QFile::exists(m_folder.filePath(QStringLiteral("settings/planning_settings.json"))));

    // Readable now: the stored row stays, the marker is written, later changes have no effect.
    writeLegacy(R"({"garminExportEnabled": true})");
    // The row has garminApiExportEnabled set and the file garminExportEnabled, so the two flags
    // below show which source won.
    PlanningSettingsRepository repository(m_database, m_folder.path());
    const PlanningSettings kept = awaitTask(repository.loadPlanningSettings());
    EXPECT_TRUE(kept.garminApiExportEnabled);
    EXPECT_FALSE(kept.garminExportEnabled);
    EXPECT_TRUE(isMarked());
}

TEST_F(PlanningSettingsRepositoryTest, ALegacyFileFillsAnEmptyStore)
{
    writeLegacy(R"({"garminExportEnabled": true})");
    const PlanningSettings loaded = awaitTask(loadPlanningSettings(m_database, m_folder.path()));
    EXPECT_EQ(loaded.garminExportEnabled, true);
    EXPECT_FALSE(loaded.garminApiExportEnabled);
    // The JSON names no creation time and the import makes none up, unlike a save.
    EXPECT_FALSE(loaded.createdAt);
    EXPECT_TRUE(isMarked());
    writeLegacy(R"({"garminApiExportEnabled": true})");
    // The marker is set by now, so the rewritten file is not read.
    EXPECT_FALSE(
        awaitTask(loadPlanningSettings(m_database, m_folder.path())).garminApiExportEnabled);
}

} // namespace
} // namespace tavrolo::planning
