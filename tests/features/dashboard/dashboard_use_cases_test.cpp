/*
 * Runs the save, update, delete and sync use cases against a SQLite repository in a temporary
 * folder. Each test changes rows through the use cases and reads them back with stored(). Failures
 * are checked in the returned result, in the captured log or in both.
 */
#include "features/dashboard/dashboard_use_cases.h"

#include "data/database/tavrolo_database.h"
#include "features/dashboard/sqlite_dashboard_repository.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::dashboard {
namespace {

using logging::LogLevel;
using tavrolo::testing::awaitTask;

// Members are initialised in the order of their declaration, so the folder and the database must
// stay above the repository, and the repository and the policy above the use cases that take them.
class DashboardUseCasesTest : public ::testing::Test
{
protected:
    // Leaves the other fields at their defaults, so stored rows can be compared with a freshly
    // built dashboard.
    static Dashboard named(const char *name, const char *id)
    {
        Dashboard dashboard;
        dashboard.name = QString::fromUtf8(name);
        dashboard.id = QString::fromUtf8(id);
        return dashboard;
    }

    [[nodiscard]] std::vector<Dashboard> stored()
    {
        return awaitTask(m_repository->loadDashboards());
    }

    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_log;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<AbstractDashboardRepository> m_repository =
        std::make_shared<SqliteDashboardRepository>(m_folder.path(), m_database);
    std::shared_ptr<const usecases::StorageSyncPolicy> m_policy =
        std::make_shared<const usecases::StorageSyncPolicy>(nullptr, nullptr);
    // The use cases take two repositories, and the tests pass the same local one for both.
    SaveDashboardUseCase m_save{m_repository, m_repository, m_policy};
    UpdateDashboardUseCase m_update{m_repository, m_repository, m_policy};
    DeleteDashboardUseCase m_delete{m_repository, m_repository, m_policy};
    SyncDashboardsUseCase m_sync{m_repository, m_repository, m_policy};
};

TEST_F(DashboardUseCasesTest, SavesRenamesAndDeletes)
{
    // Syncing succeeds with no dashboards stored.
    EXPECT_TRUE(awaitTask(m_sync.call({})));
    ASSERT_TRUE(awaitTask(m_save.call({named("Home", "d1")})));
    // An update takes the old dashboard and then the new one. With the same id, d1, the single row
    // is renamed.
    ASSERT_TRUE(awaitTask(m_update.call({named("Home", "d1"), named("Running", "d1")})));
    EXPECT_EQ(stored(), std::vector<Dashboard>{named("Running", "d1")});

    // A new id leaves only the row of the new id.
    ASSERT_TRUE(awaitTask(m_update.call({named("Running", "d1"), named("Running", "d2")})));
    EXPECT_EQ(stored(), std::vector<Dashboard>{named("Running", "d2")});

    ASSERT_TRUE(awaitTask(m_delete.call({QStringLiteral("d2")})));
    EXPECT_TRUE(stored().empty());
}

TEST_F(DashboardUseCasesTest, DeletingAMissingDashboardWarnsAndSucceeds)
{
    // An unknown id counts as success, and the warning in the log is what tells it from a real
    // deletion.
    EXPECT_TRUE(awaitTask(m_delete.call({QStringLiteral("nope")})));
    EXPECT_TRUE(m_log.messages(LogLevel::Warning)
                    .contains(QStringLiteral(
                        "DeleteDashboardUseCase: Dashboard not found in local: nope")));
}

TEST_F(DashboardUseCasesTest, AnUpdateWhoseSaveFailsKeepsTheOldRow)
{
    ASSERT_TRUE(awaitTask(m_save.call({named("Home", "d1")})));
    // The trigger makes SQLite itself refuse a row named 'Broken', while other names are still
    // stored.
    awaitTask(m_database->customStatement(QStringLiteral(
        "CREATE TRIGGER refuse_broken BEFORE INSERT ON dashboards WHEN NEW.name = 'Broken' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END")));

    // The id changes from d1 to d2, so a successful update would drop the row d1. It must survive
    // here because the new row was never written.
    const auto result = awaitTask(m_update.call({named("Home", "d1"), named("Broken", "d2")}));

    EXPECT_FALSE(result);
    EXPECT_EQ(stored(), std::vector<Dashboard>{named("Home", "d1")});
    EXPECT_TRUE(m_log.messages(LogLevel::Error)
                    .contains(QStringLiteral("UpdateDashboardUseCase: Local write failed")));

    // The trigger is still in place and looks only at the name, so a plain save under the new id
    // d3 fails as well.
    const auto saveResult = awaitTask(m_save.call({named("Broken", "d3")}));
    ASSERT_FALSE(saveResult);
    EXPECT_TRUE(
        saveResult.error().message.startsWith(QStringLiteral("Failed to save dashboard: ")));
}

} // namespace
} // namespace tavrolo::dashboard
