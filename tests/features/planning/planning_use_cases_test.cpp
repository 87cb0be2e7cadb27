/*
 * Exercises the use cases that save, update and delete planned sessions and save templates,
 * looking at their results, their log lines and what reaches the database. The fixture puts SQLite
 * repositories on one shared database and hands the use cases a sync policy built from two null
 * pointers, under which a save reports that cloud sync is disabled. Tests call a use case and then
 * read back through the repository, so the reported result is checked against the stored state.
 */
#include "features/planning/data/planning_use_cases.h"

#include "core/usecases/storage_sync_policy.h"
#include "data/database/tavrolo_database.h"
#include "features/planning/data/sqlite_planned_training_session_repository.h"
#include "features/planning/data/sqlite_training_session_template_repository.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::planning {
namespace {

using logging::LogLevel;
using tavrolo::testing::awaitTask;

class PlanningUseCasesTest : public ::testing::Test
{
protected:
    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_log;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<AbstractPlannedTrainingSessionRepository> m_sessions =
        std::make_shared<SqlitePlannedTrainingSessionRepository>(m_database, QString());
    std::shared_ptr<AbstractTrainingSessionTemplateRepository> m_templates =
        std::make_shared<SqliteTrainingSessionTemplateRepository>(m_database, QString());
    std::shared_ptr<const usecases::StorageSyncPolicy> m_policy =
        std::make_shared<const usecases::StorageSyncPolicy>(nullptr, nullptr);
};

// Sets no id, so the repository has to generate one when the session is saved.
PlannedTrainingSession planned(std::vector<QString> tagIds = {})
{
    return {.templateId = QStringLiteral("t"),
            .scheduledDate = common::DateTime::local(2025, 3, 10, 7),
            .tagIds = std::move(tagIds)};
}

TEST_F(PlanningUseCasesTest, ASaveLogsTheIdAsPassedThenTheLocalOnlyLine)
{
    // The same repository fills both repository parameters, so the write lands in the one store
    // whichever of them the use case picks.
    SavePlannedTrainingSessionUseCase save(m_sessions, m_sessions, m_policy);
    const auto result = awaitTask(save.call(SavePlannedTrainingSessionParams{planned()}));
    EXPECT_TRUE(result.isSuccess());
    // The first line ends after its colon because it prints the id as the caller passed it, which
    // is empty here, and not the generated one. Comparing the full list also fixes the order and
    // rules out further debug lines.
    EXPECT_EQ(m_log.messages(LogLevel::Debug),
              QStringList({QStringLiteral("SavePlannedTrainingSessionUseCase: Saved planned "
                                          "session to local: "),
                           QStringLiteral("SavePlannedTrainingSessionUseCase: Cloud sync "
                                          "disabled, local write only")}));
    const auto stored = awaitTask(m_sessions->getPlannedSessions());
    ASSERT_EQ(stored.size(), 1U);
    // 36 characters is the length of a UUID written with its hyphens.
    EXPECT_EQ(stored[0].id.size(), 36);
}

TEST_F(PlanningUseCasesTest, FailuresCarryTheirPrefixAndTheErrorAndAreLoggedOnce)
{
    SavePlannedTrainingSessionUseCase save(m_sessions, m_sessions, m_policy);
    // Tag x is in no catalogue, so the repository refuses the save and the use case turns that
    // error into a failure result.
    const auto result =
        awaitTask(save.call(SavePlannedTrainingSessionParams{planned({QStringLiteral("x")})}));
    ASSERT_TRUE(result.isFailure());
    // The message has three layers: the prefix of the use case, the "Bad state: " that
    // PlanningStateError puts before its reason, and the reason itself.
    EXPECT_EQ(result.error().message,
              QStringLiteral("Failed to save planned session: Bad state: Planned session "
                             "references unknown tag IDs: [x]"));
    EXPECT_EQ(m_log.messages(LogLevel::Error),
              QStringList{QStringLiteral("SavePlannedTrainingSessionUseCase: Local write failed")});
    EXPECT_TRUE(awaitTask(m_sessions->getPlannedSessions()).empty());

    SaveTrainingSessionTemplateUseCase saveTemplate(m_templates, m_templates, m_policy);
    const auto refused =
        awaitTask(saveTemplate.call(SaveTrainingSessionTemplateParams{TrainingSessionTemplate{
            .title = QStringLiteral("Tempo"), .tagIds = {QStringLiteral("x")}}}));
    ASSERT_TRUE(refused.isFailure());
    EXPECT_TRUE(refused.error().message.startsWith(QStringLiteral("Failed to save template: ")));
    // The capture still holds the error of the planned session above, so this looks for one line
    // and does not compare the list.
    EXPECT_TRUE(
        m_log.messages(LogLevel::Error)
            .contains(QStringLiteral("SaveTrainingSessionTemplateUseCase: Local write failed")));
    EXPECT_TRUE(awaitTask(m_templates->getTemplates()).empty());
}

TEST_F(PlanningUseCasesTest, UpdatesAndDeletesWriteThroughTheirRepositories)
{
    awaitTask(m_sessions->savePlannedSession(planned()));
    // Reading the session back supplies its generated id, without which the update and delete
    // below could not name the row.
    PlannedTrainingSession stored = awaitTask(m_sessions->getPlannedSessions()).at(0);
    stored.status = PlannedSessionStatus::skipped;
    UpdatePlannedTrainingSessionUseCase update(m_sessions, m_sessions, m_policy);
    EXPECT_TRUE(awaitTask(update.call(UpdatePlannedTrainingSessionParams{stored})).isSuccess());
    EXPECT_EQ(awaitTask(m_sessions->getPlannedSessions()).at(0).status,
              PlannedSessionStatus::skipped);

    DeletePlannedTrainingSessionUseCase remove(m_sessions, m_sessions, m_policy);
    // Deleting an id that was never stored counts as success and, as the last check shows, logs no
    // error.
    EXPECT_TRUE(
        awaitTask(remove.call(DeletePlannedTrainingSessionParams{QStringLiteral("unknown")}))
            .isSuccess());
    EXPECT_TRUE(awaitTask(remove.call(DeletePlannedTrainingSessionParams{stored.id})).isSuccess());
    EXPECT_TRUE(awaitTask(m_sessions->getPlannedSessions()).empty());
    EXPECT_TRUE(m_log.messages(LogLevel::Debug)
                    .contains(QStringLiteral("DeletePlannedTrainingSessionUseCase: Deleted planned "
                                             "session from local: ")
                              + stored.id));
    EXPECT_TRUE(m_log.messages(LogLevel::Error).isEmpty());
}

} // namespace
} // namespace tavrolo::planning
