/*
 * Hands single Intervals records as JSON to the saving function and reads the table back. The
 * function is bound to the database once and then called for each record; a record it cannot read
 * makes the wait throw.
 */
#include "features/activity/sync/intervals_activity_metrics.h"

#include "data/database/intervals_activity_metrics_table.h"
#include "data/database/tavrolo_database.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

namespace tavrolo::activity_sync {
namespace {

using common::DateTime;
using database::IntervalsActivityMetricsEntity;
using Json = nlohmann::ordered_json;
using tavrolo::testing::awaitTask;

class IntervalsActivityMetricsTest : public ::testing::Test
{
protected:
    std::vector<IntervalsActivityMetricsEntity> rows()
    {
        return awaitTask(m_database->select(database::IntervalsActivityMetricsTable{}));
    }

    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    // Built from m_database and therefore declared after it, since members are initialized in the
    // order of their declaration.
    SaveIntervalsActivityMetrics m_save = saveIntervalsActivityMetricsJson(m_database);
};

TEST_F(IntervalsActivityMetricsTest, TheSameDayTwiceKeepsTheLaterStepsAndTheFirstSyncTime)
{
    awaitTask(m_save(Json{{"id", "2024-03-05"}, {"steps", 7000}}));
    // An earlier first store than this second can show.
    (void)awaitTask(m_database->customStatement(
        QStringLiteral("UPDATE intervals_activity_metrics SET synced_at = 1000")));
    // The same id with new steps: the count moves to 9100, while the time set to 1000 just before
    // has to survive, which replacing the whole row would lose.
    awaitTask(m_save(Json{{"id", "2024-03-05"}, {"steps", 9100}}));
    // A null step count is a valid record. The day is stored without steps, neither as 0 nor
    // refused.
    awaitTask(m_save(Json{{"id", "2024-03-06"}, {"steps", nullptr}}));

    const auto stored = rows();
    ASSERT_EQ(stored.size(), 2U);
    EXPECT_EQ(stored[0].id, QStringLiteral("2024-03-05"));
    EXPECT_EQ(stored[0].date, DateTime::local(2024, 3, 5));
    EXPECT_EQ(stored[0].steps, 9100);
    EXPECT_EQ(stored[0].syncedAt, DateTime::fromSecondsSinceEpoch(1000));
    EXPECT_FALSE(stored[1].steps.has_value());
}

TEST_F(IntervalsActivityMetricsTest, AnUnreadableRecordIsRefusedAndStoresNothing)
{
    // A month 13, a word in place of a date, steps as text, steps as a fraction, and no id. The
    // readable half of such a record is not stored either, as the empty table at the end shows.
    for (const char *record : {R"({"id": "2024-13-01", "steps": 1})",
                               R"({"id": "yesterday", "steps": 1})",
                               R"({"id": "2024-03-05", "steps": "1"})",
                               R"({"id": "2024-03-05", "steps": 1.5})",
                               R"({"steps": 1})"}) {
        EXPECT_ANY_THROW(awaitTask(m_save(Json::parse(record)))) << record;
    }
    EXPECT_TRUE(rows().empty());
}

} // namespace
} // namespace tavrolo::activity_sync
